#include "Main.h"

#include "CollectionTreeModel.h"
#include "LinkPolicy.h"
#include "PageBuilder.h"
#include "TreeQuery.h"
#include "TreeSutasDelegate.h"
#include "app/DMInterface.h"
#include "app/Dialogs.h"
#include "app/GlobalUnit.h"
#include "app/InterfaceLanguage.h"
#include "app/Logging.h"
#include "app/Modules.h"
#include "app/SettingsStore.h"
#include "app/dmNikaya.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "localization/Localization.h"
#include "registry/Registry.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidgetAction>

using Reader::CollectionTreeModel;

namespace {

const QString kQuitTitleVie = QStringLiteral("Thông báo");
const QString kQuitTitleEng = QStringLiteral("Information");
const QString kQuitTextVie = QStringLiteral("Đồng ý thoát khỏi Vethmora?");
const QString kQuitTextEng = QStringLiteral("Are you sure you wish to quit Vethmora?");
const QString kHideNumbersVie = QStringLiteral("Ẩn thứ tự bài kinh");
const QString kHideNumbersEng = QStringLiteral("Hide number of sutta");
const QString kShowNumbersVie = QStringLiteral("Hiện thứ tự bài kinh");
const QString kShowNumbersEng = QStringLiteral("Show number of sutta");
const QString kTrayHint = QStringLiteral("Vethmora Study");

// The five collections: caption, shortcut letter, Vietnamese and Pali names (the button hint joins them).
struct Collection {
    const char *name;
    const char *caption;
    Qt::Key key;
    const char *vie;
    const char *pali;
};
const Collection kCollections[5] = {
    {"DN", "&DN", Qt::Key_D, "Trường Bộ Kinh", "(Dìgha Nikàya)"},
    {"MN", "&MN", Qt::Key_M, "Trung Bộ Kinh", "(Majjhima Nikàya)"},
    {"AN", "&AN", Qt::Key_A, "Tăng Chi Bộ Kinh", "(Anguttara Nikàya)"},
    {"SN", "&SN", Qt::Key_S, "Tương Ưng Bộ Kinh", "(Samyutta Nikàya)"},
    {"KN", "&KN", Qt::Key_K, "Tiểu Bộ Kinh", "(Khuddaka Nikàya)"},
};

TfrmNikayaDM *dm() {
    return Modules::nikayaDM();
}
bool databaseReady() {
    return dm() && dm()->vIsOKNikaya;
}

int nameColumn(int aLang) {
    switch (aLang) {
    case Reader::NamePali:
        return CollectionTreeModel::ColNamePal;
    case Reader::NameVie:
        return CollectionTreeModel::ColNameVie;
    case Reader::NameEng:
        return CollectionTreeModel::ColNameEng;
    default:
        return -1;
    }
}

QIcon themeIcon(const char *name, const char *fallback = nullptr) {
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    if (icon.isNull() && fallback)
        icon = QIcon::fromTheme(QString::fromLatin1(fallback));
    return icon;
}

QWidget *gap(int width) {
    auto *w = new QWidget;
    w->setFixedWidth(width);
    return w;
}

// The browser claims copy and select-all for itself; inside the sutta view the window's commands
// get them, as they would in any other part of the window.
class ViewShortcutFilter : public QObject {
public:
    ViewShortcutFilter(QWidget *view, QObject *parent) : QObject(parent), m_view(view) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() ||
            !m_view->isAncestorOf(static_cast<QWidget *>(watched)))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::SelectAll))
            return false;
        key->ignore();
        return true;
    }

private:
    QWidget *m_view;
};

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent) {
    Q_INIT_RESOURCE(icons); // the resources live in a static library
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vethmora 2.2"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vethmora.svg")));
    setMinimumSize(800, 600);
    resize(1006, 730);
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    setContextMenuPolicy(Qt::NoContextMenu); // the bars are fixed: no menu to hide them

    openExternalUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    m_treeModel = new CollectionTreeModel(this);
    m_treeModel->setMarkerIcons(QIcon(QStringLiteral(":/icons/marker-favourite.svg")),
                                QIcon(QStringLiteral(":/icons/marker-translation.svg")),
                                QIcon(QStringLiteral(":/icons/marker-favourite-translation.svg")));

    createActions();
    createTray();
    createMenuBar();

    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setHandleWidth(1);
    splMain->setChildrenCollapsible(false);
    auto *left = new QWidget(splMain);
    left->setObjectName(QStringLiteral("pnlLeft"));
    auto *right = new QWidget(splMain);
    right->setObjectName(QStringLiteral("pnlRight"));
    createLeftPane(left);
    createRightPane(right);
    splMain->addWidget(left);
    splMain->addWidget(right);
    splMain->setStretchFactor(0, 0);
    splMain->setStretchFactor(1, 1);
    splMain->setSizes({320, 686});
    setCentralWidget(splMain);
    createMenus();
    createLanguageController();

    // The program's state-dependent command states are refreshed here and on a short idle timer.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(250);
    connect(m_idleTimer, &QTimer::timeout, this, &TfrmMain::updateActions);
    m_idleTimer->start();

    FormCreate();
}

TfrmMain::~TfrmMain() = default;

// ---------------------------------------------------------------------------------------------
// Commands

