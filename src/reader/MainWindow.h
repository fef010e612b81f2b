#pragma once
// The main window: the reader (collection tree and sutta view) with the program's commands. It shows the reading
// session and asks it to change; the tool windows its commands open are launched and wired by the composition
// root (ToolWindows), so they never need this header.
#include "app/ReadingSession.h"

#include <QDateTime>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QUrl>

#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class HtmlView;
class LanguageController;
class CollectionTreePane;
class ReadingSession;
class SuttaViewPane;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ReadingSession &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Commands of the window, named as the rest of the program refers to them.
    // System
    QAction *acExit = nullptr;
    QAction *acOption = nullptr;
    QAction *acUpdateInfo = nullptr;
    QAction *acHelp = nullptr;
    QAction *acChangeLang = nullptr;
    QAction *acAbout = nullptr;
    // Feature
    QAction *acDN = nullptr;
    QAction *acMN = nullptr;
    QAction *acAN = nullptr;
    QAction *acSN = nullptr;
    QAction *acKN = nullptr;
    QAction *acSearchSutas = nullptr;
    QAction *acDictionary = nullptr;
    QAction *acOrganization = nullptr;
    QAction *acPhapCu = nullptr;
    QAction *acPopupPC = nullptr;
    // Content
    QAction *acCopy = nullptr;
    QAction *acFindDialog = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *acZoomIn = nullptr;
    QAction *acZoomOut = nullptr;
    QAction *acOptionFormat = nullptr;
    QAction *acPrint = nullptr;
    QAction *acPrintPreview = nullptr;
    QAction *acSave = nullptr;
    QAction *acMarginWidth0 = nullptr;
    QAction *acMarginWidth1 = nullptr;
    QAction *acMarginWidth2 = nullptr;
    QAction *acMarginWidth3 = nullptr;
    QAction *acOtherTranslate = nullptr;
    QAction *acFocusHighlight = nullptr;
    QAction *acGetWord = nullptr;
    // TreeSutas
    QAction *acExpandTree = nullptr;
    QAction *acCollapseTree = nullptr;
    QAction *acShowIndexSutas = nullptr;
    QAction *acFavSutta = nullptr;
    QAction *acNamePAL = nullptr;
    QAction *acNameENG = nullptr;
    QAction *acNameVIE = nullptr;
    // Reading history
    QAction *acBack = nullptr;
    QAction *acForward = nullptr;

    // Bars, menus and controls.
    QToolBar *barMenu = nullptr;    // the top row of large buttons and the system menu
    QToolBar *barContent = nullptr; // the tool row above the sutta view (with its buttons and suttaView: the pane's)
    QMenu *mnuSystem = nullptr;     // "Hệ thống"
    QMenu *mnuInterface = nullptr;  // "Giao diện"
    QMenu *mnuLanguage = nullptr;   // "Ngôn ngữ"
    QComboBox *bcbInterface = nullptr;
    QComboBox *bcbLanguage = nullptr;
    QMenu *ppTreeSutas = nullptr;
    QMenu *ppContent = nullptr;
    QMenu *ppMarginWidth = nullptr;
    QMenu *ppMainTray = nullptr;
    QToolButton *btnDN = nullptr;
    QToolButton *btnMN = nullptr;
    QToolButton *btnAN = nullptr;
    QToolButton *btnSN = nullptr;
    QToolButton *btnKN = nullptr;
    QToolButton *btnPali = nullptr;
    QToolButton *btnViet = nullptr;
    QToolButton *btnEng = nullptr;
    QToolButton *btnParallel = nullptr;
    QToolButton *btnMarginWidth = nullptr;
    QToolButton *btnFocusHighlight = nullptr;
    QToolButton *btnOtherTranslate = nullptr;
    QLineEdit *edFilterSutta = nullptr;
    QTreeView *suttaTree = nullptr;
    HtmlView *suttaView = nullptr;
    QSplitter *splMain = nullptr;
    QSystemTrayIcon *tiMainTray = nullptr;       // null where the desktop has no notification area
    LanguageController *languageTexts = nullptr; // the window's designed texts, section [frmMain]

    // Reader state: what is read lives in the session, how the tree and the page show it in their panes.
    bool vIsInit = true; // true until the first show has finished
    QDateTime vStartTime;
    QDateTime vRunTime;           // advances one minute per tick of popupTimer, never from the clock
    QTimer *popupTimer = nullptr; // the minute timer that schedules the verse popup, running for the whole run

    // Hands a web address to the desktop; tests replace it.
    std::function<void(const QUrl &)> openExternalUrl;

    ReadingSession &session() const { return m_session; }
    CollectionTreePane *treePane() const { return m_treePane; }
    SuttaViewPane *suttaPane() const { return m_suttaPane; }

    // The stored reading options at creation: start collection and sutta, content and name languages, margin.
    void InitReader();

    // Sutta view: the content-language buttons (ignored until the first show has finished) and the options.
    void SetContentLanguage(int aLang);
    void ApplyOptions();

    // Brings the window to the front, as a click on the notification icon does.
    void bringToFront();

    // Interface language: the chooser's entry becomes the language of every window.
    void acChangeLangExecute();
    // A minute of the verse popup's schedule.
    void popupTick();

public slots:
    void updateActions();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    // The skin list and the stored skin; the language list and the stored language.
    void FillSkinList();
    void FillLanguageList();
    void bcbInterfaceChange(int index);
    void bcbLanguageChange();
    bool confirmQuit();
    void acExitExecute();
    void tiMainTrayClick(QSystemTrayIcon::ActivationReason reason);
    // The favourite mark of the sutta shown; the user guide and the update page.
    void acFavSuttaExecute();
    void acHelpExecute();
    void acUpdateInfoExecute();

    // Construction (MainWindowSetup.cpp).
    void createActions();
    void createTray();
    void createMenuBar();
    void createPanes();
    void createMenus();
    // Registers every designed text of the window with its number in the language files.
    void createLanguageController();

    void showError(const QString &text);

    ReadingSession &m_session;
    CollectionTreePane *m_treePane = nullptr;
    SuttaViewPane *m_suttaPane = nullptr;
    QTimer *m_idleTimer = nullptr;
    bool m_shown = false;
    bool m_quitting = false;
};
