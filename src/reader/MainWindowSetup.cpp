// How the main window is put together: its commands (one table), notification icon, bars, panes, menus and the
// numbers of its designed texts in the language files. What the window does lives in MainWindow.cpp.
#include "MainWindow.h"

#include "CollectionTreePane.h"
#include "SuttaViewPane.h"
#include "TreeLayout.h"
#include "TreeQuery.h"
#include "Version.h"
#include "app/Modules.h"
#include "app/ScriptureDatabase.h"
#include "app/WidgetHelpers.h"
#include "htmlview/HtmlView.h"
#include "localization/Localization.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

using WidgetHelpers::themeIcon;

namespace {

// Values are bits, tested with & in createActions and combined with | where a row needs both; 0
// gives a plain, enabled, uncheckable action.
enum CommandFlag {
    Checkable = 1,
    Pending = 2, // a feature still to come: in place, disabled, so the bars do not move later
};

// One row per command of the window. The language base numbers are fixed once given: a language file refers
// to them (caption at base, hint at base + 1, category at base + 2), so a new command takes new numbers and
// old ones are never reused.
struct Command {
    // Pointer to the header's action field. createActions stores each new action through it, and
    // createLanguageController reads the action back through it, so the table and the public
    // fields stay one list.
    QAction *MainWindow::*member;
    // Becomes the action's object name, read as Latin-1. createLanguageController also uses it as
    // the prefix of the ".hint" and ".category" keys.
    const char *name;
    // Read as UTF-8. An empty caption also means the language file gets no caption number for the
    // row, as with acChangeLang and acPopupPC.
    const char *caption; // empty: a command without a caption of its own
    // Kept as the action's dynamic "category" property. An empty category, as acAbout has, gets no
    // base + 2 number.
    const char *category;
    const char *hint; // tool tip and status text; empty: the tool tip shows the caption
    // Passed with iconFallback to themeIcon; when it is null no lookup is made and the action
    // keeps an empty QIcon.
    const char *icon; // theme name, tried before the fallback; null: no glyph
    const char *iconFallback;
    // Parsed by QKeySequence::listFromString in PortableText form: "F2; Ctrl+Shift+F" gives two
    // sequences, and an empty string gives none.
    const char *shortcuts; // "; " between several, in portable text
    int flags;
    // Example: acCopy has base 1160, so its caption is 1160, its hint 1161 and its category 1162.
    // Rows step by ten.
    quint32 languageBase;
};

// Rows are created and registered in this order. Each row carries its own language base, so moving
// a row does not change its numbers.
const Command kCommands[] = {
    // System
    {&MainWindow::acExit, "acExit", "Thoát", "System", "", "application-exit", nullptr, "", 0, 1000},
    {&MainWindow::acOption, "acOption", "Tùy chọn  ", "System", "", "preferences-system", nullptr, "", 0, 1010},
    {&MainWindow::acUpdateInfo, "acUpdateInfo", "Thông tin cập nhật...", "System", "", "help-whatsnew", "globe", "", 0,
     1020},
    {&MainWindow::acHelp, "acHelp", "Hướng dẫn sử dụng", "System", "", "help-contents", nullptr, "", 0, 1030},
    {&MainWindow::acChangeLang, "acChangeLang", "", "System", "", nullptr, nullptr, "", 0, 1040},
    {&MainWindow::acAbout, "acAbout", "Giới thiệu ", "", "", "help-about", nullptr, "", 0, 1050},
    // Feature
    {&MainWindow::acDN, "acDN", "&DN", "Feature", "Trường Bộ Kinh", nullptr, nullptr, "Alt+D", 0, 1060},
    {&MainWindow::acMN, "acMN", "&MN", "Feature", "Trung Bộ Kinh", nullptr, nullptr, "Alt+M", 0, 1070},
    {&MainWindow::acAN, "acAN", "&AN", "Feature", "Tăng Chi Bộ Kinh", nullptr, nullptr, "Alt+A", 0, 1080},
    {&MainWindow::acSN, "acSN", "&SN", "Feature", "Tương Ưng Bộ Kinh", nullptr, nullptr, "Alt+S", 0, 1090},
    {&MainWindow::acKN, "acKN", "&KN", "Feature", "Tiểu Bộ Kinh", nullptr, nullptr, "Alt+K", 0, 1100},
    {&MainWindow::acSearchSutas, "acSearchSutas", "Tìm kiếm ", "Feature", "", "system-search", nullptr,
     "F2; Ctrl+Shift+F", 0, 1110},
    {&MainWindow::acDictionary, "acDictionary", "Từ điển  ", "Feature", "", "accessories-dictionary",
     "accessories-dictionary-symbolic", "", 0, 1120},
    {&MainWindow::acOrganization, "acOrganization", " Đánh dấu  ", "Feature", "", "bookmarks-organize", "bookmark-new",
     "", 0, 1130},
    {&MainWindow::acPhapCu, "acPhapCu", "Vui học  ", "Feature", "", "view-media-lyrics", "games-highscores", "", 0,
     1140},
    {&MainWindow::acPopupPC, "acPopupPC", "", "Feature", "", nullptr, nullptr, "", 0, 1150},
    // Content
    {&MainWindow::acCopy, "acCopy", "Sao chép", "Content", "Sao chép (copy) đoạn văn bản đang chọn", "edit-copy",
     nullptr, "Ctrl+C", 0, 1160},
    {&MainWindow::acFindDialog, "acFindDialog", "Tìm...", "Content", "Tìm từ, ngữ, đoạn văn trong bài kinh",
     "edit-find", nullptr, "Ctrl+F", 0, 1170},
    {&MainWindow::acSelectAll, "acSelectAll", "Chọn tất cả", "Content", "Chọn tất cả văn bản", "edit-select-all",
     nullptr, "Ctrl+A", 0, 1180},
    {&MainWindow::acZoomIn, "acZoomIn", "Phóng to", "Content", "Hiển thị với phông chữ lớn hơn", "zoom-in", nullptr, "",
     0, 1190},
    {&MainWindow::acZoomOut, "acZoomOut", "Thu nhỏ", "Content", "Hiển thị với phông chữ nhỏ hơn", "zoom-out", nullptr,
     "", 0, 1200},
    {&MainWindow::acOptionFormat, "acOptionFormat", "Tùy chọn ...", "Content", "", "preferences-system", nullptr, "", 0,
     1210},
    {&MainWindow::acPrint, "acPrint", "In...", "Content", "In văn bản đang hiển thị", "document-print", nullptr, "", 0,
     1220},
    {&MainWindow::acPrintPreview, "acPrintPreview", "Xem trước khi in", "Content", "Xem văn bản trước khi in",
     "document-print-preview", nullptr, "", 0, 1230},
    {&MainWindow::acSave, "acSave", "Lưu...", "Content", "Lưu thành tập tin...", "document-save-as", nullptr, "", 0,
     1240},
    {&MainWindow::acMarginWidth0, "acMarginWidth0", "0", "Content", "Độ rộng lề", nullptr, nullptr, "", 0, 1250},
    {&MainWindow::acMarginWidth1, "acMarginWidth1", "1", "Content", "", nullptr, nullptr, "", 0, 1260},
    {&MainWindow::acMarginWidth2, "acMarginWidth2", "2", "Content", "", nullptr, nullptr, "", 0, 1270},
    {&MainWindow::acMarginWidth3, "acMarginWidth3", "3", "Content", "", nullptr, nullptr, "", 0, 1280},
    {&MainWindow::acOtherTranslate, "acOtherTranslate", "Bản dịch khác...", "Content", "", "document-multiple", nullptr,
     "", 0, 1290},
    {&MainWindow::acFocusHighlight, "acFocusHighlight", "Đánh dấu đoạn kinh quan trọng", "Content", "",
     "draw-highlight", nullptr, "", 0, 1300},
    {&MainWindow::acGetWord, "acGetWord", "Xem từ điển...\tCtrl+Nhấp đúp", "Content", "", "accessories-dictionary",
     "accessories-dictionary-symbolic", "", 0, 1310},
    // TreeSutas
    {&MainWindow::acExpandTree, "acExpandTree", "Mở rộng", "TreeSutas", "", "expand-all", nullptr, "", 0, 1320},
    {&MainWindow::acCollapseTree, "acCollapseTree", "Thu gọn", "TreeSutas", "", "collapse-all", nullptr, "", 0, 1330},
    {&MainWindow::acShowIndexSutas, "acShowIndexSutas", "Hiển thị STT", "TreeSutas", "", nullptr, nullptr, "",
     Checkable, 1340},
    {&MainWindow::acFavSutta, "acFavSutta", "Bài kinh cần quan tâm", "TreeSutas", "", "favorite", nullptr, "", 0, 1350},
    {&MainWindow::acNamePAL, "acNamePAL", "Pāli", "TreeSutas", "", nullptr, nullptr, "", Checkable, 1360},
    {&MainWindow::acNameENG, "acNameENG", "Anh", "TreeSutas", "", nullptr, nullptr, "", Checkable, 1370},
    {&MainWindow::acNameVIE, "acNameVIE", "Việt", "TreeSutas", "", nullptr, nullptr, "", Checkable, 1380},
    // Reading history
    {&MainWindow::acBack, "acBack", "Quay lại", "Content", "Quay lại bài kinh đã đọc trước đó", "go-previous", nullptr,
     "Alt+Left", 0, 1390},
    {&MainWindow::acForward, "acForward", "Đi tới", "Content", "Đi tới bài kinh đã đọc sau đó", "go-next", nullptr,
     "Alt+Right", 0, 1400},
};

// Used both as the icon's first tool tip and as the default text of language number 2.
const QString kTrayHint = QStringLiteral("Vethmora Study");

} // namespace

