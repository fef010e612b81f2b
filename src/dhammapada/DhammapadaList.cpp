// The Dhammapada window's list: the chapters in a grid with a navigator, and the verses of the current chapter as
// cards beside it.
#include "DhammapadaWindow.h"

#include "VerseLabels.h"
#include "app/Appearance.h"
#include "app/Modules.h"
#include "app/SharedWidgets.h"
#include "app/WidgetHelpers.h"
#include "firebird/Firebird.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using Dhammapada::Verse;

namespace {

QColor contentText() {
    const Appearance *look = Modules::appearance();
    return look ? look->contentEvenText : QApplication::palette().color(QPalette::WindowText);
}

QColor contentBackground() {
    const Appearance *look = Modules::appearance();
    return look ? look->contentEvenBackground : QApplication::palette().color(QPalette::Base);
}

QColor grayText() {
    const Appearance *look = Modules::appearance();
    const QPalette palette = look ? look->systemPalette : QApplication::palette();
    return palette.color(QPalette::Disabled, QPalette::Text);
}

} // namespace

void DhammapadaWindow::createList() {
    tsAllSutta = new QWidget(pgPhapCu);
    tsAllSutta->setObjectName(QStringLiteral("tsAllSutta"));
    auto *layout = new QHBoxLayout(tsAllSutta);
    layout->setContentsMargins(0, 0, 0, 0);
    splPhapCu = new QSplitter(Qt::Horizontal, tsAllSutta);
    splPhapCu->setObjectName(QStringLiteral("splPhapCu"));
    splPhapCu->setHandleWidth(3);
    splPhapCu->setChildrenCollapsible(false);
    layout->addWidget(splPhapCu);

    auto *left = new QWidget(splPhapCu);
    left->setObjectName(QStringLiteral("pnChapters"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    auto *grid = new EmptyTextTableView(left);
    grid->setEmptyText(QStringLiteral("Không có ghi chép nào!"));
    gChapters = grid;
    gChapters->setObjectName(QStringLiteral("gChapters"));
    m_chapterModel = new QStandardItemModel(0, ChapterColumnCount, this);
    gChapters->setModel(m_chapterModel);
    gChapters->setItemDelegate(new VerticalLinesDelegate(gChapters));
    gChapters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gChapters->setSelectionBehavior(QAbstractItemView::SelectRows);
    gChapters->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gChapters->setShowGrid(false);
    gChapters->setWordWrap(true);
    gChapters->horizontalHeader()->hide();
    gChapters->verticalHeader()->hide();
    gChapters->verticalHeader()->setMinimumSectionSize(22);
    gChapters->verticalHeader()->setDefaultSectionSize(22);
    gChapters->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gChapters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = gChapters->horizontalHeader();
    header->setMinimumSectionSize(16);
    header->setSectionResizeMode(ColNoChapter, QHeaderView::Fixed);
    header->resizeSection(ColNoChapter, 30);
    for (int c : {ColChapterVie, ColChapterPali, ColChapterEng}) {
        header->setSectionResizeMode(c, QHeaderView::Stretch);
        header->resizeSection(c, 200);
    }
    gChapters->setColumnHidden(ColChapterPali, true);
    gChapters->setColumnHidden(ColChapterEng, true);
    connect(gChapters->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The chapter whose verses show is always marked, also when the keys moved without selecting.
                QItemSelectionModel *selection = gChapters->selectionModel();
                if (current.isValid() && !selection->isRowSelected(current.row()))
                    selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                loadChapterVerses();
            });
    leftLayout->addWidget(gChapters, 1);

    // The grid's navigator: first, previous, next, last, refresh.
    auto *navigator = new QWidget(left);
    navigator->setObjectName(QStringLiteral("pnNavigator"));
    auto *navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(2, 2, 2, 2);
    navLayout->setSpacing(1);
    struct NavButton {
        const char *name;
        const char *icon;
        const char *hint;
    };
    const NavButton navButtons[5] = {
        {"btnNavFirst", "go-first", "Bản ghi đầu"},
        {"btnNavPrior", "go-previous", "Bản ghi trước"},
        {"btnNavNext", "go-next", "Bản ghi sau"},
        {"btnNavLast", "go-last", "Bản ghi cuối"},
        {"btnNavRefresh", "view-refresh", "Làm mới dữ liệu"},
    };
    for (int i = 0; i < 5; ++i) {
        auto *b = new QToolButton(navigator);
        b->setObjectName(QString::fromLatin1(navButtons[i].name));
        b->setIcon(WidgetHelpers::themeIcon(navButtons[i].icon));
        b->setToolTip(QString::fromUtf8(navButtons[i].hint));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus); // the grid's own keys do the same
        navLayout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            const int rows = m_chapterModel->rowCount();
            const int current = currentChapter();
            switch (i) {
            case 0:
                setCurrentChapter(0);
                break;
            case 1:
                setCurrentChapter(qMax(0, current - 1));
                break;
            case 2:
                setCurrentChapter(qMin(rows - 1, current + 1));
                break;
            case 3:
                setCurrentChapter(rows - 1);
                break;
            default: {
                // A refresh keeps the chapter the reader was on.
                LoadAllPhapCu();
                setCurrentChapter(qMin(current, m_chapterModel->rowCount() - 1));
                break;
            }
            }
        });
    }
    navLayout->addStretch(1);
    leftLayout->addWidget(navigator);

    gPhapCu = new QScrollArea(splPhapCu);
    gPhapCu->setObjectName(QStringLiteral("gPhapCu"));
    gPhapCu->setWidgetResizable(true);
    gPhapCu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gPhapCu->setFocusPolicy(Qt::StrongFocus); // the page keys scroll the cards
    gPhapCu->installEventFilter(this);
    m_cardPanel = new QWidget;
    m_cardPanel->setObjectName(QStringLiteral("pnCards"));
    m_cardPanel->setAutoFillBackground(true);
    QPalette background = m_cardPanel->palette();
    background.setColor(QPalette::Window, contentBackground());
    m_cardPanel->setPalette(background);
    auto *cards = new QVBoxLayout(m_cardPanel);
    cards->setContentsMargins(6, 6, 6, 6);
    cards->setSpacing(6);
    cards->addStretch(1);
    gPhapCu->setWidget(m_cardPanel);

    splPhapCu->addWidget(left);
    splPhapCu->addWidget(gPhapCu);
    splPhapCu->setStretchFactor(0, 0);
    splPhapCu->setStretchFactor(1, 1);
    splPhapCu->setSizes({250, 631});
}