void TfrmMain::createActions() {
    auto make = [this](QAction *&a, const char *name, const QString &caption, const char *category,
                       const QString &hint = QString(), const QIcon &icon = QIcon()) {
        a = new QAction(icon, caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("category", QString::fromLatin1(category));
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        addAction(a); // shortcuts work anywhere in the window
    };

    // System
    make(acExit, "acExit", QStringLiteral("Thoát"), "System", {}, themeIcon("application-exit"));
    make(acOption, "acOption", QStringLiteral("Tùy chọn  "), "System", {}, themeIcon("preferences-system"));
    make(acUpdateInfo, "acUpdateInfo", QStringLiteral("Thông tin cập nhật..."), "System", {},
         themeIcon("help-whatsnew", "globe"));
    make(acHelp, "acHelp", QStringLiteral("Hướng dẫn sử dụng"), "System", {}, themeIcon("help-contents"));
    make(acChangeLang, "acChangeLang", QString(), "System");
    make(acAbout, "acAbout", QStringLiteral("Giới thiệu "), "", {}, themeIcon("help-about"));

    // Feature
    QAction **collections[5] = {&acDN, &acMN, &acAN, &acSN, &acKN};
    for (int i = 0; i < 5; ++i) {
        const Collection &c = kCollections[i];
        const QByteArray name = QByteArray("ac") + c.name;
        make(*collections[i], name.constData(), QString::fromUtf8(c.caption), "Feature", QString::fromUtf8(c.vie));
        (*collections[i])->setShortcut(QKeySequence(Qt::ALT | c.key));
        connect(*collections[i], &QAction::triggered, this, [this, i] { selectCollection(i + 1); });
    }
    make(acSearchSutas, "acSearchSutas", QStringLiteral("Tìm kiếm "), "Feature", {}, themeIcon("system-search"));
    acSearchSutas->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)});
    make(acDictionary, "acDictionary", QStringLiteral("Từ điển  "), "Feature", {},
         themeIcon("accessories-dictionary", "accessories-dictionary-symbolic"));
    make(acOrganization, "acOrganization", QStringLiteral(" Đánh dấu  "), "Feature", {},
         themeIcon("bookmarks-organize", "bookmark-new"));
    make(acPhapCu, "acPhapCu", QStringLiteral("Vui học  "), "Feature", {},
         themeIcon("view-media-lyrics", "games-highscores"));
    make(acPopupPC, "acPopupPC", QString(), "Feature");

    // Content
    make(acFindDialog, "acFindDialog", QStringLiteral("Tìm..."), "Content",
         QStringLiteral("Tìm từ, ngữ, đoạn văn trong bài kinh"), themeIcon("edit-find"));
    acFindDialog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    make(acCopy, "acCopy", QStringLiteral("Sao chép"), "Content",
         QStringLiteral("Sao chép (copy) đoạn văn bản đang chọn"), themeIcon("edit-copy"));
    acCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    make(acSelectAll, "acSelectAll", QStringLiteral("Chọn tất cả"), "Content", QStringLiteral("Chọn tất cả văn bản"),
         themeIcon("edit-select-all"));
    acSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    make(acPrint, "acPrint", QStringLiteral("In..."), "Content", QStringLiteral("In văn bản đang hiển thị"),
         themeIcon("document-print"));
    make(acPrintPreview, "acPrintPreview", QStringLiteral("Xem trước khi in"), "Content",
         QStringLiteral("Xem văn bản trước khi in"), themeIcon("document-print-preview"));
    make(acSave, "acSave", QStringLiteral("Lưu..."), "Content", QStringLiteral("Lưu thành tập tin..."),
         themeIcon("document-save-as"));
    make(acZoomIn, "acZoomIn", QStringLiteral("Phóng to"), "Content", QStringLiteral("Hiển thị với phông chữ lớn hơn"),
         themeIcon("zoom-in"));
    make(acZoomOut, "acZoomOut", QStringLiteral("Thu nhỏ"), "Content", QStringLiteral("Hiển thị với phông chữ nhỏ hơn"),
         themeIcon("zoom-out"));
    make(acMarginWidth0, "acMarginWidth0", QStringLiteral("0"), "Content", QStringLiteral("Độ rộng lề"));
    make(acMarginWidth1, "acMarginWidth1", QStringLiteral("1"), "Content");
    make(acMarginWidth2, "acMarginWidth2", QStringLiteral("2"), "Content");
    make(acMarginWidth3, "acMarginWidth3", QStringLiteral("3"), "Content");
    make(acOptionFormat, "acOptionFormat", QStringLiteral("Tùy chọn ..."), "Content", {},
         themeIcon("preferences-system"));
    make(acOtherTranslate, "acOtherTranslate", QStringLiteral("Bản dịch khác..."), "Content", {},
         themeIcon("document-multiple"));
    make(acFocusHighlight, "acFocusHighlight", QStringLiteral("Đánh dấu đoạn kinh quan trọng"), "Content", {},
         themeIcon("draw-highlight"));
    make(acGetWord, "acGetWord", QStringLiteral("Xem từ điển..."), "Content", {},
         themeIcon("accessories-dictionary", "accessories-dictionary-symbolic"));

    // TreeSutas
    make(acExpandTree, "acExpandTree", QStringLiteral("Mở rộng"), "TreeSutas", {}, themeIcon("expand-all"));
    make(acCollapseTree, "acCollapseTree", QStringLiteral("Thu gọn"), "TreeSutas", {}, themeIcon("collapse-all"));
    make(acShowIndexSutas, "acShowIndexSutas", QStringLiteral("Hiển thị STT"), "TreeSutas");
    acShowIndexSutas->setCheckable(true);
    make(acFavSutta, "acFavSutta", QStringLiteral("Bài kinh cần quan tâm"), "TreeSutas", {}, themeIcon("favorite"));
    make(acNamePAL, "acNamePAL", QStringLiteral("Pāli"), "TreeSutas");
    make(acNameENG, "acNameENG", QStringLiteral("Anh"), "TreeSutas");
    make(acNameVIE, "acNameVIE", QStringLiteral("Việt"), "TreeSutas");
    for (QAction *a : {acNamePAL, acNameENG, acNameVIE})
        a->setCheckable(true);

    // The commands of features still to come are in place, disabled, so the bars do not move later.
    for (QAction *a : {acOption, acUpdateInfo, acHelp, acAbout, acOrganization, acDictionary, acSearchSutas, acPhapCu,
                       acPopupPC, acOptionFormat, acFocusHighlight, acGetWord, acFavSutta, acOtherTranslate})
        a->setEnabled(false);

    connect(acExit, &QAction::triggered, this, &TfrmMain::acExitExecute);
    connect(acChangeLang, &QAction::triggered, this, &TfrmMain::acChangeLangExecute);
    connect(acFindDialog, &QAction::triggered, this, [this] { ebContent->showFindDialog(); });
    connect(acCopy, &QAction::triggered, this, [this] { ebContent->copy(); });
    connect(acSelectAll, &QAction::triggered, this, [this] { ebContent->selectAll(); });
    connect(acPrint, &QAction::triggered, this, [this] { ebContent->print(); });
    connect(acPrintPreview, &QAction::triggered, this, [this] { ebContent->printPreview(); });
    connect(acSave, &QAction::triggered, this, [this] { ebContent->saveAs(); });
    connect(acZoomIn, &QAction::triggered, this, [this] { zoomBy(10); });
    connect(acZoomOut, &QAction::triggered, this, [this] { zoomBy(-10); });
    QAction *margins[4] = {acMarginWidth0, acMarginWidth1, acMarginWidth2, acMarginWidth3};
    for (int i = 0; i < 4; ++i)
        connect(margins[i], &QAction::triggered, this, [this, i] { SetMarginWidth(i); });
    connect(acExpandTree, &QAction::triggered, this, [this] { dbtSutas->expandAll(); });
    connect(acCollapseTree, &QAction::triggered, this, [this] { dbtSutas->collapseAll(); });
    connect(acShowIndexSutas, &QAction::triggered, this, [this] {
        const bool show = !numberColumnShown();
        dbtSutas->setColumnHidden(CollectionTreeModel::ColNumber, !show);
        updateTreeColumn();
        updateActions();
    });
    connect(acNamePAL, &QAction::triggered, this, [this] { ViewSuttaName(Reader::NamePali); });
    connect(acNameVIE, &QAction::triggered, this, [this] { ViewSuttaName(Reader::NameVie); });
    connect(acNameENG, &QAction::triggered, this, [this] { ViewSuttaName(Reader::NameEng); });
}