// The order of the steps matters. The actions come first, because the tray, bars, menus and panes
// all take the ac… pointers. The menus must exist before createPanes hands ppTreeSutas and
// ppContent to the panes. The splitter must exist because the panes are made as its children. The
// language controller needs the widgets the panes expose.
MainWindow::MainWindow(ReadingSession &session, QWidget *parent) : QMainWindow(parent), m_session(session) {
    // Registers the resource set so that the ":/icons/…" paths below resolve. It has to run before
    // setWindowIcon.
    Q_INIT_RESOURCE(icons); // the resources live in a static library
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vethmora " VETHMORA_VERSION));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vethmora.svg")));
    setMinimumSize(800, 600);
    resize(1006, 730);
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    setContextMenuPolicy(Qt::NoContextMenu); // the bars are fixed: no menu to hide them

    // The pane's opener forwards through this member when it is called, so a replacement set after
    // construction still reaches links clicked in the page.
    openExternalUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    // createTray uses windowIcon(), so the icon must already be set above.
    createActions();
    createTray();
    createMenuBar();
    createMenus();

    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setHandleWidth(1);
    splMain->setChildrenCollapsible(false);
    createPanes();
    splMain->addWidget(m_treePane);
    splMain->addWidget(m_suttaPane);
    // The tree gets stretch 0, so when the window is resized the extra width goes to the sutta
    // pane and the tree keeps its width.
    splMain->setStretchFactor(0, 0);
    splMain->setStretchFactor(1, 1);
    splMain->setSizes({Reader::storedTreePaneWidth(), 686});
    // The pane keeps the width the reader drags it to, from one start to the next.
    auto *keepTreeWidth = new QTimer(this);
    // Debounce: each splitterMoved restarts the single-shot timer. A drag therefore stores the
    // width once, 500 ms after the last move, instead of on every pixel.
    keepTreeWidth->setSingleShot(true);
    keepTreeWidth->setInterval(500);
    connect(keepTreeWidth, &QTimer::timeout, this, [this] { Reader::storeTreePaneWidth(splMain->sizes().value(0)); });
    connect(splMain, &QSplitter::splitterMoved, keepTreeWidth, qOverload<>(&QTimer::start));
    // The splitter becomes the window's central widget, and the tree and sutta panes fill it.
    setCentralWidget(splMain);
    createLanguageController();
    // Every control on the bars can be reached with Tab and shows when it has the focus.
    WidgetHelpers::reachByTab(barMenu);
    WidgetHelpers::reachByTab(barContent);
    setStyleSheet(WidgetHelpers::focusMarkStyle());

    // The program's state-dependent command states are refreshed here and on a short idle timer.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(250);
    connect(m_idleTimer, &QTimer::timeout, this, &MainWindow::updateActions);
    m_idleTimer->start();

    // Runs last, because it wires the panes' signals, installs the view's shortcut filter and
    // starts the tree. All of these need the panes and actions made above.
    FormCreate();
}

