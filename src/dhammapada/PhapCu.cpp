/*
 * Builds and runs the Dhammapada window. A bar picks the view, the verse range and the step
 * interval. A slide-show page shows one verse at a time, and a list page shows the chapters in a
 * grid with the chosen chapter's verses as cards below. The constructor builds the bar, the pages,
 * the timer and the language texts in that order; FormCreate then sets the starting state with
 * signals blocked, and the first show loads the chapters. VerseSequence decides which verse number
 * comes next, ShowNextPhapCu fetches that verse, and FormResize places its labels by hand. Changes
 * of chapter in the grid reach loadChapterVerses, which fetches and rebuilds the cards only when
 * the chapter differs from the one already shown.
 */
#include "PhapCu.h"

#include "VerseLabels.h"
#include "app/DMInterface.h"
#include "app/Dialogs.h"
#include "app/GlobalUnit.h"
#include "app/InterfaceFont.h"
#include "app/Modules.h"
#include "app/SharedWidgets.h"
#include "app/WidgetHelpers.h"
#include "firebird/Firebird.h"
#include "localization/Localization.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using Dhammapada::Verse;
using Dhammapada::ViewMode;

namespace {

// The Pali colour, used for the verse on the slide show and on each card.
const QString kMaroon = QStringLiteral("#800000");
constexpr int kMiddleGap = 12;    // the two translations stand this far either side of the middle
constexpr int kReferenceGap = 20; // between the English verse and its reference
constexpr int kPaliGap = 20;      // between the Pali verse and the two translations
constexpr int kSlideMargin = 24;  // the slide show keeps this far from the window's edges

// A player glyph where the icon theme has none.
QIcon drawnGlyph(int kind) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x4a, 0x5a));
    if (kind == 0) {
        QPainterPath path;
        path.moveTo(9, 6);
        path.lineTo(26, 16);
        path.lineTo(9, 26);
        path.closeSubpath();
        p.drawPath(path);
    } else if (kind == 1) {
        p.drawRect(8, 6, 6, 20);
        p.drawRect(18, 6, 6, 20);
    } else {
        p.drawRect(7, 7, 18, 18);
    }
    return QIcon(pixmap);
}

// The same glyph drawn as the disabled look of its icon, while the button itself stays usable.
QIcon greyed(const QIcon &icon) {
    QIcon out;
    for (int size : {16, 22, 24, 32}) {
        out.addPixmap(icon.pixmap(size, QIcon::Disabled), QIcon::Normal);
        out.addPixmap(icon.pixmap(size, QIcon::Disabled), QIcon::Disabled);
    }
    return out;
}

// Each colour comes from the interface skin when Modules::interfaceDM() gives one, and from the
// application palette otherwise.
QColor contentText() {
    const TInterfaceDM *look = Modules::interfaceDM();
    return look ? look->contentEvenText : QApplication::palette().color(QPalette::WindowText);
}

QColor contentBackground() {
    const TInterfaceDM *look = Modules::interfaceDM();
    return look ? look->contentEvenBackground : QApplication::palette().color(QPalette::Base);
}

QColor grayText() {
    const TInterfaceDM *look = Modules::interfaceDM();
    // Takes the disabled text colour of the skin's palette, or of the application's palette when
    // there is no skin.
    const QPalette palette = look ? look->systemPalette : QApplication::palette();
    return palette.color(QPalette::Disabled, QPalette::Text);
}

} // namespace

