#include "DictionaryWindow.h"

#include "DictionaryDatabase.h"
#include "DictionaryQueries.h"
#include "EntryMarkup.h"
#include "WordListModel.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/InterfaceFont.h"
#include "app/Logging.h"
#include "app/Modules.h"
#include "app/ScriptureDatabase.h"
#include "app/SettingsStore.h"
#include "app/SharedWidgets.h"
#include "app/WidgetHelpers.h"
#include "htmlview/HtmlView.h"
#include "htmlview/ViewShortcuts.h"
#include "localization/Localization.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Dictionary;

namespace {

constexpr int kRowHeight = 22;

DictionaryDatabase *dictionaryDatabase() {
    DictionaryDatabase *dm = Modules::dictionaryDatabase();
    return dm && dm->vIsOKDictionary ? dm : nullptr;
}

int currentLanguage() {
    return GlobalInterfaceLang >= 1 ? 1 : 0;
}

// Rows of one fixed height.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }
};

struct PairCommand {
    QAction *DictionaryWindow::*member;
    const char *name;
    const char *caption;
    int pair;
};

const PairCommand kPairCommands[] = {
    {&DictionaryWindow::acEVShow, "acEVShow", "Anh - Việt", EnglishVietnamese},
    {&DictionaryWindow::acVEShow, "acVEShow", "Việt - Anh", VietnameseEnglish},
    {&DictionaryWindow::acPaliViet, "acPaliViet", "Pali - Việt", PaliVietnamese},
    {&DictionaryWindow::acVietPali, "acVietPali", "Việt - Pali", VietnamesePali},
    {&DictionaryWindow::acEngPali, "acEngPali", "Anh - Pali", EnglishPali},
    {&DictionaryWindow::acPaliEng, "acPaliEng", "Pali - Anh", PaliEnglish},
};

const QString kDesignedTitle = QStringLiteral("Từ điển");
const QString kMultiCaption = QStringLiteral("Đa ngôn ngữ");
const QString kMultiHint = QStringLiteral("Hiển thị nội dung bằng nhiều ngôn ngữ");
const QString kEmptyList = QStringLiteral("Không có từ nào !");

} // namespace

QString DictionaryWindow::componentName() {
    return QStringLiteral("frmDictionary");
}

DictionaryWindow::DictionaryWindow(QWidget *owner) : QMainWindow(owner, WidgetHelpers::toolWindowFlags()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(componentName());
    setWindowTitle(kDesignedTitle);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(734, 462);
    if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    openExternalUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    createActions();
    createControls();
    createLanguageController();
    FormCreate();
}

DictionaryWindow::~DictionaryWindow() {
    // The statements go before the window does; the transaction they run in belongs to the data module.
    if (qryWords)
        qryWords->releaseStatements();
}

void DictionaryWindow::createActions() {
    for (const PairCommand &c : kPairCommands) {
        auto *a = new QAction(QString::fromUtf8(c.caption), this);
        a->setObjectName(QString::fromLatin1(c.name));
        const int pair = c.pair;
        connect(a, &QAction::triggered, this, [this, pair] { pairCommand(pair); });
        this->*c.member = a;
    }
    acCopy = new QAction(WidgetHelpers::themeIcon("edit-copy"), QStringLiteral("Sao chép"), this);
    acCopy->setObjectName(QStringLiteral("acCopy"));
    acCopy->setShortcut(QKeySequence::Copy);
    acSelectAll = new QAction(WidgetHelpers::themeIcon("edit-select-all"), QStringLiteral("Chọn tất cả"), this);
    acSelectAll->setObjectName(QStringLiteral("acSelectAll"));
    acGotoWord = new QAction(WidgetHelpers::themeIcon("edit-find"), QStringLiteral("Tìm từ đã chọn"), this);
    acGotoWord->setObjectName(QStringLiteral("acGotoWord"));
    bMultiDictionary = new QAction(kMultiCaption, this);
    bMultiDictionary->setObjectName(QStringLiteral("bMultiDictionary"));
    bMultiDictionary->setCheckable(true);
    bMultiDictionary->setToolTip(kMultiHint);
    for (QAction *a : {acCopy, acSelectAll, acGotoWord})
        addAction(a);
    connect(acCopy, &QAction::triggered, this, [this] { ebContentWord->copy(); });
    connect(acSelectAll, &QAction::triggered, this, [this] { ebContentWord->selectAll(); });
    connect(acGotoWord, &QAction::triggered, this,
            [this] { reported([this] { SearchingText(ebContentWord->selectedText()); }); });
    connect(bMultiDictionary, &QAction::triggered, this, &DictionaryWindow::bMultiDictionaryClick);
}