// Actions, menus, timers, panes and the tray icon all have this window as a Qt parent (directly or
// through the splitter), so the default destructor leaves their deletion to Qt.
MainWindow::~MainWindow() = default;

void MainWindow::createActions() {
    for (const Command &c : kCommands) {
        QIcon icon;
        if (c.icon)
            icon = themeIcon(c.icon, c.iconFallback);
        // Parented to the window, which owns and deletes it.
        auto *a = new QAction(icon, QString::fromUtf8(c.caption), this);
        a->setObjectName(QString::fromLatin1(c.name));
        // Read back in createLanguageController, where a language file may replace it.
        a->setProperty("category", QString::fromLatin1(c.category));
        const QString hint = QString::fromUtf8(c.hint);
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        // An empty shortcut string gives an empty list, which leaves the action with no shortcut.
        a->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(c.shortcuts), QKeySequence::PortableText));
        a->setCheckable(c.flags & Checkable);
        a->setEnabled(!(c.flags & Pending));
        // acBack and acForward, for example, sit only in a context menu. Adding every action to
        // the window keeps its shortcut live even when none of its menus or bars is shown.
        addAction(a); // shortcuts work anywhere in the window
        // Must happen before the connects below and before createTray and the other builders read
        // the fields.
        this->*c.member = a;
    }

    // The tool windows' commands are wired by the launcher (ToolWindows); the tree's and the page's own by their
    // panes.
    connect(acExit, &QAction::triggered, this, &MainWindow::acExitExecute);
    connect(acFavSutta, &QAction::triggered, this, &MainWindow::acFavSuttaExecute);
    connect(acChangeLang, &QAction::triggered, this, &MainWindow::acChangeLangExecute);
    connect(acHelp, &QAction::triggered, this, &MainWindow::acHelpExecute);
    connect(acUpdateInfo, &QAction::triggered, this, &MainWindow::acUpdateInfoExecute);
    connect(acBack, &QAction::triggered, this, [this] { m_session.goBack(); });
    connect(acForward, &QAction::triggered, this, [this] { m_session.goForward(); });
}