void TfrmMain::createTray() {
    ppMainTray = new QMenu(this);
    ppMainTray->setObjectName(QStringLiteral("ppMainTray"));
    ppMainTray->addAction(acOption);
    ppMainTray->addSeparator();
    ppMainTray->addAction(acAbout);
    ppMainTray->addAction(acHelp);
    ppMainTray->addAction(acUpdateInfo);
    ppMainTray->addSeparator();
    ppMainTray->addAction(acExit);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return; // no notification area: the program runs without the icon
    tiMainTray = new QSystemTrayIcon(windowIcon(), this);
    tiMainTray->setObjectName(QStringLiteral("tiMainTray"));
    tiMainTray->setToolTip(kTrayHint);
    tiMainTray->setContextMenu(ppMainTray);
    connect(tiMainTray, &QSystemTrayIcon::activated, this, &TfrmMain::tiMainTrayClick);
    tiMainTray->show();
}

void TfrmMain::createMenuBar() {
    barMenu = new QToolBar(this);
    barMenu->setObjectName(QStringLiteral("barMenu"));
    barMenu->setMovable(false);
    barMenu->setFloatable(false);
    barMenu->toggleViewAction()->setVisible(false);
    barMenu->setIconSize(QSize(24, 24));
    barMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barMenu->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    barMenu->setMinimumHeight(33);
    for (QAction *a : {acOrganization, acDictionary, acSearchSutas, acPhapCu, acOption, acHelp})
        barMenu->addAction(a);
    if (auto *help = qobject_cast<QToolButton *>(barMenu->widgetForAction(acHelp)))
        help->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto *spacer = new QWidget(barMenu);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barMenu->addWidget(spacer);

    mnuSystem = new QMenu(QStringLiteral("Hệ thống"), this);
    mnuSystem->setObjectName(QStringLiteral("mnuSystem"));
    mnuInterface = mnuSystem->addMenu(QStringLiteral("Giao diện"));
    mnuInterface->setObjectName(QStringLiteral("mnuInterface"));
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

    auto *system = new QToolButton(barMenu);
    system->setObjectName(QStringLiteral("bSystem"));
    system->setText(mnuSystem->title());
    system->setMenu(mnuSystem);
    system->setPopupMode(QToolButton::InstantPopup);
    system->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Room for the menu arrow, which the skins' button padding would otherwise put over the caption.
    system->setStyleSheet(QStringLiteral("QToolButton { padding-right: 12px; }"));
    barMenu->addWidget(system);
    addToolBar(Qt::TopToolBarArea, barMenu);
}