void DictionaryWindow::createControls() {
    barDictionary = new QToolBar(this);
    barDictionary->setObjectName(QStringLiteral("barDictionary"));
    barDictionary->setMovable(false);
    barDictionary->setFloatable(false);
    barDictionary->toggleViewAction()->setVisible(false);
    barDictionary->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barDictionary->setIconSize(QSize(16, 16));

    mnuDicts = new QMenu(this);
    mnuDicts->setObjectName(QStringLiteral("mnuDicts"));
    mnuDicts->addActions({acEVShow, acVEShow});
    mnuDicts->addSeparator();
    mnuDicts->addActions({acPaliViet, acVietPali});
    mnuDicts->addSeparator();
    mnuDicts->addActions({acEngPali, acPaliEng});
    bsiDicts = new QToolButton(barDictionary);
    bsiDicts->setObjectName(QStringLiteral("bsiDicts"));
    bsiDicts->setText(kDesignedTitle);
    bsiDicts->setIcon(WidgetHelpers::themeIcon("accessories-dictionary", "accessories-dictionary-symbolic"));
    bsiDicts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bsiDicts->setMenu(mnuDicts);
    bsiDicts->setPopupMode(QToolButton::InstantPopup);
    bsiDicts->setStyleSheet(QStringLiteral("QToolButton { padding-right: 12px; }"));
    barDictionary->addWidget(bsiDicts);
    barDictionary->addAction(bMultiDictionary);
    barDictionary->addSeparator();
    barDictionary->addActions({acCopy, acSelectAll});
    barDictionary->addSeparator();
    barDictionary->addAction(acGotoWord);
    addToolBar(Qt::TopToolBarArea, barDictionary);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splDictionary"));
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);
    auto *left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("pnlWords"));
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(2, 2, 0, 2);
    layout->setSpacing(2);
    edSearchWord = new QLineEdit(left);
    edSearchWord->setObjectName(QStringLiteral("edSearchWord"));
    edSearchWord->setFont(QFont(QStringLiteral("Segoe UI"), 11));
    edSearchWord->installEventFilter(this);
    // Text that arrives without a key (an input method, a paste) waits for the same pause.
    connect(edSearchWord, &QLineEdit::textEdited, this, [this] {
        m_stems.clear();
        vDelta.keyPressed();
        if (!TimerDelta->isActive())
            TimerDelta->start();
    });
    layout->addWidget(edSearchWord);

    auto *view = new EmptyTextListView(left);
    view->setEmptyText(kEmptyList);
    gWords = view;
    gWords->setObjectName(QStringLiteral("gWords"));
    gWords->setItemDelegate(new RowHeightDelegate(gWords));
    gWords->setUniformItemSizes(true);
    gWords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gWords->setSelectionMode(QAbstractItemView::SingleSelection);
    qryWords = new WordListModel(this);
    gWords->setModel(qryWords);
    connect(gWords->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { currentRowChanged(); });
    layout->addWidget(gWords, 1);
    left->setMinimumWidth(120);

    ebContentWord = new HtmlView(splitter);
    ebContentWord->setObjectName(QStringLiteral("ebContentWord"));
    ViewShortcutFilter::install(ebContentWord);
    splitter->addWidget(left);
    splitter->addWidget(ebContentWord);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 534});
    setCentralWidget(splitter);

    ppContent = new QMenu(this);
    ppContent->setObjectName(QStringLiteral("ppContent"));
    ppContent->addAction(acGotoWord);
    ppContent->addSeparator();
    ppContent->addActions({acCopy, acSelectAll});
    connect(ebContentWord, &HtmlView::contextMenuRequested, this,
            [this](const QPoint &globalPos) { ppContent->popup(globalPos); });
    connect(ebContentWord, &HtmlView::refreshRequested, this, [](bool *cancel) { *cancel = true; });
    connect(ebContentWord, &HtmlView::beforeNavigate, this, &DictionaryWindow::ebContentWordBeforeNavigate);
    connect(ebContentWord, &HtmlView::selectionChanged, this, &DictionaryWindow::updateActions);

    TimerDelta = new QTimer(this);
    TimerDelta->setObjectName(QStringLiteral("TimerDelta"));
    TimerDelta->setInterval(TypingDelay::kTick);
    connect(TimerDelta, &QTimer::timeout, this, &DictionaryWindow::TimerDeltaTimer);
}