// The menu is made even when there is no notification area, so ppMainTray is never null after
// this.
void MainWindow::createTray() {
    ppMainTray = new QMenu(this);
    ppMainTray->setObjectName(QStringLiteral("ppMainTray"));
    ppMainTray->addAction(acOption);
    ppMainTray->addSeparator();
    ppMainTray->addAction(acAbout);
    ppMainTray->addAction(acHelp);
    ppMainTray->addAction(acUpdateInfo);
    ppMainTray->addSeparator();
    ppMainTray->addAction(acExit);
    // tiMainTray then stays null. The language setter for number 2 checks for that.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return; // no notification area: the program runs without the icon
    tiMainTray = new QSystemTrayIcon(windowIcon(), this);
    tiMainTray->setObjectName(QStringLiteral("tiMainTray"));
    tiMainTray->setToolTip(kTrayHint);
    tiMainTray->setContextMenu(ppMainTray);
    // tiMainTrayClick reacts only to a Trigger activation. The context menu covers the other
    // clicks.
    connect(tiMainTray, &QSystemTrayIcon::activated, this, &MainWindow::tiMainTrayClick);
    tiMainTray->show();
}

// The bar can be neither moved, floated nor hidden. Its toggle action is hidden, and the window's
// own context menu is off.
void MainWindow::createMenuBar() {
    barMenu = new QToolBar(this);
    barMenu->setObjectName(QStringLiteral("barMenu"));
    barMenu->setMovable(false);
    barMenu->setFloatable(false);
    barMenu->toggleViewAction()->setVisible(false);
    barMenu->setIconSize(QSize(24, 24));
    barMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barMenu->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    barMenu->setMinimumHeight(33);
    // Left-to-right order of the large buttons.
    for (QAction *a : {acOrganization, acDictionary, acSearchSutas, acPhapCu, acOption, acHelp})
        barMenu->addAction(a);
    // Only the help button drops its caption. If the bar made something other than a tool button
    // for it, the style is left as it is.
    if (auto *help = qobject_cast<QToolButton *>(barMenu->widgetForAction(acHelp)))
        help->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The spacer pushes the system menu button, added next, to the right end of the bar.
    barMenu->addWidget(WidgetHelpers::expandingSpacer(barMenu));

    // Vietnamese start titles. Language numbers 10, 11 and 12 replace them.
    mnuSystem = new QMenu(QStringLiteral("Hệ thống"), this);
    mnuSystem->setObjectName(QStringLiteral("mnuSystem"));
    mnuInterface = mnuSystem->addMenu(QStringLiteral("Giao diện"));
    mnuInterface->setObjectName(QStringLiteral("mnuInterface"));
    // The combo lives inside the menu through a QWidgetAction. Its signals are connected later, in
    // FillSkinList, after it has been filled.
    bcbInterface = new QComboBox(mnuInterface);
    bcbInterface->setObjectName(QStringLiteral("bcbInterface"));
    bcbInterface->setFixedWidth(120);
    bcbInterface->setMaxVisibleItems(28);
    auto *interfaceItem = new QWidgetAction(mnuInterface);
    interfaceItem->setDefaultWidget(bcbInterface);
    mnuInterface->addAction(interfaceItem);

    mnuLanguage = mnuSystem->addMenu(QStringLiteral("Ngôn ngữ"));
    mnuLanguage->setObjectName(QStringLiteral("mnuLanguage"));
    bcbLanguage = new QComboBox(mnuLanguage);
    bcbLanguage->setObjectName(QStringLiteral("bcbLanguage"));
    bcbLanguage->setFixedWidth(150);
    auto *languageItem = new QWidgetAction(mnuLanguage);
    languageItem->setDefaultWidget(bcbLanguage);
    mnuLanguage->addAction(languageItem);

    mnuSystem->addAction(acOption);
    mnuSystem->addSeparator();
    mnuSystem->addAction(acHelp);
    mnuSystem->addAction(acUpdateInfo);
    mnuSystem->addSeparator();
    mnuSystem->addAction(acAbout);

    // createLanguageController finds this button by the object name "bSystem". If the name
    // changes, the lookup returns null and the button's caption no longer follows the language.
    auto *system = new QToolButton(barMenu);
    system->setObjectName(QStringLiteral("bSystem"));
    system->setText(mnuSystem->title());
    system->setMenu(mnuSystem);
    // InstantPopup opens the menu on any click, since the button has no command of its own.
    system->setPopupMode(QToolButton::InstantPopup);
    system->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Room for the menu arrow, which the skins' button padding would otherwise put over the caption.
    system->setStyleSheet(QStringLiteral("QToolButton { padding-right: 12px; }"));
    barMenu->addWidget(system);
    addToolBar(Qt::TopToolBarArea, barMenu);
}