void TfrmMain::createLeftPane(QWidget *pane) {
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 4, 2, 4);
    layout->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    m_collectionGroup = new QButtonGroup(this);
    m_collectionGroup->setExclusive(true);
    QToolButton **buttons[5] = {&btnDN, &btnMN, &btnAN, &btnSN, &btnKN};
    QAction *actions[5] = {acDN, acMN, acAN, acSN, acKN};
    for (int i = 0; i < 5; ++i) {
        const Collection &c = kCollections[i];
        auto *b = new QToolButton(pane);
        b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(c.name));
        b->setText(QString::fromLatin1(c.name)); // the Alt shortcut lives on the command
        b->setToolTip(QString::fromUtf8(c.vie) + QLatin1Char('\n') + QString::fromUtf8(c.pali));
        b->setCheckable(true);
        b->setFixedSize(30, 25);
        // Skins colour tool buttons for their bars; these stand on the window's own background.
        b->setStyleSheet(QStringLiteral("QToolButton:!checked:!hover:!pressed { color: palette(window-text); }"));
        m_collectionGroup->addButton(b, i + 1);
        QAction *a = actions[i];
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        row->addWidget(b);
        *buttons[i] = b;
    }
    btnDN->setChecked(true);
    row->addSpacing(16);
    edFilterSutta = new QLineEdit(pane);
    edFilterSutta->setObjectName(QStringLiteral("edFilterSutta"));
    edFilterSutta->setFixedHeight(25);
    edFilterSutta->setClearButtonEnabled(false);
    edFilterSutta->installEventFilter(this);
    row->addWidget(edFilterSutta, 1);
    layout->addLayout(row);

    dbtSutas = new QTreeView(pane);
    dbtSutas->setObjectName(QStringLiteral("dbtSutas"));
    dbtSutas->setModel(m_treeModel);
    dbtSutas->setItemDelegate(new TreeSutasDelegate(dbtSutas));
    dbtSutas->setHeaderHidden(true);
    dbtSutas->setUniformRowHeights(true);
    dbtSutas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbtSutas->setSelectionMode(QAbstractItemView::SingleSelection);
    dbtSutas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbtSutas->setAllColumnsShowFocus(true);
    dbtSutas->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView *header = dbtSutas->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(16);
    for (int c = 0; c < CollectionTreeModel::ColumnCount; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Stretch);
        dbtSutas->setColumnHidden(c, true);
    }
    header->setSectionResizeMode(CollectionTreeModel::ColNumber, QHeaderView::Fixed);
    header->resizeSection(CollectionTreeModel::ColNumber, 35);
    header->setSectionResizeMode(CollectionTreeModel::ColFavSutta, QHeaderView::Fixed);
    header->resizeSection(CollectionTreeModel::ColFavSutta, 22);
    dbtSutas->setColumnHidden(CollectionTreeModel::ColNameVie, false);
    dbtSutas->setColumnHidden(CollectionTreeModel::ColFavSutta, false);
    updateTreeColumn();
    connect(dbtSutas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { dsTreeSutasDataChange(); });
    connect(dbtSutas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppTreeSutas->popup(dbtSutas->viewport()->mapToGlobal(pos)); });
    layout->addWidget(dbtSutas, 1);
}

void TfrmMain::createRightPane(QWidget *pane) {
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(2, 4, 4, 4);
    layout->setSpacing(4);

    barContent = new QToolBar(pane);
    barContent->setObjectName(QStringLiteral("barContent"));
    barContent->setMovable(false);
    barContent->setFloatable(false);
    barContent->setIconSize(QSize(16, 16));
    barContent->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The skins space bar items apart and pad their buttons; this row must hold all its controls,
    // captions whole, at the design width.
    barContent->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; } QToolButton { padding-left: 0px; padding-right: 0px; }"));
    auto small = [this](QAction *a) {
        barContent->addAction(a);
        if (QWidget *w = barContent->widgetForAction(a))
            w->setFixedSize(30, 25);
    };
    small(acFindDialog);
    small(acCopy);
    small(acSelectAll);
    barContent->addWidget(gap(8));
    small(acPrint);
    small(acPrintPreview);
    small(acSave);
    barContent->addWidget(gap(8));
    small(acZoomIn);
    small(acZoomOut);

    ppMarginWidth = new QMenu(this);
    ppMarginWidth->setObjectName(QStringLiteral("ppMarginWidth"));
    ppMarginWidth->addActions({acMarginWidth0, acMarginWidth1, acMarginWidth2, acMarginWidth3});
    btnMarginWidth = new QToolButton(barContent);
    btnMarginWidth->setObjectName(QStringLiteral("btnMarginWidth"));
    btnMarginWidth->setIcon(themeIcon("format-indent-more"));
    btnMarginWidth->setText(QStringLiteral("0"));
    btnMarginWidth->setToolTip(QStringLiteral("Độ rộng lề"));
    btnMarginWidth->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnMarginWidth->setPopupMode(QToolButton::MenuButtonPopup);
    btnMarginWidth->setMenu(ppMarginWidth);
    btnMarginWidth->setFixedSize(50, 25);
    connect(btnMarginWidth, &QToolButton::clicked, this, [this] { SetMarginWidth(0); });
    barContent->addWidget(btnMarginWidth);
    barContent->addWidget(gap(8));

    btnFocusHighlight = new QToolButton(barContent);
    btnFocusHighlight->setObjectName(QStringLiteral("btnFocusHighlight"));
    btnFocusHighlight->setText(QStringLiteral("Đánh dấu..."));
    btnFocusHighlight->setIcon(acFocusHighlight->icon());
    btnFocusHighlight->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnFocusHighlight->setFixedSize(100, 25);
    btnFocusHighlight->setEnabled(acFocusHighlight->isEnabled());
    connect(btnFocusHighlight, &QToolButton::clicked, acFocusHighlight, &QAction::trigger);
    connect(acFocusHighlight, &QAction::changed, btnFocusHighlight, [this] {
        btnFocusHighlight->setEnabled(acFocusHighlight->isEnabled());
        btnFocusHighlight->setToolTip(acFocusHighlight->text());
    });
    barContent->addWidget(btnFocusHighlight);
    barContent->addWidget(gap(8));

    barContent->addAction(acOtherTranslate);
    btnOtherTranslate = qobject_cast<QToolButton *>(barContent->widgetForAction(acOtherTranslate));
    if (btnOtherTranslate) {
        btnOtherTranslate->setObjectName(QStringLiteral("btnOtherTranslate"));
        btnOtherTranslate->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // 100 wide by design, wider where the font or the language needs it: the caption is never cut.
        btnOtherTranslate->setMinimumWidth(100);
        btnOtherTranslate->setFixedHeight(25);
    }
    acOtherTranslate->setVisible(false);

    auto *spacer = new QWidget(barContent);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barContent->addWidget(spacer);

    m_languageGroup = new QButtonGroup(this);
    m_languageGroup->setExclusive(true);
    struct LangButton {
        QToolButton **button;
        const char *name;
        const char *caption;
        const char *hint;
    };
    const LangButton langs[3] = {
        {&btnPali, "btnPali", "Pāli", "Xem kinh theo Tiếng Pali"},
        {&btnViet, "btnViet", "Việt", "Xem kinh theo Tiếng Việt"},
        {&btnEng, "btnEng", "Anh", "Xem kinh bằng Tiếng Anh"},
    };
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(barContent);
        b->setObjectName(QString::fromLatin1(langs[i].name));
        b->setText(QString::fromUtf8(langs[i].caption));
        b->setToolTip(QString::fromUtf8(langs[i].hint));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFixedHeight(25);
        b->setMinimumWidth(40);
        m_languageGroup->addButton(b, i);
        barContent->addWidget(b);
        *langs[i].button = b;
    }
    btnViet->setChecked(true);
    connect(m_languageGroup, &QButtonGroup::idClicked, this, [this](int id) { SetContentLanguage(id); });
    layout->addWidget(barContent);

    auto *panel = new QFrame(pane);
    panel->setObjectName(QStringLiteral("pnlContent"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF3, 0xF4));
    panel->setPalette(pal);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    ebContent = new HtmlView(panel);
    ebContent->setObjectName(QStringLiteral("ebContent"));
    panelLayout->addWidget(ebContent);
    layout->addWidget(panel, 1);

    connect(ebContent, &HtmlView::beforeNavigate, this, &TfrmMain::ebContentBeforeNavigate);
    connect(ebContent, &HtmlView::refreshRequested, this, [](bool *cancel) { *cancel = true; });
    connect(ebContent, &HtmlView::documentComplete, this, &TfrmMain::ebContentDocumentComplete);
    connect(ebContent, &HtmlView::contextMenuRequested, this, [this](const QPoint &globalPos) {
        ebContentShowContextMenu(globalPos, QGuiApplication::queryKeyboardModifiers());
    });
    connect(ebContent, &HtmlView::selectionChanged, this, &TfrmMain::updateActions);
}

