#include "MainWindow.h"

#include "CollectionTreePane.h"
#include "SuttaViewPane.h"
#include "TreeQuery.h"
#include "about/AboutLinks.h"
#include "app/AppContext.h"
#include "app/Appearance.h"
#include "app/Dialogs.h"
#include "app/InterfaceLanguage.h"
#include "app/Logging.h"
#include "app/Modules.h"
#include "app/ScriptureDatabase.h"
#include "app/SettingsStore.h"
#include "app/ToolkitLanguage.h"
#include "dhammapada/PopupSchedule.h"
#include "dictionary/DictionaryLookup.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "htmlview/ViewShortcuts.h"
#include "localization/Localization.h"
#include "notes/Favourites.h"
#include "notes/NotesDatabase.h"
#include "registry/Registry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeView>

namespace {

const QString kQuitTitleVie = QStringLiteral("Thông báo");
const QString kQuitTitleEng = QStringLiteral("Information");
const QString kQuitTextVie = QStringLiteral("Đồng ý thoát khỏi Vethmora?");
const QString kQuitTextEng = QStringLiteral("Are you sure you wish to quit Vethmora?");
const QString kHideNumbersVie = QStringLiteral("Ẩn thứ tự bài kinh");
const QString kHideNumbersEng = QStringLiteral("Hide number of sutta");
const QString kShowNumbersVie = QStringLiteral("Hiện thứ tự bài kinh");
const QString kShowNumbersEng = QStringLiteral("Show number of sutta");
const QString kUnmarkVie = QStringLiteral("Bỏ dấu quan tâm");
const QString kUnmarkEng = QStringLiteral("Unimportant");
const QString kMarkVie = QStringLiteral("Đánh dấu cần quan tâm");
const QString kMarkEng = QStringLiteral("Important");

// The window is only made once the scripture module has opened its database.
ScriptureDatabase *dm() {
    return Modules::scriptureDatabase();
}

// Where the language files and the toolkit's translations lie: beside the databases.
QString programFolder() {
    return GlobalAppPath.isEmpty() ? QCoreApplication::applicationDirPath() : GlobalAppPath;
}

// The user database, when it opened at start-up.
NotesDatabase *openClients() {
    NotesDatabase *c = Modules::notesDatabase();
    return c && c->vIsOKClients ? c : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and first show

void MainWindow::FormCreate() {
    FillSkinList();
    FillLanguageList();
    // Favourite markers: read once per tree load, then set on each row as it arrives.
    auto markers = std::make_shared<Notes::FavouriteMarkers>(Modules::notesDatabase());
    m_treePane->qryTreeSutasBeforeOpen = [markers] { markers->reload(); };
    m_treePane->qryTreeSutasCalcFields = [markers](Reader::TreeRow &row) {
        markers->calcFields(row.idNic, row.hasOtherContent, row.favSutta);
    };
    // Shortcuts of the window (copy, select all) must win over the view's own key handling.
    ViewShortcutFilter::install(suttaView);
    connect(&m_session, &ReadingSession::changed, this, &MainWindow::updateActions);
    connect(&m_session, &ReadingSession::failed, this, &MainWindow::showError);
    connect(m_treePane, &CollectionTreePane::currentRowChanged, this, &MainWindow::updateActions);
    connect(m_treePane, &CollectionTreePane::failed, this, &MainWindow::showError);
    InitReader();
    popupTimer = new QTimer(this);
    popupTimer->setObjectName(QStringLiteral("Timer1"));
    popupTimer->setInterval(Dhammapada::kPopupTickMs);
    connect(popupTimer, &QTimer::timeout, this, &MainWindow::popupTick);
    popupTimer->start();
}

void MainWindow::FillSkinList() {
    Appearance *look = Modules::appearance();
    const QStringList names = look ? look->LoadSkinNames() : QStringList();
    {
        const QSignalBlocker blocker(bcbInterface); // filling the list is no choice
        bcbInterface->clear();
        bcbInterface->addItems(names);
        bcbInterface->setCurrentIndex(-1);
    }
    dm()->ReadActiveStyle();
    connect(bcbInterface, &QComboBox::currentIndexChanged, this, &MainWindow::bcbInterfaceChange);
    // A number outside the list selects nothing: the built-in look stays until the user picks one.
    bcbInterface->setCurrentIndex(Appearance::startupSkinIndex(GlobalActiveStyle, bcbInterface->count()));
}

void MainWindow::bcbInterfaceChange(int index) {
    Appearance *look = Modules::appearance();
    if (index < 0 || !look)
        return;
    try {
        look->bcbInterfaceChange(index, bcbInterface->itemText(index), this);
    } catch (const Reg::Error &e) {
        showError(e.message());
    }
}

void MainWindow::FillLanguageList() {
    const QString folder = programFolder();
    const QStringList names = InterfaceLanguage::setUp(*LanguageManager::instance(), folder);
    {
        const QSignalBlocker blocker(bcbLanguage);
        bcbLanguage->clear();
        bcbLanguage->addItems(names);
        bcbLanguage->setCurrentIndex(-1);
    }
    connect(bcbLanguage, &QComboBox::currentIndexChanged, this, &MainWindow::bcbLanguageChange);
    // English stored without its file selects nothing; the first show then falls back to Vietnamese.
    bcbLanguage->setCurrentIndex(InterfaceLanguage::initialSelection(GlobalInterfaceLang, bcbLanguage->count()));
}

void MainWindow::bcbLanguageChange() {
    acChangeLang->trigger();
}

void MainWindow::acChangeLangExecute() {
    try {
        InterfaceLanguage::acChangeLang(*LanguageManager::instance(), bcbLanguage->currentIndex(), [this](int i) {
            m_treePane->setNameColumnShown(Reader::NameVie, i == 0);
            m_treePane->setNameColumnShown(Reader::NameEng, i != 0);
        });
    } catch (const Reg::Error &e) {
        showError(e.message());
    }
    ToolkitLanguage::apply(GlobalInterfaceLang, programFolder()); // the print, save and message dialogs
    updateActions();                                              // captions made at run time follow at once
}

void MainWindow::FormShow() {
    suttaTree->expandAll();
    // Positioned before the window had its size: show the start row with the chapters above it.
    suttaTree->scrollToTop();
    suttaTree->scrollTo(suttaTree->currentIndex());
    suttaTree->setFocus(); // the keys move through the suttas from the start, not the first button on a bar
    acChangeLang->trigger();
    languageTexts->apply();
    suttaView->setZoomPercent(dm()->vZoomPercent);
    vIsInit = false;
    m_treePane->startingUp = false;
    updateActions();
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// ---------------------------------------------------------------------------------------------
// Collection tree

void MainWindow::InitReader() {
    vIsInit = true;
    GlobalHostApp = 2;
    const int collection = Reader::startCollection(dm()->vOpenSutta, dm()->vLastNikaya, 0, Reader::randomSource());
    m_treePane->pressCollectionButton(collection);
    switch (dm()->vLanguageSutta) {
    case 0:
        m_suttaPane->pressLanguageButton(0);
        acNamePAL->trigger();
        break;
    case 1:
        m_suttaPane->pressLanguageButton(1);
        acNameVIE->trigger();
        break;
    case 2:
        m_suttaPane->pressLanguageButton(2);
        acNameENG->trigger();
        break;
    case Reader::kParallel:
        m_suttaPane->pressLanguageButton(Reader::kParallel);
        acNamePAL->trigger();
        break;
    default:
        break;
    }
    m_suttaPane->showMarginWidth(dm()->vMarginWidth);
    vStartTime = QDateTime::currentDateTime();
    vRunTime = vStartTime;
    m_treePane->start(collection);
}

// ---------------------------------------------------------------------------------------------
// Sutta view

void MainWindow::SetContentLanguage(int aLang) {
    if (vIsInit) {
        m_suttaPane->pressLanguageButton(dm()->vLanguageSutta); // a click during start-up changes nothing
        return;
    }
    m_session.setLanguage(aLang);
    updateActions();
}

void MainWindow::ApplyOptions() {
    m_session.reload();
}

void MainWindow::acHelpExecute() {
    // What the desktop answers (no such file, no viewer) is its own business.
    const QString folder = GlobalAppPath.isEmpty() ? QCoreApplication::applicationDirPath() : GlobalAppPath;
    if (openExternalUrl)
        openExternalUrl(About::userGuideUrl(folder));
}

void MainWindow::acUpdateInfoExecute() {
    if (openExternalUrl)
        openExternalUrl(About::updateInfoUrl());
}

// ---------------------------------------------------------------------------------------------
// The verse popup's schedule

void MainWindow::popupTick() {
    vRunTime = Dhammapada::nextRunTime(vRunTime);
    if (Dhammapada::popupDue(vStartTime, vRunTime, dm()->vPopupActive, dm()->vPopupTime))
        acPopupPC->trigger();
}

// ---------------------------------------------------------------------------------------------
// Updates and events

void MainWindow::updateActions() {
    acCopy->setEnabled(suttaView->hasSelection() && !suttaView->selectedText().isEmpty());
    acDictionary->setEnabled(DictionaryLookup::dictionaryReady());
    acGetWord->setEnabled(DictionaryLookup::dictionaryReady());
    const bool numbers = m_treePane->numberColumnShown();
    acShowIndexSutas->setChecked(numbers);
    acShowIndexSutas->setText(numbers ? trText(kHideNumbersVie, kHideNumbersEng)
                                      : trText(kShowNumbersVie, kShowNumbersEng));
    const Reader::TreeRow *row = m_treePane->currentTreeRow();
    const bool vietnamese = dm()->vLanguageSutta == 1;
    const bool other = row && row->hasOtherContent == 1 && vietnamese;
    acOtherTranslate->setVisible(other);
    acOtherTranslate->setEnabled(other);
    acBack->setEnabled(m_session.canGoBack());
    acForward->setEnabled(m_session.canGoForward());

    const bool clients = openClients() != nullptr;
    acOrganization->setEnabled(clients);
    // A highlight belongs to a sutta: a chapter's page has none to keep it under.
    acFocusHighlight->setEnabled(clients && m_session.showsText() && suttaView->hasSelection());
    acFavSutta->setEnabled(clients);
    const bool favourite = row && (row->favSutta == 1 || row->favSutta == 2);
    acFavSutta->setText(favourite ? trText(kUnmarkVie, kUnmarkEng) : trText(kMarkVie, kMarkEng));
}

// ---------------------------------------------------------------------------------------------
// The user's notes

void MainWindow::acFavSuttaExecute() {
    NotesDatabase *clients = openClients();
    const Reader::TreeRow *row = m_treePane->currentTreeRow();
    // A chapter has no mark of its own.
    if (!clients || !row || row->isNode() || !m_session.content().valid)
        return;
    try {
        Notes::toggleFavourite(*clients, m_session.content());
    } catch (const Fb::Error &e) {
        showError(e.message());
        return;
    }
    // Every marker is read again; the same sutta stays selected, and its page as the reader left it.
    m_treePane->reloadMarkers();
}

void MainWindow::mousePressEvent(QMouseEvent *event) {
    // The mouse's side buttons, anywhere in the window the controls leave them to it.
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        event->button() == Qt::BackButton ? m_session.goBack() : m_session.goForward();
        event->accept();
        return;
    }
    QMainWindow::mousePressEvent(event);
}

void MainWindow::showError(const QString &text) {
    Dialogs::plainMessage(text);
}

// ---------------------------------------------------------------------------------------------
// Closing and the notification icon

bool MainWindow::confirmQuit() {
    return Dialogs::question(this, trText(kQuitTitleVie, kQuitTitleEng), trText(kQuitTextVie, kQuitTextEng)) ==
           QMessageBox::Yes;
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (m_quitting) {
        event->accept();
        return;
    }
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    m_suttaPane->storeReadingPosition();
    const Reader::ContentRow &shown = m_session.content();
    try {
        SettingsStore::WriteLastSutta(shown.valid ? shown.idNic : 0, shown.valid ? shown.idNik : 0);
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

void MainWindow::acExitExecute() {
    // Quitting from the notification menu leaves the stored last sutta as it was.
    if (!confirmQuit())
        return;
    m_quitting = true;
    close();
    QCoreApplication::quit();
}

void MainWindow::bringToFront() {
    if (isHidden() || isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

void MainWindow::tiMainTrayClick(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (isHidden())
        show();
    else if (isMinimized())
        bringToFront();
}