// The Commands structs hand the window's actions and menus to the panes. The panes wire them to
// their own behaviour, as the comment in createActions says.
void MainWindow::createPanes() {
    CollectionTreePane::Commands tree;
    QAction *const collections[5] = {acDN, acMN, acAN, acSN, acKN};
    // The order is DN, MN, AN, SN, KN. It matches the pane's collection buttons 1 to 5 read below.
    std::copy(collections, collections + 5, tree.collections);
    tree.names[Reader::NamePali] = acNamePAL;
    tree.names[Reader::NameVie] = acNameVIE;
    tree.names[Reader::NameEng] = acNameENG;
    tree.showNumbers = acShowIndexSutas;
    tree.expand = acExpandTree;
    tree.collapse = acCollapseTree;
    tree.versePopup = acPopupPC;
    tree.contextMenu = ppTreeSutas;
    // The scripture database pointer is dereferenced without a check, so the database must be open
    // before the window is made.
    m_treePane = new CollectionTreePane(tree, m_session, *Modules::scriptureDatabase(), splMain);
    // These header fields only alias widgets owned by the panes. The window does not create them.
    edFilterSutta = m_treePane->edFilterSutta;
    suttaTree = m_treePane->suttaTree;
    QToolButton **buttons[5] = {&btnDN, &btnMN, &btnAN, &btnSN, &btnKN};
    // Fills btnDN to btnKN through pointers to the fields, with button number i + 1.
    for (int i = 0; i < 5; ++i)
        *buttons[i] = m_treePane->collectionButton(i + 1);

    // The margin menu belongs to the window, as the other menus do (the pane's style stays off it).
    ppMarginWidth = new QMenu(this);
    ppMarginWidth->setObjectName(QStringLiteral("ppMarginWidth"));
    ppMarginWidth->addActions({acMarginWidth0, acMarginWidth1, acMarginWidth2, acMarginWidth3});

    SuttaViewPane::Commands commands;
    commands.find = acFindDialog;
    commands.copy = acCopy;
    commands.selectAll = acSelectAll;
    commands.print = acPrint;
    commands.printPreview = acPrintPreview;
    commands.save = acSave;
    commands.zoomIn = acZoomIn;
    commands.zoomOut = acZoomOut;
    commands.focusHighlight = acFocusHighlight;
    commands.otherTranslate = acOtherTranslate;
    // The same four margin actions also appear in the content menu's submenu. The action is
    // shared, so its checked state stays the same in both places.
    commands.marginWidth = ppMarginWidth;
    commands.marginWidths[0] = acMarginWidth0;
    commands.marginWidths[1] = acMarginWidth1;
    commands.marginWidths[2] = acMarginWidth2;
    commands.marginWidths[3] = acMarginWidth3;
    commands.contextMenu = ppContent;
    m_suttaPane = new SuttaViewPane(commands, m_session, *Modules::scriptureDatabase(), splMain);
    barContent = m_suttaPane->barContent;
    btnMarginWidth = m_suttaPane->btnMarginWidth;
    btnFocusHighlight = m_suttaPane->btnFocusHighlight;
    btnOtherTranslate = m_suttaPane->btnOtherTranslate;
    btnPali = m_suttaPane->btnPali;
    btnViet = m_suttaPane->btnViet;
    btnEng = m_suttaPane->btnEng;
    btnParallel = m_suttaPane->btnParallel;
    suttaView = m_suttaPane->suttaView;
    // Checks the window's opener when called, so that an empty std::function is never invoked.
    m_suttaPane->openExternalUrl = [this](const QUrl &url) {
        if (openExternalUrl)
            openExternalUrl(url);
    };
    // SetContentLanguage ignores clicks until the first show has finished.
    connect(m_suttaPane, &SuttaViewPane::languageClicked, this, [this](int id) { SetContentLanguage(id); });
    // Copy and highlight follow a new selection at once, without waiting for the idle timer.
    connect(suttaView, &HtmlView::selectionChanged, this, &MainWindow::updateActions);
}