void DictionaryWindow::createLanguageController() {
    languageTexts = new LanguageController(this);
    languageTexts->add(1, this, "windowTitle");
    languageTexts->add(
        10,
        [this](const QString &t) {
            if (!isPairCode(vTypeDict) || bsiDicts->text().isEmpty() || bsiDicts->text() == kDesignedTitle)
                bsiDicts->setText(t);
        },
        kDesignedTitle, "bsiDicts.text");
    languageTexts->add(
        11,
        [this](const QString &t) {
            if (!m_multiCaptionSet)
                bMultiDictionary->setText(t);
        },
        kMultiCaption, "bMultiDictionary.text");
    languageTexts->add(12, bMultiDictionary, "toolTip");
    quint32 number = 20;
    for (const PairCommand &c : kPairCommands)
        languageTexts->add(number++, this->*c.member, "text");
    languageTexts->add(30, acGotoWord, "text");
    languageTexts->add(31, acCopy, "text");
    languageTexts->add(32, acSelectAll, "text");
    languageTexts->add(
        40, [this](const QString &t) { static_cast<EmptyTextListView *>(gWords)->setEmptyText(t); }, kEmptyList,
        "gWords.emptyText");
    // Captions made at run time follow the language at once.
    connect(LanguageManager::instance(), &LanguageManager::languageChanged, this,
            [this](int index) { retranslateRunTimeCaptions(index >= 1 ? 1 : 0); });
}

void DictionaryWindow::retranslateRunTimeCaptions(int language) {
    if (!isPairCode(vTypeDict))
        return;
    bsiDicts->setText(GetDictionaryCaption(vTypeDict, language));
}

// ---------------------------------------------------------------------------------------------------------------
// Creation, showing, closing

void DictionaryWindow::FormCreate() {
    vIsInit = true;
    bMultiDictionary->setChecked(GlobalMultiDict);
    vTypeDict = GlobalDictType;
    switch (vTypeDict) {
    case EnglishVietnamese:
    case VietnameseEnglish:
    case PaliVietnamese:
    case VietnamesePali:
    case EnglishPali:
    case PaliEnglish:
        SwitchDictionary(vTypeDict, QString(), GetDictionaryCaption(vTypeDict, currentLanguage()));
        break;
    default:
        break; // no list until a pair command is used
    }
    updateActions();
}

void DictionaryWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void DictionaryWindow::FormShow() {
    QFont searchFont = edSearchWord->font();
    SetFontAntialiased(searchFont);
    edSearchWord->setFont(searchFont);
    QFont listFont = gWords->font();
    SetFontAntialiased(listFont);
    gWords->setFont(listFont);
    vIsInit = false;
    edSearchWord->setFocus();
}