void TfrmMain::createMenus() {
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
    ppContent->addAction(acFindDialog);
    ppContent->addSeparator();
    ppContent->addActions({acCopy, acSelectAll});
    ppContent->addSeparator();
    ppContent->addActions({acPrint, acPrintPreview, acSave});
    ppContent->addSeparator();
    ppContent->addActions({acZoomIn, acZoomOut});
    QMenu *margin = ppContent->addMenu(themeIcon("format-indent-more"), QStringLiteral("Độ rộng lề"));
    margin->setObjectName(QStringLiteral("mnuMarginWidth"));
    margin->addActions({acMarginWidth0, acMarginWidth1, acMarginWidth2, acMarginWidth3});
    ppContent->addSeparator();
    ppContent->addAction(acOptionFormat);
    ppContent->addSeparator();
    ppContent->addActions({acFocusHighlight, acFavSutta, acGetWord});
}

// ---------------------------------------------------------------------------------------------
// Designed texts and their numbers in the language files. The numbers are fixed once given: a
// language file refers to them, so new texts take new numbers and old ones are never reused.

void TfrmMain::createLanguageController() {
    dkLang = new LanguageController(this);

    dkLang->add(1, this, "windowTitle");
    dkLang->add(
        2,
        [this](const QString &t) {
            if (tiMainTray)
                tiMainTray->setToolTip(t);
        },
        kTrayHint, "tiMainTray.toolTip");

    // The system menu's title is also the caption of the bar button that opens it.
    auto *systemButton = findChild<QToolButton *>(QStringLiteral("bSystem"));
    dkLang->add(
        10,
        [this, systemButton](const QString &t) {
            mnuSystem->setTitle(t);
            if (systemButton)
                systemButton->setText(t);
        },
        mnuSystem->title(), "mnuSystem.title");
    dkLang->add(11, mnuInterface, "title");
    dkLang->add(12, mnuLanguage, "title");
    dkLang->add(13, findChild<QMenu *>(QStringLiteral("mnuNameLanguage")), "title");
    dkLang->add(14, findChild<QMenu *>(QStringLiteral("mnuMarginWidth")), "title");

    QToolButton *const collectionButtons[5] = {btnDN, btnMN, btnAN, btnSN, btnKN};
    for (int i = 0; i < 5; ++i)
        dkLang->add(20 + quint32(i), collectionButtons[i], "toolTip");
    dkLang->add(25, btnPali, "toolTip");
    dkLang->add(26, btnViet, "toolTip");
    dkLang->add(27, btnEng, "toolTip");
    dkLang->add(28, btnPali, "text");
    dkLang->add(29, btnViet, "text");
    dkLang->add(30, btnEng, "text");
    dkLang->add(31, btnMarginWidth, "toolTip");
    dkLang->add(32, btnFocusHighlight, "text");

    // Each command has three numbers from its base: caption, hint, category.
    const struct {
        QAction *action;
        quint32 base;
    } commands[] = {
        {acExit, 1000},
        {acOption, 1010},
        {acUpdateInfo, 1020},
        {acHelp, 1030},
        {acChangeLang, 1040},
        {acAbout, 1050},
        {acDN, 1060},
        {acMN, 1070},
        {acAN, 1080},
        {acSN, 1090},
        {acKN, 1100},
        {acSearchSutas, 1110},
        {acDictionary, 1120},
        {acOrganization, 1130},
        {acPhapCu, 1140},
        {acPopupPC, 1150},
        {acCopy, 1160},
        {acFindDialog, 1170},
        {acSelectAll, 1180},
        {acZoomIn, 1190},
        {acZoomOut, 1200},
        {acOptionFormat, 1210},
        {acPrint, 1220},
        {acPrintPreview, 1230},
        {acSave, 1240},
        {acMarginWidth0, 1250},
        {acMarginWidth1, 1260},
        {acMarginWidth2, 1270},
        {acMarginWidth3, 1280},
        {acOtherTranslate, 1290},
        {acFocusHighlight, 1300},
        {acGetWord, 1310},
        {acExpandTree, 1320},
        {acCollapseTree, 1330},
        {acShowIndexSutas, 1340},
        {acFavSutta, 1350},
        {acNamePAL, 1360},
        {acNameENG, 1370},
        {acNameVIE, 1380},
    };
    for (const auto &c : commands) {
        QAction *a = c.action;
        const QString name = a->objectName();
        if (!a->text().isEmpty())
            dkLang->add(c.base, a, "text");
        // A command's hint is its tool tip and its status text; without one the tool tip shows the caption.
        if (!a->statusTip().isEmpty())
            dkLang->add(
                c.base + 1,
                [a](const QString &t) {
                    a->setToolTip(t);
                    a->setStatusTip(t);
                },
                a->statusTip(), name + QStringLiteral(".hint"));
        const QString category = a->property("category").toString();
        if (!category.isEmpty())
            dkLang->add(
                c.base + 2, [a](const QString &t) { a->setProperty("category", t); }, category,
                name + QStringLiteral(".category"));
    }
}