// One action may sit in several menus (acFavSutta is in both the tree menu and the content menu).
// The object names mnuNameLanguage and mnuMarginWidth are looked up by createLanguageController
// for numbers 13 and 14.
void MainWindow::createMenus() {
    ppTreeSutas = new QMenu(this);
    ppTreeSutas->setObjectName(QStringLiteral("ppTreeSutas"));
    ppTreeSutas->addAction(acShowIndexSutas);
    QMenu *names = ppTreeSutas->addMenu(QStringLiteral("Hiển thị tên bài kinh theo tiếng"));
    names->setObjectName(QStringLiteral("mnuNameLanguage"));
    names->addActions({acNamePAL, acNameENG, acNameVIE});
    ppTreeSutas->addSeparator();
    ppTreeSutas->addActions({acExpandTree, acCollapseTree});
    ppTreeSutas->addSeparator();
    ppTreeSutas->addActions({acFavSutta, acOtherTranslate});

    ppContent = new QMenu(this);
    ppContent->setObjectName(QStringLiteral("ppContent"));
    ppContent->addActions({acBack, acForward});
    ppContent->addSeparator();
    ppContent->addAction(acFindDialog);
    ppContent->addSeparator();
    ppContent->addActions({acCopy, acSelectAll});
    ppContent->addSeparator();
    ppContent->addActions({acPrint, acPrintPreview, acSave});
    ppContent->addSeparator();
    ppContent->addActions({acZoomIn, acZoomOut});
    // Icon from the theme only, with no fallback glyph.
    QMenu *margin = ppContent->addMenu(themeIcon("format-indent-more"), QStringLiteral("Độ rộng lề"));
    margin->setObjectName(QStringLiteral("mnuMarginWidth"));
    margin->addActions({acMarginWidth0, acMarginWidth1, acMarginWidth2, acMarginWidth3});
    ppContent->addSeparator();
    ppContent->addAction(acOptionFormat);
    ppContent->addSeparator();
    ppContent->addActions({acFocusHighlight, acFavSutta, acGetWord});
}