// The build order matters. The bar and both pages must exist before createLanguageController finds
// their captions, the grid and the navigator by name, and the timer must exist before FormCreate
// sets its interval. random is moved into the sequence.
TfrmPhapCu::TfrmPhapCu(Fb::Database &db, Fb::Transaction &tr, QWidget *owner, Reader::RandomSource random)
    : QDialog(owner), m_db(db), m_tr(tr), m_sequence(std::move(random)) {
    setObjectName(QStringLiteral("frmPhapCu"));
    setWindowTitle(QStringLiteral("Vui học cùng Pháp Cú"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    // The designed size, centred on the screen, and never larger than the screen leaves room for.
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // Without any screen, the designed size stands as the room, so the window keeps 884 by 562.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 884, 562);
    // Example: available room of 1280 by 520 gives a window of 884 by 520.
    resize(qMin(884, room.width()), qMin(562, room.height()));
    // Centres the window on the room, whose centre already carries the room's offset on the
    // desktop.
    move(room.center() - rect().center());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createImages();
    createToolBar();
    layout->addWidget(bmPhapCu);
    pgPhapCu = new QStackedWidget(this);
    pgPhapCu->setObjectName(QStringLiteral("pgPhapCu"));
    createSlideShow();
    createList();
    // Page 0 is the slide show and page 1 the list; bcTypeViewChange switches between them by
    // widget.
    pgPhapCu->addWidget(tsSlideShow);
    pgPhapCu->addWidget(tsAllSutta);
    layout->addWidget(pgPhapCu, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each timeout goes to Timer1Timer. The timer runs only between Play and Pause or Stop.
    connect(Timer1, &QTimer::timeout, this, &TfrmPhapCu::Timer1Timer);
    createLanguageController();
    // FormCreate comes last because it sets and reads every control built above.
    FormCreate();
}

TfrmPhapCu::~TfrmPhapCu() = default;

// ---------------------------------------------------------------------------------------------
// Construction

void TfrmPhapCu::createImages() {
    // Even images invite a press; odd ones are the greyed look of the state the player is in.
    const char *names[3] = {"media-playback-start", "media-playback-pause", "media-playback-stop"};
    for (int i = 0; i < 3; ++i) {
        // A missing theme icon falls back to the drawn glyph of the same kind. Slot 2i holds the
        // glyph that invites a press, and slot 2i+1 its greyed look.
        QIcon icon = WidgetHelpers::themeIcon(names[i]);
        if (icon.isNull())
            icon = drawnGlyph(i);
        m_images[2 * i] = icon;
        m_images[2 * i + 1] = greyed(icon);
    }
}

QWidget *TfrmPhapCu::captioned(const QString &caption, QWidget *control, const char *captionName) {
    // Caption and control share one box on the bar, so the single QAction that addWidget returns
    // shows or hides both. The label is named captionName so the language controller can find it.
    auto *box = new QWidget(bmPhapCu);
    box->setObjectName(QString::fromLatin1(captionName) + QStringLiteral("Item"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    auto *label = new QLabel(caption, box);
    label->setObjectName(QString::fromLatin1(captionName));
    label->setTextFormat(Qt::PlainText); // captions, also from language files
    label->setBuddy(control);
    row->addWidget(label);
    control->setParent(box);
    row->addWidget(control);
    return box;
}

void TfrmPhapCu::createToolBar() {
    bmPhapCu = new QToolBar(this);
    bmPhapCu->setObjectName(QStringLiteral("bmPhapCu"));
    bmPhapCu->setMovable(false);
    bmPhapCu->setFloatable(false);
    bmPhapCu->setContextMenuPolicy(Qt::PreventContextMenu);
    bmPhapCu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bmPhapCu->setIconSize(QSize(16, 16));
    bmPhapCu->setFont(QFont(QStringLiteral("Segoe UI"), 9));

    bcTypeView = new QComboBox;
    bcTypeView->setObjectName(QStringLiteral("bcTypeView"));
    // The order of these items must follow ViewMode, since bcTypeViewChange turns the index
    // straight into a ViewMode.
    bcTypeView->addItems({QStringLiteral("Theo thứ tự"), QStringLiteral("Ngẫu nhiên"), QStringLiteral("Tất cả")});
    bcTypeView->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bmPhapCu->addWidget(captioned(QStringLiteral("Xem"), bcTypeView, "lbTypeView"));

    auto makeSpin = [](const char *name, int min, int max) {
        auto *spin = new QSpinBox;
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(min, max);
        // Corrections between From and To apply to the number typed, not to each digit on the way.
        spin->setKeyboardTracking(false);
        spin->setAlignment(Qt::AlignRight);
        return spin;
    };
    seFrom = makeSpin("seFrom", Dhammapada::kFirstVerse, Dhammapada::kLastVerse);
    seTo = makeSpin("seTo", Dhammapada::kFirstVerse, Dhammapada::kLastVerse);
    seInterval = makeSpin("seInterval", Dhammapada::kMinInterval, Dhammapada::kMaxInterval);
    txtSecond = new QLabel(QStringLiteral("giây"));
    txtSecond->setObjectName(QStringLiteral("txtSecond"));

    // The action for each captioned group goes into m_playerItems, to hide in the list view, and
    // into m_barItems under its control, for barItem.
    m_playerItems << bmPhapCu->addWidget(captioned(QStringLiteral("Từ bài"), seFrom, "lbFrom"));
    m_barItems.insert(seFrom, m_playerItems.last());
    m_playerItems << bmPhapCu->addWidget(captioned(QStringLiteral("đến"), seTo, "lbTo"));
    m_barItems.insert(seTo, m_playerItems.last());
    m_playerItems << bmPhapCu->addSeparator();
    m_playerItems << bmPhapCu->addWidget(captioned(QStringLiteral("Thời gian chuyển"), seInterval, "lbInterval"));
    m_barItems.insert(seInterval, m_playerItems.last());
    m_playerItems << bmPhapCu->addWidget(txtSecond);
    m_barItems.insert(txtSecond, m_playerItems.last());
    m_playerItems << bmPhapCu->addSeparator();

    acPlay = new QAction(QStringLiteral("Chạy"), this);
    acPlay->setObjectName(QStringLiteral("acPlay"));
    acPause = new QAction(QStringLiteral("Tạm dừng"), this);
    acPause->setObjectName(QStringLiteral("acPause"));
    acStop = new QAction(QStringLiteral("Dừng hẳn"), this);
    acStop->setObjectName(QStringLiteral("acStop"));
    connect(acPlay, &QAction::triggered, this, &TfrmPhapCu::acPlayExecute);
    connect(acPause, &QAction::triggered, this, &TfrmPhapCu::acPauseExecute);
    connect(acStop, &QAction::triggered, this, &TfrmPhapCu::acStopExecute);
    QToolButton **buttons[3] = {&bPlay, &bPause, &bStop};
    const char *buttonNames[3] = {"bPlay", "bPause", "bStop"};
    QAction *actions[3] = {acPlay, acPause, acStop};
    // widgetForAction only has a button after addAction, so each button is named and keyed in
    // m_barItems after its action is on the bar.
    for (int i = 0; i < 3; ++i) {
        bmPhapCu->addAction(actions[i]);
        QAction *item = actions[i];
        m_playerItems << item;
        auto *button = qobject_cast<QToolButton *>(bmPhapCu->widgetForAction(item));
        button->setObjectName(QString::fromLatin1(buttonNames[i]));
        button->setFocusPolicy(Qt::TabFocus); // the player can be worked from the keyboard
        m_barItems.insert(button, item);
        *buttons[i] = button;
    }

    // FormCreate blocks these signals while it fills in the starting values.
    connect(bcTypeView, &QComboBox::currentIndexChanged, this, &TfrmPhapCu::bcTypeViewChange);
    connect(seFrom, &QSpinBox::valueChanged, this, &TfrmPhapCu::seFromChange);
    connect(seTo, &QSpinBox::valueChanged, this, &TfrmPhapCu::seToChange);
    connect(seInterval, &QSpinBox::valueChanged, this, &TfrmPhapCu::seIntervalChange);
}

void TfrmPhapCu::createSlideShow() {
    // The scroll area sizes the panel to its viewport's width and never scrolls sideways. The
    // panel has no layout: FormResize places the labels by hand, and the panel's event filter runs
    // it again whenever the panel is resized.
    tsSlideShow = new QScrollArea(pgPhapCu);
    tsSlideShow->setObjectName(QStringLiteral("tsSlideShow"));
    tsSlideShow->setFrameShape(QFrame::NoFrame);
    tsSlideShow->setWidgetResizable(true);
    tsSlideShow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tsSlideShow->viewport()->setAutoFillBackground(false);
    m_slidePanel = new QWidget;
    m_slidePanel->setObjectName(QStringLiteral("pnSlideShow"));
    m_slidePanel->setAutoFillBackground(false);
    tsSlideShow->setWidget(m_slidePanel);
    m_slidePanel->installEventFilter(this);

    // Each alignment fits its place: the Pali verse sits above the middle, the Vietnamese verse
    // leans against the middle from the left, and the English verse and its reference lean against
    // it from the right.
    lcPali = VerseLabels::make(m_slidePanel, "lcPali", Qt::AlignHCenter | Qt::AlignBottom);
    lcViet = VerseLabels::make(m_slidePanel, "lcViet", Qt::AlignRight | Qt::AlignTop);
    lcEnglish = VerseLabels::make(m_slidePanel, "lcEnglish", Qt::AlignLeft | Qt::AlignTop);
    lbPham = VerseLabels::make(m_slidePanel, "lbPham", Qt::AlignLeft | Qt::AlignTop);
    QFont regular(QStringLiteral("Segoe UI"), 10);
    QFont italic = regular;
    italic.setItalic(true);
    lcPali->setFont(regular);
    lcPali->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(kMaroon));
    lcViet->setFont(italic);
    lcEnglish->setFont(italic);
    lbPham->setFont(italic);
    // The verses at 12 pt; the reference at 11 pt in the skin's label colour.
    for (QLabel *label : {lcPali, lcViet, lcEnglish})
        label->setProperty("tag", 2);
    lbPham->setProperty("tag", 11);
}

void TfrmPhapCu::createList() {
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
    // This text shows when the grid has no chapter rows; createLanguageController lets the
    // language files replace it.
    auto *grid = new EmptyTextTableView(left);
    grid->setEmptyText(QStringLiteral("Không có ghi chép nào!"));
    gChapters = grid;
    gChapters->setObjectName(QStringLiteral("gChapters"));
    // Four columns: the number column is fixed at 30 pixels, and the three name columns stretch
    // over the rest.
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
    // Rows grow to fit wrapped chapter names and are never lower than 22 pixels.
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
    // Only the number and the Vietnamese name show at first; FormShow then picks Vietnamese or
    // English by the interface language.
    gChapters->setColumnHidden(ColChapterPali, true);
    gChapters->setColumnHidden(ColChapterEng, true);
    connect(gChapters->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The chapter whose verses show is always marked, also when the keys moved without selecting.
                QItemSelectionModel *selection = gChapters->selectionModel();
                // Under ExtendedSelection, Ctrl with an arrow key moves the current row without
                // selecting it; that row is then selected alone.
                if (current.isValid() && !selection->isRowSelected(current.row()))
                    selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                // This runs on each change of current row; loadChapterVerses itself skips a row
                // whose cards are already shown.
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
            // rows and current are read before the step. With no rows, Next gives qMin(-1, current
            // + 1) = -1 and Last gives -1, and setCurrentChapter ignores both. Previous on row 0
            // stays at 0.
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
                // Example: on row 5 of 26, the reload selects row 0 and this moves back to row 5.
                // If fewer rows come back, the last row is taken; a current of -1 before the
                // reload leaves row 0.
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
    // The filter gives Home and End to the cards (see eventFilter).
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
    // The stretch stays last, so the cards stand at the top when there are fewer than the page
    // holds; fillCards inserts each card before it.
    cards->addStretch(1);
    gPhapCu->setWidget(m_cardPanel);

    splPhapCu->addWidget(left);
    splPhapCu->addWidget(gPhapCu);
    splPhapCu->setStretchFactor(0, 0);
    splPhapCu->setStretchFactor(1, 1);
    // These are starting widths for the chapter list and the cards; the cards take any extra width
    // (stretch factor 1).
    splPhapCu->setSizes({250, 631});
}

// Designed texts and their numbers in the language files; numbers are never reused.
void TfrmPhapCu::createLanguageController() {
    dkLang = new LanguageController(this);
    // Number 1 is the window title, and 2 and 6 to 9 are the bar's captions, found by the names
    // captioned gave them.
    dkLang->add(1, this, "windowTitle");
    dkLang->add(2, findChild<QLabel *>(QStringLiteral("lbTypeView")), "text");
    // The three view choices take numbers 3 to 5 and are written through a setter, since combo
    // items have no property to name.
    for (int i = 0; i < 3; ++i)
        dkLang->add(
            3 + quint32(i), [this, i](const QString &t) { bcTypeView->setItemText(i, t); }, bcTypeView->itemText(i),
            QStringLiteral("bcTypeView.item%1").arg(i));
    dkLang->add(6, findChild<QLabel *>(QStringLiteral("lbFrom")), "text");
    dkLang->add(7, findChild<QLabel *>(QStringLiteral("lbTo")), "text");
    dkLang->add(8, findChild<QLabel *>(QStringLiteral("lbInterval")), "text");
    dkLang->add(9, txtSecond, "text");
    dkLang->add(10, acPlay, "text");
    dkLang->add(11, acPause, "text");
    dkLang->add(12, acStop, "text");
    // The cast holds because createList made gChapters an EmptyTextTableView. Its empty-grid text
    // is number 13, and the navigator's tooltips take 14 to 18.
    auto *grid = static_cast<EmptyTextTableView *>(gChapters);
    dkLang->add(
        13, [grid](const QString &t) { grid->setEmptyText(t); }, grid->emptyText(),
        QStringLiteral("gtvChapters.emptyText"));
    const char *navigator[5] = {"btnNavFirst", "btnNavPrior", "btnNavNext", "btnNavLast", "btnNavRefresh"};
    for (int i = 0; i < 5; ++i)
        dkLang->add(14 + quint32(i), findChild<QToolButton *>(QString::fromLatin1(navigator[i])), "toolTip");
}

// ---------------------------------------------------------------------------------------------
// Creation and show

void TfrmPhapCu::FormCreate() {
    {
        // The initial state is set, not chosen: no handler runs for it.
        const QSignalBlocker b1(bcTypeView), b2(seFrom), b3(seTo), b4(seInterval);
        bcTypeView->setCurrentIndex(int(ViewMode::All));
        seFrom->setValue(Dhammapada::kFirstVerse);
        seTo->setValue(Dhammapada::kLastVerse);
        seInterval->setValue(Dhammapada::kDefaultInterval);
    }
    // The view handler is called by hand because the blocked signal did not call it. It brings the
    // list page to front and hides the player items.
    bcTypeViewChange(int(ViewMode::All));
    // The sequence starts from the spin boxes' values; from here on the change handlers keep the
    // two in step.
    m_sequence.setTo(seTo->value());
    m_sequence.setFrom(seFrom->value());
    m_sequence.setInterval(seInterval->value());
    Timer1->setInterval(m_sequence.intervalMs());
    Timer1->stop();
    // The slide labels stay hidden, leaving the slide page blank until ShowNextPhapCu has a first
    // verse.
    for (QLabel *label : {lcPali, lcViet, lcEnglish, lbPham})
        label->hide();
    updatePlayerImages();
}

void TfrmPhapCu::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // FormShow runs once, on the first show; showing the window again does not reload the
    // chapters.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmPhapCu::FormShow() {
    // Fonts come before fitBar, because the captions' widths decide whether the bar fits.
    ApplyInterfaceFontToChildren(this);
    LoadAllPhapCu();
    // An interface language of 0 shows the Vietnamese chapter names; 1 or more shows the English
    // names instead.
    const bool english = GlobalInterfaceLang >= 1;
    gChapters->setColumnHidden(ColChapterVie, english);
    gChapters->setColumnHidden(ColChapterEng, !english);
    fitBar();
    FormResize();
}

void TfrmPhapCu::LoadAllPhapCu() {
    m_verses.clear();
    // Resetting m_cardsChapter to -1 makes loadChapterVerses fetch again, even when row 0 was the
    // chapter shown before the reload.
    m_cardsChapter = -1;
    try {
        m_chapters = Dhammapada::fetchChapters(m_db, m_tr);
    } catch (const Fb::Error &e) {
        m_chapters.clear();
        showError(e.message());
    }
    {
        // Blocked so that clearing and refilling the model does not call loadChapterVerses for
        // every change of current row along the way.
        const QSignalBlocker blocker(gChapters->selectionModel());
        m_chapterModel->removeRows(0, m_chapterModel->rowCount());
        for (const Dhammapada::Chapter &c : m_chapters) {
            QList<QStandardItem *> row;
            auto *number = new QStandardItem(QString::number(c.noChapter));
            number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << number;
            // Each name also goes into its tooltip, for names cut short by the column width.
            for (const QString &name : {c.nameVie, c.namePali, c.nameEng}) {
                auto *item = new QStandardItem(name);
                item->setToolTip(name);
                row << item;
            }
            m_chapterModel->appendRow(row);
        }
    }
    // With the signals no longer blocked, selecting the first row fires currentRowChanged and so
    // loads that chapter's verses.
    if (!m_chapters.isEmpty())
        gChapters->setCurrentIndex(m_chapterModel->index(0, ColNoChapter));
    // With chapters, this call finds row 0 already loaded and returns. With none, the current row
    // is -1, and the call empties the cards.
    loadChapterVerses();
}

int TfrmPhapCu::currentChapter() const {
    const QModelIndex current = gChapters->currentIndex();
    // Gives -1 when the grid has no current row, for example when there are no chapters.
    return current.isValid() ? current.row() : -1;
}

void TfrmPhapCu::setCurrentChapter(int row) {
    // Rows outside the model, -1 included, are ignored, so the navigator's steps on an empty grid
    // do nothing.
    if (row < 0 || row >= m_chapterModel->rowCount())
        return;
    gChapters->setCurrentIndex(m_chapterModel->index(row, ColNoChapter));
}

void TfrmPhapCu::loadChapterVerses() {
    const int row = currentChapter();
    // A row whose cards are already shown is not fetched again. A row of -1 always passes, so an
    // empty grid clears the cards.
    if (row == m_cardsChapter && row >= 0)
        return;
    m_cardsChapter = row;
    m_verses.clear();
    // The row must also index m_chapters, which the model was built from.
    if (row >= 0 && row < m_chapters.size()) {
        try {
            m_verses = Dhammapada::fetchChapterVerses(m_db, m_tr, m_chapters[row].noChapter);
        } catch (const Fb::Error &e) {
            // On failure the verses stay empty, and the old cards are still cleared below.
            showError(e.message());
        }
    }
    fillCards();
}

void TfrmPhapCu::fillCards() {
    auto *layout = static_cast<QVBoxLayout *>(m_cardPanel->layout());
    // The cards of the chapter before go; the stretch at the end stays.
    while (layout->count() > 1) {
        QLayoutItem *item = layout->takeAt(0);
        // Every item before the stretch is a card. Deleting its widget removes the card together
        // with its labels.
        delete item->widget();
        delete item;
    }
    const QString text = contentText().name();
    const QString border = QApplication::palette().color(QPalette::Mid).name();
    // The frame rule names the cards' object name, so it reaches the card only; the label rule
    // clears the borders and backgrounds of the labels inside.
    const QString sheet = QStringLiteral("QFrame#cardPhapCu { background-color: %1; border: 1px solid %2; }"
                                         "QLabel { color: %3; background: transparent; border: none; }")
                              .arg(contentBackground().name(), border, text);
    const QString numberSheet = QStringLiteral("QLabel { color: %1; }").arg(grayText().name());
    const QString paliSheet = QStringLiteral("QLabel { color: %1; }").arg(kMaroon);
    // index counts the cards, so each is inserted before the stretch and the cards keep verse
    // order.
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
        pali->setStyleSheet(paliSheet);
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
        // The Ignored horizontal policy and an equal stretch of 1 make the two halves equal,
        // however long each text is.
        translations->addWidget(vie, 1);
        translations->addSpacing(20);
        translations->addWidget(eng, 1);
        rows->addLayout(translations);
        layout->insertWidget(index++, card);
    }
    // A new chapter starts at its first card.
    gPhapCu->verticalScrollBar()->setValue(0);
}

// ---------------------------------------------------------------------------------------------
// The bar

void TfrmPhapCu::bcTypeViewChange(int index) {
    // Any index outside 0 to 2, such as -1 for an emptied combo, is bounded to the nearest view.
    const auto view = ViewMode(qBound(0, index, 2));
    m_sequence.setView(view);
    const bool list = view == ViewMode::All;
    // The cast gives both branches of the conditional the type QWidget *.
    pgPhapCu->setCurrentWidget(list ? static_cast<QWidget *>(tsAllSutta) : tsSlideShow);
    // The list view hides the range, the interval, the separators and the player buttons; only the
    // view chooser stays.
    for (QAction *item : std::as_const(m_playerItems))
        item->setVisible(!list);
    fitBar();
    // The slide page is placed again when it comes back, since the window may have been resized
    // while the list showed.
    if (!list)
        FormResize();
}

QAction *TfrmPhapCu::barItem(QWidget *control) const {
    // Gives nullptr for a control without a player item of its own, such as bcTypeView.
    return m_barItems.value(control);
}

void TfrmPhapCu::setSpinValue(QSpinBox *spin, int value) {
    // A value that is already shown is left alone. Any other value is set with signals blocked, so
    // the handler that called this does not run again.
    if (spin->value() == value)
        return;
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}

void TfrmPhapCu::seFromChange() {
    // The sequence may correct the typed From against To; the spin box then shows the sequence's
    // value.
    m_sequence.setFrom(seFrom->value());
    setSpinValue(seFrom, m_sequence.from());
}

void TfrmPhapCu::seToChange() {
    m_sequence.setTo(seTo->value());
    setSpinValue(seTo, m_sequence.to());
}

void TfrmPhapCu::seIntervalChange() {
    m_sequence.setInterval(seInterval->value());
    // The timer follows every change of interval, also while the show runs.
    Timer1->setInterval(m_sequence.intervalMs());
}

// ---------------------------------------------------------------------------------------------
// The player

void TfrmPhapCu::acPlayExecute() {
    m_sequence.play();
    // The first verse shows at once, rather than after one interval.
    ShowNextPhapCu();
    Timer1->start();
    updatePlayerImages();
}

void TfrmPhapCu::acPauseExecute() {
    // Stopping the timer first means no tick steps the show once it is paused.
    Timer1->stop();
    m_sequence.pause();
    updatePlayerImages();
}

void TfrmPhapCu::acStopExecute() {
    // Stopping the timer first means no tick steps the show once it is stopped.
    Timer1->stop();
    m_sequence.stop();
    updatePlayerImages();
}

void TfrmPhapCu::Timer1Timer() {
    // A timeout that arrives after the timer has stopped is ignored.
    if (Timer1->isActive())
        ShowNextPhapCu();
}

void TfrmPhapCu::updatePlayerImages() {
    // The sequence's images are indexes into m_images: even indexes are normal glyphs and odd ones
    // greyed.
    m_shownImages = m_sequence.images();
    acPlay->setIcon(m_images[m_shownImages.play]);
    acPause->setIcon(m_images[m_shownImages.pause]);
    acStop->setIcon(m_images[m_shownImages.stop]);
}

void TfrmPhapCu::ShowNextPhapCu() {
    // The list view has no verse to step to: a tick there waits for the show to come back.
    const int n = m_sequence.next();
    if (n <= 0)
        return;
    try {
        // A failed fetch keeps the previous verse on screen and reports the error.
        m_verse = Dhammapada::fetchVerse(m_db, m_tr, n);
    } catch (const Fb::Error &e) {
        showError(e.message());
        return;
    }
    // The labels that FormCreate hid come up with the first verse; m_labelsShown keeps this to
    // once.
    if (!m_labelsShown) {
        m_labelsShown = true;
        for (QLabel *label : {lcPali, lcViet, lcEnglish, lbPham})
            label->show();
    }
    lcPali->setText(m_verse.contentPali);
    lcViet->setText(m_verse.contentVie);
    lcEnglish->setText(m_verse.contentEng);
    // The reference line follows the interface language.
    lbPham->setText(Dhammapada::referenceText(m_verse, GlobalInterfaceLang));
    // New text changes the labels' sizes, so the verse is placed again.
    FormResize();
}

// ---------------------------------------------------------------------------------------------
// Placing the slide show

void TfrmPhapCu::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // Both the bar's fit and the slide layout depend on the window's width.
    fitBar();
    FormResize();
}

bool TfrmPhapCu::eventFilter(QObject *watched, QEvent *event) {
    // The panel's size can change without the window resizing, for instance when the vertical
    // scroll bar comes or goes, so its own Resize events also place the verse again.
    if (watched == m_slidePanel && event->type() == QEvent::Resize)
        FormResize();
    if (watched == gPhapCu && event->type() == QEvent::KeyPress) {
        // Home and End reach the first and the last card, as in any list.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            QScrollBar *bar = gPhapCu->verticalScrollBar();
            bar->setValue(key == Qt::Key_Home ? bar->minimum() : bar->maximum());
            // Consuming the key keeps the scroll area from handling Home or End as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPhapCu::fitBar() {
    // Where the window is too narrow for the captions of the player's buttons (a small screen), the buttons show
    // their glyphs only, with the caption as their hint, rather than dropping off the bar's end.
    const Qt::ToolButtonStyle before = bmPhapCu->toolButtonStyle();
    // The captions are put back before measuring, so sizeHint gives the full width. Example: a
    // 950-pixel hint in an 884-pixel window turns the buttons to glyphs only.
    bmPhapCu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const bool fits = bmPhapCu->sizeHint().width() <= width();
    const Qt::ToolButtonStyle style = fits ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    if (style != Qt::ToolButtonTextBesideIcon || before != style)
        bmPhapCu->setToolButtonStyle(style);
}

void TfrmPhapCu::FormResize() {
    // Calls that come before createSlideShow has made the panel do nothing.
    if (!m_slidePanel)
        return;
    // The panel is the window's width but for a scroll bar that a very long verse may need.
    const int w = m_slidePanel->width();
    // Each side verse may be at most half the width less the middle gap and the margin. Example:
    // for a panel 884 wide, that is 442 − 12 − 24 = 406 pixels for each translation and 884 − 48 =
    // 836 for the Pali verse.
    const int sideWidth = w / 2 - kMiddleGap - kSlideMargin;
    VerseLabels::fitToText(lcPali, w - 2 * kSlideMargin);
    VerseLabels::fitToText(lcViet, sideWidth);
    VerseLabels::fitToText(lcEnglish, sideWidth);
    VerseLabels::fitToText(lbPham, sideWidth);
    // The right side stacks the English verse, a 20-pixel gap and the reference, and the taller
    // side sets the height. Example: Vietnamese 150, English 120 and reference 20 give max(150,
    // 160) = 160, and a 100-pixel Pali verse makes the block 100 + 20 + 160 = 280.
    const int sides = qMax(lcViet->height(), lcEnglish->height() + kReferenceGap + lbPham->height());
    const int block = lcPali->height() + kPaliGap + sides;
    // The verse stands in the middle of the page; one taller than the page scrolls.
    const int viewHeight = tsSlideShow->viewport()->height();
    // Example: a 530-pixel viewport gives top = (530 − 280) / 2 = 125 and a minimum height of 429.
    // A 400-pixel viewport with a 500-pixel block gives a top of 24 and a minimum of 548, so the
    // page scrolls.
    const int top = qMax(kSlideMargin, (viewHeight - block) / 2);
    m_slidePanel->setMinimumHeight(top + block + kSlideMargin);

    // The Pali verse is centred on the panel. The English verse starts 12 pixels right of the
    // middle, and the Vietnamese verse ends 12 pixels left of it; for width 884 that is x 454 and
    // a right edge at 430.
    lcPali->move(w / 2 - lcPali->width() / 2, top);
    const int sideTop = top + lcPali->height() + kPaliGap;
    lcEnglish->move(w / 2 + kMiddleGap, sideTop);
    lcViet->move(w / 2 - lcViet->width() - kMiddleGap, sideTop);
    // The reference sits 20 pixels below the English verse, at its left edge.
    lbPham->move(lcEnglish->x(), lcEnglish->y() + lcEnglish->height() + kReferenceGap);
}

// Every database error in this file reaches the reader through here.
void TfrmPhapCu::showError(const QString &text) {
    Dialogs::plainMessage(text);
}