// ---------------------------------------------------------------------------------------------
// Creation and first show

void TfrmMain::FormCreate() {
    FillSkinList();
    FillLanguageList();
    InitReader();
    // Shortcuts of the window (copy, select all) must win over the view's own key handling.
    qApp->installEventFilter(new ViewShortcutFilter(ebContent, this));
    LoadContentData();
}

void TfrmMain::FillSkinList() {
    TInterfaceDM *look = Modules::interfaceDM();
    const QStringList names = look ? look->LoadSkinNames() : QStringList();
    {
        const QSignalBlocker blocker(bcbInterface); // filling the list is no choice
        bcbInterface->clear();
        bcbInterface->addItems(names);
        bcbInterface->setCurrentIndex(-1);
    }
    if (dm()) {
        dm()->ReadActiveStyle();
    } else {
        const SettingsStore::ActiveStyle stored = SettingsStore::ReadActiveStyle();
        GlobalActiveStyle = stored.style;
        GlobalActiveName = stored.name;
    }
    connect(bcbInterface, &QComboBox::currentIndexChanged, this, &TfrmMain::bcbInterfaceChange);
    // A number outside the list selects nothing: the built-in look stays until the user picks one.
    bcbInterface->setCurrentIndex(TInterfaceDM::startupSkinIndex(GlobalActiveStyle, bcbInterface->count()));
}

void TfrmMain::bcbInterfaceChange(int index) {
    TInterfaceDM *look = Modules::interfaceDM();
    if (index < 0 || !look)
        return;
    try {
        look->bcbInterfaceChange(index, bcbInterface->itemText(index), this);
    } catch (const Reg::Error &e) {
        showError(e.message());
    }
}

void TfrmMain::FillLanguageList() {
    const QString folder = GlobalAppPath.isEmpty() ? QCoreApplication::applicationDirPath() : GlobalAppPath;
    const QStringList names = InterfaceLanguage::setUp(*LanguageManager::instance(), folder);
    {
        const QSignalBlocker blocker(bcbLanguage);
        bcbLanguage->clear();
        bcbLanguage->addItems(names);
        bcbLanguage->setCurrentIndex(-1);
    }
    connect(bcbLanguage, &QComboBox::currentIndexChanged, this, &TfrmMain::bcbLanguageChange);
    // English stored without its file selects nothing; the first show then falls back to Vietnamese.
    bcbLanguage->setCurrentIndex(InterfaceLanguage::initialSelection(GlobalInterfaceLang, bcbLanguage->count()));
}

void TfrmMain::bcbLanguageChange() {
    acChangeLang->trigger();
}

void TfrmMain::acChangeLangExecute() {
    try {
        InterfaceLanguage::acChangeLang(*LanguageManager::instance(), bcbLanguage->currentIndex(), [this](int i) {
            setNameColumnShown(Reader::NameVie, i == 0);
            setNameColumnShown(Reader::NameEng, i != 0);
        });
    } catch (const Reg::Error &e) {
        showError(e.message());
    }
    updateActions(); // captions made at run time follow at once
}

void TfrmMain::FormShow() {
    dbtSutas->expandAll();
    // Positioned before the window had its size: show the start row with the chapters above it.
    dbtSutas->scrollToTop();
    dbtSutas->scrollTo(dbtSutas->currentIndex());
    acChangeLang->trigger();
    dkLang->apply();
    if (databaseReady())
        ebContent->setZoomPercent(dm()->vZoomPercent);
    vIsInit = false;
    updateActions();
}

void TfrmMain::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// ---------------------------------------------------------------------------------------------
// Collection tree

void TfrmMain::InitReader() {
    vIsInit = true;
    vDefTreeSuttaSQL = Reader::designedTreeSql();
    GlobalHostApp = 2;
    if (databaseReady()) {
        vNikayaBook = Reader::startCollection(dm()->vOpenSutta, dm()->vLastNikaya, vNikayaBook, Reader::randomSource());
        pressCollectionButton(vNikayaBook);
        switch (dm()->vLanguageSutta) {
        case 0:
            pressContentButton(0);
            acNamePAL->trigger();
            break;
        case 1:
            pressContentButton(1);
            acNameVIE->trigger();
            break;
        case 2:
            pressContentButton(2);
            acNameENG->trigger();
            break;
        default:
            break;
        }
        btnMarginWidth->setText(QString::number(dm()->vMarginWidth));
    }
    vStartTime = QDateTime::currentDateTime();
    vRunTime = vStartTime;
}

void TfrmMain::LoadNikayaTree() {
    const QString filter = edFilterSutta->text().trimmed();
    const QString sql = Reader::treeSql(vDefTreeSuttaSQL, filter, nameColumnShown(Reader::NamePali),
                                        nameColumnShown(Reader::NameVie), nameColumnShown(Reader::NameEng));
    QList<Reader::TreeRow> rows;
    if (databaseReady()) {
        try {
            rows = Reader::fetchTreeRows(dm()->dbNikaya, dm()->trNikaya, sql, vNikayaBook,
                                         Reader::searchTextParam(filter), qryTreeSutasCalcFields);
        } catch (const Fb::Error &e) {
            m_treeModel->clear();
            showError(e.message());
            return;
        }
    }
    m_treeModel->setRows(rows);
    int target = -1;
    if (vIsInit && databaseReady()) {
        const int idNic = Reader::startSutta(dm()->vOpenSutta, dm()->vLastSutta, vNikayaBook, Reader::randomSource());
        target = m_treeModel->findIdNic(idNic);
    }
    if (target < 0 && !rows.isEmpty())
        target = 0; // the query stays on its first row
    dbtSutas->expandAll();
    if (target >= 0) {
        const QModelIndex idx = m_treeModel->indexOfRow(target, dbtSutas->treePosition());
        dbtSutas->setCurrentIndex(idx);
        dbtSutas->scrollTo(idx);
    }
}