void DictionaryWindow::closeEvent(QCloseEvent *event) {
    if (SettingsStore::WriteDictionaryState(vTypeDict, GlobalLastWord))
        GlobalDictType = vTypeDict;
    TimerDelta->stop();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// Pairs and the word list

QString DictionaryWindow::GetDictionaryCaption(int code, int language) {
    const QString button = multiDictionaryCaption(code, GlobalMultiDict, language);
    if (!button.isEmpty()) {
        bMultiDictionary->setText(button);
        m_multiCaptionSet = true;
    }
    return pairCaption(code, language);
}

void DictionaryWindow::StoreSearchText() {
    vSText.store(vTypeDict, edSearchWord->text());
}

void DictionaryWindow::SwitchDictionary(int code, const QString &text, const QString &caption) {
    StoreSearchText();
    vTypeDict = code;
    edSearchWord->setText(text); // a text set by the program starts no typing delay
    bsiDicts->setText(caption);
    LoadWordList();
}

void DictionaryWindow::pairCommand(int pair) {
    reported([this, pair] {
        m_stems.clear();
        SwitchDictionary(pair, vSText.forPairCommand(pair), GetDictionaryCaption(pair, currentLanguage()));
    });
}

void DictionaryWindow::LoadWordList() {
    const SearchParams p = searchParams(edSearchWord->text());
    m_entry.clear();
    m_loading = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_loading};
    DictionaryDatabase *dm = dictionaryDatabase();
    if (!m_stems.isEmpty()) {
        QList<WordListModel::Row> rows;
        for (const QString &w : std::as_const(m_stems))
            rows.append({w, vTypeDict});
        qryWords->setRows(rows);
    } else if (!dm) {
        qryWords->clear();
    } else {
        qryWords->openPair(dm->dbDictionary, dm->trDictionary, vTypeDict, p);
    }
    int row = qryWords->rowCount() > 0 ? 0 : -1;
    if (vIsInit && !GlobalLastWord.isEmpty()) {
        const int found = qryWords->findWord(GlobalLastWord);
        if (found >= 0)
            row = found;
    }
    if (row >= 0) {
        const QModelIndex index = qryWords->index(row);
        gWords->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        gWords->scrollTo(index, QAbstractItemView::PositionAtTop);
    } else {
        gWords->selectionModel()->clearCurrentIndex();
    }
    m_loading = false;
    readEntry();
    ShowWordContent();
}

void DictionaryWindow::readEntry() {
    m_entry.clear();
    DictionaryDatabase *dm = dictionaryDatabase();
    const QString word = currentWord();
    if (!dm || word.isEmpty())
        return;
    const QModelIndex index = gWords->currentIndex();
    const int pair = index.isValid() ? qryWords->row(index.row()).dictType : vTypeDict;
    m_entry = wordContent(dm->dbDictionary, dm->trDictionary, pair, word, GlobalMultiDict);
}

QString DictionaryWindow::currentWord() const {
    const QModelIndex index = gWords->currentIndex();
    return index.isValid() && index.row() < qryWords->rowCount() ? qryWords->row(index.row()).wordName : QString();
}

void DictionaryWindow::ShowWordContent() {
    FIsStartPage = true;
    try {
        GlobalLastWord = currentWord();
        ScriptureDatabase *nikaya = Modules::scriptureDatabase();
        EntryStyle style;
        style.background = nikaya ? nikaya->ColorToHTMLColor(nikaya->vBgColor) : QStringLiteral("#ffffff");
        style.text = SettingsStore::ColorToHTMLColor(0xFF000008, palette()); // the system window text colour
        style.fontFamily = GlobalFontName;
        style.pointSize = 12;
        style.rule = QStringLiteral("#b0b0b0");
        ebContentWord->setHostStyleSheet(entryStyleSheet(style));
        vHTMLString = SaveHTMLFormatted(m_entry, GlobalFontName);
        ebContentWord->loadHtml(vHTMLString.toUtf8());
    } catch (const std::exception &e) {
        qCWarning(lcUi) << "The dictionary entry could not be shown:" << e.what();
    }
    FIsStartPage = false;
    updateActions();
}

void DictionaryWindow::currentRowChanged() {
    if (vIsInit || m_loading)
        return;
    try {
        readEntry();
    } catch (const Fb::Error &e) {
        qCWarning(lcUi) << "The dictionary entry could not be read:" << e.message();
        m_entry.clear();
    }
    ShowWordContent();
}

