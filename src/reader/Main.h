#pragma once
// The main window: the reader (collection tree and sutta view) with the program's commands. Tool windows
// reach it through ReaderHost; Main.h is for the entry point and the window's own tests.
#include "app/ReadingHistory.h"
#include "reader/ReaderData.h"
#include "reader/ReaderHost.h"

#include <QDateTime>
#include <QMainWindow>
#include <QModelIndex>
#include <QSystemTrayIcon>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QMouseEvent;
class QToolButton;
class QTreeView;
class HtmlView;
class LanguageController;
class SuttaViewPane;

namespace Reader {
class CollectionTreeModel;
class NameColumnFitter;
} // namespace Reader

class TfrmMain : public QMainWindow, public ReaderHost {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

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
    QToolBar *barContent = nullptr; // the tool row above the sutta view (with its buttons and ebContent: the pane's)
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
    QTreeView *dbtSutas = nullptr;
    HtmlView *ebContent = nullptr;
    QSplitter *splMain = nullptr;
    QSystemTrayIcon *tiMainTray = nullptr; // null where the desktop has no notification area
    LanguageController *dkLang = nullptr;  // the window's designed texts, section [frmMain]

    // Reader state.
    int vNikayaBook = 0;       // the collection the tree shows (1..5; 0 before the first choice)
    QString vDefTreeSuttaSQL;  // the tree query's designed text
    QString vFindSuttaStr;     // phrase marked in every page loaded; the search window sets it
    bool vIsInit = true;       // true until the first show has finished
    bool FIsStartPage = false; // true while the program itself loads a page
    QDateTime vStartTime;
    QDateTime vRunTime;       // advances one minute per tick of Timer1, never from the clock
    QTimer *Timer1 = nullptr; // the minute timer that schedules the verse popup, running for the whole run

    // Computes a tree row's calculated fields (the favourite marker) as the rows arrive; the
    // favourites feature installs it. Without it every marker is 0.
    Reader::CalcFieldsHook qryTreeSutasCalcFields;
    // Runs once before each tree load, so the markers are read with one query per load, not one per row.
    std::function<void()> qryTreeSutasBeforeOpen;
    // Hands a web address to the desktop; tests replace it.
    std::function<void(const QUrl &)> openExternalUrl;

    // Collection tree.
    void InitReader();
    void LoadNikayaTree();
    void LoadContentData();
    void ViewSuttaName(int aLang);
    // Locates the tree row with this ID_NIC (exact match); false, and the tree unmoved, when none.
    bool LocateSutta(int idNic);
    // The tree query's rows in query order, and the current one (null when the tree is empty).
    const QList<Reader::TreeRow> &treeRows() const;
    const Reader::TreeRow *currentTreeRow() const;
    int currentTreeQueryRow() const;
    Reader::CollectionTreeModel *treeModel() const { return m_treeModel; }
    bool nameColumnShown(int aLang) const;
    // Shows or hides one name column without touching the name commands (the interface language does this).
    void setNameColumnShown(int aLang, bool shown);
    bool numberColumnShown() const;

    // Sutta view.
    void ViewSutta(int aLang);
    void SetContentLanguage(int aLang);
    void SetMarginWidth(int width);
    void ApplyOptions();
    // The content row shown (invalid for a node or an empty tree).
    const Reader::ContentRow &qryNikayaSutas() const override { return m_content; }
    // Shows ppContent unless Ctrl is held; returns whether it was shown.
    bool ebContentShowContextMenu(const QPoint &globalPos, Qt::KeyboardModifiers modifiers);
    // Whether the dictionary database opened at start-up: the dictionary commands need it.
    bool dictionaryReady() const;

    // Identity of the sutta the view shows (0 when it shows none); stored on a confirmed close.
    virtual int shownNikaya() const;
    virtual int shownSutta() const;

    // Back and Forward through the suttas read in this run, switching collections as needed; false when there
    // is nowhere to go or the place cannot be shown (the history then stays where it was).
    bool goBack();
    bool goForward();
    const Reader::ReadingHistory &readingHistory() const { return m_history; }
    // Stores where the reader is in the page shown, once the page has settled after its load.
    void storeReadingPosition();