void DhammapadaWindow::LoadAllPhapCu() {
    m_verses.clear();
    m_cardsChapter = -1;
    try {
        m_chapters = Dhammapada::fetchChapters(m_db, m_tr);
    } catch (const Fb::Error &e) {
        m_chapters.clear();
        showError(e.message());
    }
    {
        const QSignalBlocker blocker(gChapters->selectionModel());
        m_chapterModel->removeRows(0, m_chapterModel->rowCount());
        for (const Dhammapada::Chapter &c : m_chapters) {
            QList<QStandardItem *> row;
            auto *number = new QStandardItem(QString::number(c.noChapter));
            number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << number;
            for (const QString &name : {c.nameVie, c.namePali, c.nameEng}) {
                auto *item = new QStandardItem(name);
                item->setToolTip(name);
                row << item;
            }
            m_chapterModel->appendRow(row);
        }
    }
    if (!m_chapters.isEmpty())
        gChapters->setCurrentIndex(m_chapterModel->index(0, ColNoChapter));
    loadChapterVerses();
}

int DhammapadaWindow::currentChapter() const {
    const QModelIndex current = gChapters->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DhammapadaWindow::setCurrentChapter(int row) {
    if (row < 0 || row >= m_chapterModel->rowCount())
        return;
    gChapters->setCurrentIndex(m_chapterModel->index(row, ColNoChapter));
}

void DhammapadaWindow::loadChapterVerses() {
    const int row = currentChapter();
    if (row == m_cardsChapter && row >= 0)
        return;
    m_cardsChapter = row;
    m_verses.clear();
    if (row >= 0 && row < m_chapters.size()) {
        try {
            m_verses = Dhammapada::fetchChapterVerses(m_db, m_tr, m_chapters[row].noChapter);
        } catch (const Fb::Error &e) {
            showError(e.message());
        }
    }
    fillCards();
}

void DhammapadaWindow::fillCards() {
    auto *layout = static_cast<QVBoxLayout *>(m_cardPanel->layout());
    // The cards of the chapter before go; the stretch at the end stays.
    while (layout->count() > 1) {
        QLayoutItem *item = layout->takeAt(0);
        delete item->widget();
        delete item;
    }
    const QString text = contentText().name();
    const QString border = QApplication::palette().color(QPalette::Mid).name();
    const QString sheet = QStringLiteral("QFrame#cardPhapCu { background-color: %1; border: 1px solid %2; }"
                                         "QLabel { color: %3; background: transparent; border: none; }")
                              .arg(contentBackground().name(), border, text);
    const QString numberSheet = QStringLiteral("QLabel { color: %1; }").arg(grayText().name());
    int index = 0;
    for (const Verse &v : std::as_const(m_verses)) {
        auto *card = new QFrame(m_cardPanel);
        card->setObjectName(QStringLiteral("cardPhapCu"));
        card->setStyleSheet(sheet);
        auto *rows = new QVBoxLayout(card);
        rows->setContentsMargins(10, 6, 10, 10);
        rows->setSpacing(6);
        auto *number = VerseLabels::make(card, "dbcvPhapCuNO_PHC", Qt::AlignHCenter | Qt::AlignBottom);
        number->setText(QString::number(v.noPhc));
        number->setStyleSheet(numberSheet);
        rows->addWidget(number);
        auto *pali = VerseLabels::make(card, "dbcvPhapCuCONTENT_PHC_PALI", Qt::AlignHCenter | Qt::AlignTop);
        pali->setText(v.contentPali);
        VerseLabels::setPaliColour(pali);
        rows->addWidget(pali);
        auto *translations = new QHBoxLayout;
        translations->setSpacing(0);
        auto *vie = VerseLabels::make(card, "dbcvPhapCuCONTENT_PHC", Qt::AlignRight | Qt::AlignTop);
        vie->setText(v.contentVie);
        auto *eng = VerseLabels::make(card, "dbcvPhapCuCONTENT_PHC_ENG", Qt::AlignLeft | Qt::AlignTop);
        eng->setText(v.contentEng);
        // The two translations take equal halves, so the 20-pixel gap stands in the card's middle.
        QSizePolicy half(QSizePolicy::Ignored, QSizePolicy::Preferred);
        half.setHeightForWidth(true); // a wrapped line makes the card taller
        vie->setSizePolicy(half);
        eng->setSizePolicy(half);
        translations->addWidget(vie, 1);
        translations->addSpacing(20);
        translations->addWidget(eng, 1);
        rows->addLayout(translations);
        layout->insertWidget(index++, card);
    }
    gPhapCu->verticalScrollBar()->setValue(0);
}