void TfrmMain::LoadContentData() {
    // The page is built once, for the row the tree ends on.
    m_contentOpen = false;
    m_content = {};
    LoadNikayaTree();
    m_contentOpen = true;
    openContentForCurrentRow();
}

void TfrmMain::ViewSuttaName(int aLang) {
    for (int lang : {Reader::NamePali, Reader::NameVie, Reader::NameEng})
        dbtSutas->setColumnHidden(nameColumn(lang), true);
    for (QAction *a : {acNamePAL, acNameVIE, acNameENG})
        a->setChecked(false);
    switch (aLang) {
    case Reader::NamePali:
        acNamePAL->setChecked(true);
        break;
    case Reader::NameVie:
        acNameVIE->setChecked(true);
        break;
    case Reader::NameEng:
        acNameENG->setChecked(true);
        break;
    default:
        break;
    }
    if (nameColumn(aLang) >= 0)
        dbtSutas->setColumnHidden(nameColumn(aLang), false);
    updateTreeColumn();
}

bool TfrmMain::nameColumnShown(int aLang) const {
    const int column = nameColumn(aLang);
    return column >= 0 && !dbtSutas->isColumnHidden(column);
}

void TfrmMain::setNameColumnShown(int aLang, bool shown) {
    const int column = nameColumn(aLang);
    if (column < 0)
        return;
    dbtSutas->setColumnHidden(column, !shown);
    updateTreeColumn();
}

bool TfrmMain::numberColumnShown() const {
    return !dbtSutas->isColumnHidden(CollectionTreeModel::ColNumber);
}

void TfrmMain::updateTreeColumn() {
    // The branch lines go into the first column the user sees.
    QHeaderView *header = dbtSutas->header();
    int first = -1;
    for (int v = 0; v < header->count() && first < 0; ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            first = logical;
    }
    const QModelIndex current = dbtSutas->currentIndex();
    dbtSutas->setTreePosition(first < 0 ? 0 : first);
    if (current.isValid() && dbtSutas->isColumnHidden(current.column()))
        dbtSutas->selectionModel()->setCurrentIndex(current.siblingAtColumn(dbtSutas->treePosition()),
                                                    QItemSelectionModel::NoUpdate);
}

bool TfrmMain::LocateSutta(int idNic) {
    const int row = m_treeModel->findIdNic(idNic);
    if (row < 0)
        return false;
    const QModelIndex idx = m_treeModel->indexOfRow(row, dbtSutas->treePosition());
    dbtSutas->setCurrentIndex(idx);
    dbtSutas->scrollTo(idx);
    return true;
}

const QList<Reader::TreeRow> &TfrmMain::treeRows() const {
    return m_treeModel->rows();
}

int TfrmMain::currentTreeQueryRow() const {
    return m_treeModel->queryRowOf(dbtSutas->currentIndex());
}

const Reader::TreeRow *TfrmMain::currentTreeRow() const {
    const int r = currentTreeQueryRow();
    return r < 0 ? nullptr : &m_treeModel->rows()[r];
}

void TfrmMain::selectCollection(int nikaya) {
    vNikayaBook = nikaya;
    pressCollectionButton(nikaya);
    LoadContentData();
}

void TfrmMain::pressCollectionButton(int nikaya) {
    if (QAbstractButton *b = m_collectionGroup->button(nikaya)) {
        b->setChecked(true);
        return;
    }
    m_collectionGroup->setExclusive(false);
    for (QAbstractButton *b : m_collectionGroup->buttons())
        b->setChecked(false);
    m_collectionGroup->setExclusive(true);
}

void TfrmMain::pressContentButton(int aLang) {
    if (QAbstractButton *b = m_languageGroup->button(aLang))
        b->setChecked(true);
}

void TfrmMain::dsTreeSutasDataChange() {
    if (m_contentOpen)
        openContentForCurrentRow();
    updateActions();
}

void TfrmMain::openContentForCurrentRow() {
    const Reader::TreeRow *row = currentTreeRow();
    Reader::ContentRow content;
    if (row && databaseReady()) {
        try {
            content = Reader::fetchContentRow(dm()->dbNikaya, dm()->trNikaya, row->idNic);
        } catch (const Fb::Error &e) {
            showError(e.message()); // the view keeps what it shows
            return;
        }
    }
    m_content = content;
    ViewSutta(databaseReady() ? dm()->vLanguageSutta : 1);
    updateActions();
}

void TfrmMain::moveTreeRow(int delta) {
    // The filter box moves through the rows in query order, as the arrow keys of a grid would.
    const int next = currentTreeQueryRow() + delta;
    if (currentTreeQueryRow() < 0 || next < 0 || next >= m_treeModel->rowCountAll())
        return;
    const QModelIndex idx = m_treeModel->indexOfRow(next, dbtSutas->treePosition());
    dbtSutas->setCurrentIndex(idx);
    dbtSutas->scrollTo(idx);
}

void TfrmMain::edFilterSuttaKeyUp(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Down:
        moveTreeRow(1);
        return;
    case Qt::Key_Up:
        moveTreeRow(-1);
        return;
    default:
        LoadContentData();
    }
}

// ---------------------------------------------------------------------------------------------
// Sutta view