    // Brings the window to the front, as a click on the notification icon does.
    void bringToFront();

    // Interface language: the chooser's entry becomes the language of every window.
    void acChangeLangExecute();

    // The options dialog (both commands), the current sutta's second translation, and the help commands.
    void acOptionExecute();
    void acOtherTranslateExecute();
    void acAboutExecute();
    void acHelpExecute();
    void acUpdateInfoExecute();
    // The Dhammapada window, modal; the verse popup (one at most); a minute of the popup schedule.
    void acPhapCuExecute();
    void acPopupPCExecute();
    void Timer1Timer();

    // What tool windows may ask of the reader (see ReaderHost).
    bool showSutta(int idNik, int idNic) override;
    int currentCollection() const override { return vNikayaBook; }
    void setSearchPhrase(const QString &phrase) override { vFindSuttaStr = phrase; }
    QString searchPhrase() const override { return vFindSuttaStr; }
    void markText(const QString &phrase, const QString &backgroundColor, bool scroll) override;
    void clearMarks() override;
    int contentLanguage() const override;
    Reader::ContentRow pageContent(QUrl *pageUrl = nullptr) const override;
    HtmlView *contentView() const override { return ebContent; }

public slots:
    void updateActions();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void acExitExecute();
    void tiMainTrayClick(QSystemTrayIcon::ActivationReason reason);
    // The user's notes: favourite mark, highlight capture, highlights browser.
    void acFavSuttaExecute();
    void acFocusHighlightExecute();
    void acOrganizationExecute();

private:
    void FormCreate();
    void FormShow();
    // The skin list and the stored skin; the language list and the stored language.
    void FillSkinList();
    void FillLanguageList();
    void bcbInterfaceChange(int index);
    void bcbLanguageChange();
    bool confirmQuit();

    // Construction (MainWindowSetup.cpp).
    void createActions();
    void createTray();
    void createMenuBar();
    void createLeftPane(QWidget *pane);
    void createRightPane();
    void createMenus();
    // Registers every designed text of the window with its number in the language files.
    void createLanguageController();

    void selectCollection(int nikaya);
    void pressCollectionButton(int nikaya);
    void pressContentButton(int aLang);
    void dsTreeSutasDataChange();
    void openContentForCurrentRow();
    void moveTreeRow(int delta);
    void edFilterSuttaKeyUp(int key);
    void ebContentBeforeNavigate(const QUrl &url, bool *cancel);
    void ebContentDocumentComplete();
    void ebContentCommandLink(const QString &command);
    // After a sutta's page is complete: back to where the reader left it (unless a phrase is marked).
    void placePage();
    bool walkHistory(int step);
    Reader::ReadingPositions *readingPositions();
    // Looks up the word under pos of the sutta view, when the dictionary is there.
    void lookUpWordAt(const QPoint &pos);
    void zoomBy(int step);
    void updateTreeColumn();
    void showError(const QString &text);

    Reader::CollectionTreeModel *m_treeModel = nullptr;
    Reader::NameColumnFitter *m_nameColumnFitter = nullptr;
    Reader::ContentRow m_content;
    bool m_contentOpen = true;  // false while LoadContentData reloads the tree
    QString m_loadedFilterText; // the filter box's text when the tree was last loaded
    QButtonGroup *m_collectionGroup = nullptr;
    SuttaViewPane *m_suttaPane = nullptr;
    QTimer *m_idleTimer = nullptr;
    bool m_shown = false;
    bool m_quitting = false;
    Reader::ReadingHistory m_history;
    std::unique_ptr<Reader::ReadingPositions> m_positions;
    bool m_positionsFailed = false;
    int m_pageSutta = 0;              // the sutta whose page the view shows (0: a notice or nothing)
    Reader::ContentRow m_pageContent; // that sutta's row, as it was when its page was built
    QUrl m_pageUrl;                   // the address the view loaded that page under
    bool m_pageSettled = false;       // that page is complete and placed: its scroll position is the reader's
    bool m_walkingHistory = false;
    int m_placeSerial = 0; // the page placing that counts: a later load makes an earlier one stale
};