// Designed texts and their numbers in the language files. The numbers are fixed once given: a language file
// refers to them, so new texts take new numbers and old ones are never reused.
void MainWindow::createLanguageController() {
    languageTexts = new LanguageController(this);

    languageTexts->add(1, this, "windowTitle");
    // The setter checks for the icon, because there is none where the desktop has no notification
    // area. kTrayHint is the default text.
    languageTexts->add(
        2,
        [this](const QString &t) {
            if (tiMainTray)
                tiMainTray->setToolTip(t);
        },
        kTrayHint, "tiMainTray.toolTip");

    // The system menu's title is also the caption of the bar button that opens it.
    auto *systemButton = findChild<QToolButton *>(QStringLiteral("bSystem"));
    // One number sets both the menu's title and the bar button's caption. The button may be null
    // if the lookup by name fails.
    languageTexts->add(
        10,
        [this, systemButton](const QString &t) {
            mnuSystem->setTitle(t);
            if (systemButton)
                systemButton->setText(t);
        },
        mnuSystem->title(), "mnuSystem.title");
    languageTexts->add(11, mnuInterface, "title");
    languageTexts->add(12, mnuLanguage, "title");
    languageTexts->add(13, findChild<QMenu *>(QStringLiteral("mnuNameLanguage")), "title");
    languageTexts->add(14, findChild<QMenu *>(QStringLiteral("mnuMarginWidth")), "title");

    // Numbers 20 to 24 are the tool tips of collection buttons 1 to 5.
    for (int i = 0; i < 5; ++i)
        languageTexts->add(20 + quint32(i), m_treePane->collectionButton(i + 1), "toolTip");
    // The content row's buttons show their commands' texts.
    // Hint and caption numbers of the content buttons; the fourth came later and took free numbers.
    const QToolButton *languageButtons[SuttaViewPane::kLanguageButtons] = {btnPali, btnViet, btnEng, btnParallel};
    // Per button: Pali 25 and 28, Vietnamese 26 and 29, English 27 and 30, parallel 35 and 36. The
    // texts go on the pane's language action, while the key uses the button's object name.
    const quint32 hintNumbers[] = {25, 26, 27, 35}, captionNumbers[] = {28, 29, 30, 36};
    for (int i = 0; i < SuttaViewPane::kLanguageButtons; ++i) {
        const QString name = languageButtons[i]->objectName();
        languageTexts->add(hintNumbers[i], m_suttaPane->languageAction(i), "toolTip",
                           name + QStringLiteral(".toolTip"));
        languageTexts->add(captionNumbers[i], m_suttaPane->languageAction(i), "text", name + QStringLiteral(".text"));
    }
    // Number 31 gives the margin command both its tool tip and its caption.
    QAction *margin = m_suttaPane->marginAction();
    languageTexts->add(
        31,
        [margin](const QString &t) {
            margin->setToolTip(t);
            margin->setText(t);
        },
        margin->toolTip(), "btnMarginWidth.toolTip");
    // Set on the command's icon text, under the key of the content bar button that shows it.
    languageTexts->add(32, acFocusHighlight, "iconText", QStringLiteral("btnFocusHighlight.text"));
    // Header and footer are set together, so each setter reads the other's current value to leave
    // it unchanged.
    languageTexts->add(
        33, [this](const QString &t) { suttaView->setPrintHeaderFooter(t, suttaView->printFooter()); },
        suttaView->printHeader(), "ebContent.printHeader");
    languageTexts->add(
        34, [this](const QString &t) { suttaView->setPrintHeaderFooter(suttaView->printHeader(), t); },
        suttaView->printFooter(), "ebContent.printFooter");

    // Each command registers up to three numbers. acExit (base 1000) registers its caption "Thoát"
    // as 1000. It has no hint, so 1001 is skipped, and its category "System" is 1002. acAbout
    // registers only 1050, and acChangeLang only 1042.
    for (const Command &c : kCommands) {
        QAction *a = this->*c.member;
        const QString name = a->objectName();
        // Reads the caption the table gave in createActions, because no language text has been
        // applied yet at construction.
        if (!a->text().isEmpty())
            languageTexts->add(c.languageBase, a, "text");
        // A command's hint is its tool tip and its status text; without one the tool tip shows the caption.
        if (!a->statusTip().isEmpty())
            languageTexts->add(
                c.languageBase + 1,
                [a](const QString &t) {
                    a->setToolTip(t);
                    a->setStatusTip(t);
                },
                a->statusTip(), name + QStringLiteral(".hint"));
        // The property set from the table in createActions.
        const QString category = a->property("category").toString();
        if (!category.isEmpty())
            languageTexts->add(
                c.languageBase + 2, [a](const QString &t) { a->setProperty("category", t); }, category,
                name + QStringLiteral(".category"));
    }
}