void TfrmMain::ViewSutta(int aLang) {
    const QString background = databaseReady() ? dm()->ColorToHTMLColor(dm()->vBgColor) : QStringLiteral("#ffffff");
    ebContent->setHostStyleSheet(Reader::hostStyleSheet(background));
    Reader::PageSettings settings;
    settings.backgroundHtml = background;
    settings.fontName = GlobalFontName;
    settings.marginWidth = databaseReady() ? dm()->vMarginWidth : 0;
    const Reader::TreeRow *row = currentTreeRow();
    const QString heading = Reader::placeholderHeading(row && row->isNode(), GlobalInterfaceLang,
                                                       row ? row->nameVie : QString(), row ? row->nameEng : QString());
    const QByteArray content = m_content.valid ? m_content.content(aLang) : QByteArray();
    FIsStartPage = true;
    ebContent->loadHtml(Reader::buildPage(content, settings, heading));
    FIsStartPage = false;
}

void TfrmMain::SetContentLanguage(int aLang) {
    if (!databaseReady())
        return;
    if (vIsInit) {
        pressContentButton(dm()->vLanguageSutta); // a click during start-up changes nothing
        return;
    }
    dm()->vLanguageSutta = aLang;
    pressContentButton(aLang);
    ViewSutta(aLang);
    try {
        SettingsStore::WriteLanguageSutta(aLang);
    } catch (const Reg::Error &e) {
        showError(e.message());
    }
    updateActions();
}

void TfrmMain::SetMarginWidth(int width) {
    if (!databaseReady())
        return;
    SettingsStore::WriteMarginWidth(width);
    dm()->vMarginWidth = width;
    ViewSutta(dm()->vLanguageSutta);
    btnMarginWidth->setText(QString::number(width));
}

void TfrmMain::zoomBy(int step) {
    // No bounds of our own: the view keeps the zoom within what its engine can show, and what it then
    // reports is what gets stored, never a zoom the user does not see.
    ebContent->setZoomPercent(ebContent->zoomPercent() + step);
    try {
        SettingsStore::WriteZoomPercent(ebContent->zoomPercent());
    } catch (const Reg::Error &e) {
        showError(e.message());
    }
}

void TfrmMain::ApplyOptions() {
    openContentForCurrentRow();
}

void TfrmMain::ebContentDocumentComplete() {
    if (vFindSuttaStr.isEmpty() || !databaseReady())
        return;
    try {
        ebContent->markAll(vFindSuttaStr, dm()->ColorToHTMLColor(dm()->vHighlightColor), true);
    } catch (const std::exception &e) {
        // a failed mark leaves the page as loaded
        qCWarning(lcUi) << "The search phrase could not be marked:" << e.what();
    }
}

void TfrmMain::ebContentBeforeNavigate(const QUrl &url, bool *cancel) {
    if (FIsStartPage)
        return;
    // Deliberately narrower than "any address containing http": only real web addresses go to the
    // desktop's browser; a local file or any other address is never handed to the system.
    switch (Reader::linkAction(url, ebContent->url())) {
    case Reader::LinkAction::OpenExternally:
        *cancel = true;
        if (openExternalUrl)
            openExternalUrl(url);
        break;
    case Reader::LinkAction::Stay:
        break;
    case Reader::LinkAction::Block:
        *cancel = true;
        break;
    }
}

bool TfrmMain::ebContentShowContextMenu(const QPoint &globalPos, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier)
        return false; // Ctrl with the right button belongs to the word look-up
    ppContent->popup(globalPos);
    return true;
}

int TfrmMain::shownNikaya() const {
    return m_content.valid ? m_content.idNik : 0;
}

int TfrmMain::shownSutta() const {
    return m_content.valid ? m_content.idNic : 0;
}

// ---------------------------------------------------------------------------------------------
// Updates and events

void TfrmMain::updateActions() {
    acCopy->setEnabled(ebContent->hasSelection() && !ebContent->selectedText().isEmpty());
    const bool numbers = numberColumnShown();
    acShowIndexSutas->setChecked(numbers);
    acShowIndexSutas->setText(numbers ? trText(kHideNumbersVie, kHideNumbersEng)
                                      : trText(kShowNumbersVie, kShowNumbersEng));
    const Reader::TreeRow *row = currentTreeRow();
    const bool vietnamese = databaseReady() && dm()->vLanguageSutta == 1;
    acOtherTranslate->setVisible(row && row->hasOtherContent == 1 && vietnamese);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edFilterSutta) {
        if (event->type() == QEvent::KeyRelease)
            edFilterSuttaKeyUp(static_cast<QKeyEvent *>(event)->key());
        else if (event->type() == QEvent::MouseButtonDblClick)
            acPopupPC->trigger();
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showError(const QString &text) {
    Dialogs::plainMessage(text);
}

// ---------------------------------------------------------------------------------------------
// Closing and the notification icon

bool TfrmMain::confirmQuit() {
    return Dialogs::question(this, trText(kQuitTitleVie, kQuitTitleEng), trText(kQuitTextVie, kQuitTextEng)) ==
           QMessageBox::Yes;
}

void TfrmMain::closeEvent(QCloseEvent *event) {
    if (m_quitting) {
        event->accept();
        return;
    }
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    try {
        SettingsStore::WriteLastSutta(shownSutta(), shownNikaya());
    } catch (const Reg::Error &e) {
        // Nothing may escape an event handler; the reader is told why the place was not kept, and the
        // program ends as asked.
        qCWarning(lcUi) << "The last sutta could not be stored:" << e.message();
        showError(e.message());
    }
    m_quitting = true;
    event->accept();
    QCoreApplication::quit();
}

void TfrmMain::acExitExecute() {
    // Quitting from the notification menu leaves the stored last sutta as it was.
    if (!confirmQuit())
        return;
    m_quitting = true;
    close();
    QCoreApplication::quit();
}

void TfrmMain::bringToFront() {
    if (isHidden() || isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

void TfrmMain::tiMainTrayClick(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (isHidden())
        show();
    else if (isMinimized())
        bringToFront();
}