void DictionaryWindow::SearchingText(const QString &AText) {
    const QString text = trimControls(AText);
    edSearchWord->setText(text);
    DictionaryDatabase *dm = dictionaryDatabase();
    LookupChoice choice;
    if (dm) {
        choice = chooseLookup(
            vTypeDict, text,
            [dm](int pair, const QString &spelled) {
                return checkWord(dm->dbDictionary, dm->trDictionary, pair, spelled);
            },
            [dm](int pair, const QString &form) {
                return inflectedWords(dm->dbDictionary, dm->trDictionary, pair, form);
            });
    }
    if (choice.pair != 0) {
        edSearchWord->setText(choice.text);
        m_stems.clear();
        const QString caption = GetDictionaryCaption(choice.pair, currentLanguage());
        // The pair being left keeps the word looked up as its remembered text; the inflected form's headwords are
        // listed in place of a prefix search.
        StoreSearchText();
        vTypeDict = 0;
        m_stems = choice.stems;
        SwitchDictionary(choice.pair, edSearchWord->text(), caption);
        return;
    }
    m_stems.clear();
    // The reader may have set the pair directly: the submenu names the pair listed.
    if (isPairCode(vTypeDict))
        bsiDicts->setText(GetDictionaryCaption(vTypeDict, currentLanguage()));
    LoadWordList();
}

void DictionaryWindow::bMultiDictionaryClick(bool pressed) {
    GlobalMultiDict = pressed;
    GetDictionaryCaption(vTypeDict, currentLanguage());
    reported([this] { readEntry(); });
    ShowWordContent();
}

// ---------------------------------------------------------------------------------------------------------------
// Keys, the typing delay, the entry view

bool DictionaryWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edSearchWord && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        edSearchWordKeyDown(key->key(), key->modifiers() & Qt::KeypadModifier);
    }
    return QMainWindow::eventFilter(watched, event); // the box handles every key as usual
}

void DictionaryWindow::edSearchWordKeyDown(int key, bool keypad) {
    switch (classifySearchKey(key, keypad)) {
    case SearchKey::TextKey:
        vDelta.keyPressed();
        if (!TimerDelta->isActive())
            TimerDelta->start();
        break;
    case SearchKey::Down:
        moveList(1);
        break;
    case SearchKey::Up:
        moveList(-1);
        break;
    case SearchKey::PageDown:
        moveList(kPageRows);
        break;
    case SearchKey::PageUp:
        moveList(-kPageRows);
        break;
    case SearchKey::Ignored:
        break;
    }
}

void DictionaryWindow::moveList(int delta) {
    const int current = gWords->currentIndex().isValid() ? gWords->currentIndex().row() : -1;
    if (current < 0)
        return;
    int target = current + delta;
    if (delta > 0) {
        qryWords->fetchUpTo(target); // rows past the page read so far come in on demand
        target = qMin(target, qryWords->rowCount() - 1);
    } else {
        target = qMax(target, 0);
    }
    if (target == current)
        return;
    const QModelIndex index = qryWords->index(target);
    gWords->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    gWords->scrollTo(index);
}

void DictionaryWindow::TimerDeltaTimer() {
    if (vDelta.tick())
        reported([this] { LoadWordList(); });
}

void DictionaryWindow::ebContentWordBeforeNavigate(const QUrl &url, bool *cancel) {
    if (FIsStartPage)
        return;
    // Only web links reach here (the view reports nothing else); they open in the desktop's browser.
    *cancel = true;
    if (openExternalUrl)
        openExternalUrl(url);
}

void DictionaryWindow::updateActions() {
    const bool selection = ebContentWord->hasSelection() && !ebContentWord->selectedText().trimmed().isEmpty();
    acCopy->setEnabled(selection);
    acGotoWord->setEnabled(selection);
}

void DictionaryWindow::reported(const std::function<void()> &step) {
    try {
        step();
    } catch (const Fb::Error &e) {
        Dialogs::plainMessage(e.message());
    }
}
