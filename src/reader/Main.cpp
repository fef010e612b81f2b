#include "Main.h"

#include "CollectionTreeModel.h"
#include "SuttaViewPane.h"
#include "TreeLayout.h"
#include "TreeQuery.h"
#include "about/AboutLinks.h"
#include "app/DMInterface.h"
#include "app/Dialogs.h"
#include "app/GlobalUnit.h"
#include "app/InterfaceLanguage.h"
#include "app/Logging.h"
#include "app/Modules.h"
#include "app/SettingsStore.h"
#include "app/ToolkitLanguage.h"
#include "app/dmNikaya.h"
#include "dhammapada/PopupSchedule.h"
#include "dictionary/DictionaryLookup.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "htmlview/ViewShortcuts.h"
#include "localization/Localization.h"
#include "notes/Favourites.h"
#include "notes/dmClients.h"
#include "registry/Registry.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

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
const QString kUnmarkVie = QStringLiteral("Bỏ dấu quan tâm");
const QString kUnmarkEng = QStringLiteral("Unimportant");
const QString kMarkVie = QStringLiteral("Đánh dấu cần quan tâm");
const QString kMarkEng = QStringLiteral("Important");

// The window is only made once the scripture module has opened its database.
TfrmNikayaDM *dm() {
    return Modules::nikayaDM();
}

// Where the language files and the toolkit's translations lie: beside the databases.
QString programFolder() {
    return GlobalAppPath.isEmpty() ? QCoreApplication::applicationDirPath() : GlobalAppPath;
}

// The user database, when it opened at start-up.
TfrmClientsDM *openClients() {
    TfrmClientsDM *c = Modules::clientsDM();
    return c && c->vIsOKClients ? c : nullptr;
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

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and first show

void TfrmMain::FormCreate() {
    FillSkinList();
    FillLanguageList();
    // Favourite markers: read once per tree load, then set on each row as it arrives.
    auto markers = std::make_shared<Notes::FavouriteMarkers>(Modules::clientsDM());
    qryTreeSutasBeforeOpen = [markers] { markers->reload(); };
    qryTreeSutasCalcFields = [markers](Reader::TreeRow &row) {
        markers->calcFields(row.idNic, row.hasOtherContent, row.favSutta);
    };
    // Shortcuts of the window (copy, select all) must win over the view's own key handling.
    ViewShortcutFilter::install(ebContent);
    connect(&m_session, &ReadingSession::changed, this, &TfrmMain::followSession);
    connect(&m_session, &ReadingSession::failed, this, &TfrmMain::showError);
    InitReader();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(Dhammapada::kPopupTickMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start();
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
    dm()->ReadActiveStyle();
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
    const QString folder = programFolder();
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
    ToolkitLanguage::apply(GlobalInterfaceLang, programFolder()); // the print, save and message dialogs
    updateActions();                                              // captions made at run time follow at once
}

void TfrmMain::FormShow() {
    dbtSutas->expandAll();
    // Positioned before the window had its size: show the start row with the chapters above it.
    dbtSutas->scrollToTop();
    dbtSutas->scrollTo(dbtSutas->currentIndex());
    dbtSutas->setFocus(); // the keys move through the suttas from the start, not the first button on a bar
    acChangeLang->trigger();
    dkLang->apply();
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
    const int collection = Reader::startCollection(dm()->vOpenSutta, dm()->vLastNikaya, 0, Reader::randomSource());
    pressCollectionButton(collection);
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
    // The start sutta counts as the reader's choice: Back from the next one comes back to it.
    loadAndShow(collection, ReadingSession::Choice::Chosen);
}

void TfrmMain::LoadNikayaTree(int collection) {
    m_loadedFilterText = edFilterSutta->text();
    m_treeCollection = collection;
    const QString filter = m_loadedFilterText.trimmed();
    const QString sql = Reader::treeSql(vDefTreeSuttaSQL, filter, nameColumnShown(Reader::NamePali),
                                        nameColumnShown(Reader::NameVie), nameColumnShown(Reader::NameEng));
    QList<Reader::TreeRow> rows;
    if (qryTreeSutasBeforeOpen)
        qryTreeSutasBeforeOpen();
    const QScopedValueRollback following(m_followingSession, true);
    try {
        rows = Reader::fetchTreeRows(dm()->dbNikaya, dm()->trNikaya, sql, collection, Reader::searchTextParam(filter),
                                     qryTreeSutasCalcFields);
    } catch (const Fb::Error &e) {
        m_treeModel->clear();
        showError(e.message());
        return;
    }
    m_treeModel->setRows(rows);
    int target = -1;
    if (vIsInit) {
        const int idNic = Reader::startSutta(dm()->vOpenSutta, dm()->vLastSutta, collection, Reader::randomSource());
        target = m_treeModel->findIdNic(idNic);
    }
    if (target < 0 && !rows.isEmpty())
        target = 0; // the query stays on its first row
    dbtSutas->expandAll();
    // A new load shows the tree from its top, chapters above the first sutta included, wherever the last
    // collection was scrolled to.
    dbtSutas->scrollToTop();
    if (target >= 0) {
        const QModelIndex idx = m_treeModel->indexOfRow(target, dbtSutas->treePosition());
        dbtSutas->setCurrentIndex(idx);
        dbtSutas->scrollTo(idx);
    }
}

void TfrmMain::loadAndShow(int collection, ReadingSession::Choice choice) {
    // The page is built once, for the row the tree ends on.
    LoadNikayaTree(collection);
    const Reader::TreeRow *row = currentTreeRow();
    m_session.showRow(collection, row ? row->idNic : 0, choice);
    updateActions();
}

void TfrmMain::LoadContentData() {
    loadAndShow(m_treeCollection, vIsInit ? ReadingSession::Choice::Chosen : ReadingSession::Choice::Passing);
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
    if (m_nameColumnFitter)
        m_nameColumnFitter->fit();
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
    pressCollectionButton(nikaya);
    loadAndShow(nikaya, ReadingSession::Choice::Chosen);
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

void TfrmMain::dsTreeSutasDataChange() {
    if (!m_followingSession) {
        const Reader::TreeRow *row = currentTreeRow();
        m_session.showRow(m_treeCollection, row ? row->idNic : 0, ReadingSession::Choice::Chosen);
    }
    updateActions();
}

void TfrmMain::followSession(ReadingSession::Changes what) {
    if (what & (ReadingSession::CollectionChanged | ReadingSession::RowChanged)) {
        const QScopedValueRollback following(m_followingSession, true);
        const int collection = m_session.collection();
        if (collection != m_treeCollection) {
            pressCollectionButton(collection);
            LoadNikayaTree(collection);
        }
        const int row = m_session.row();
        const Reader::TreeRow *current = currentTreeRow();
        if (!current || current->idNic != row) {
            if (!LocateSutta(row) && row > 0 && !edFilterSutta->text().trimmed().isEmpty()) {
                // The filter hides the row the reader went to: it gives way, so that the tree can stand on it.
                edFilterSutta->clear();
                LoadNikayaTree(collection);
                LocateSutta(row);
            }
            current = currentTreeRow();
            if (current && current->idNic != row)
                dbtSutas->setCurrentIndex({});
        }
    }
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
        // Keys that leave the text as it is (Shift, Ctrl, Tab, Home, the arrows ...) leave the tree too.
        if (edFilterSutta->text() != m_loadedFilterText)
            LoadContentData();
    }
}

// ---------------------------------------------------------------------------------------------
// Sutta view

void TfrmMain::SetContentLanguage(int aLang) {
    if (vIsInit) {
        m_suttaPane->pressLanguageButton(dm()->vLanguageSutta); // a click during start-up changes nothing
        return;
    }
    m_session.setLanguage(aLang);
    updateActions();
}

void TfrmMain::ApplyOptions() {
    m_session.reload();
}

void TfrmMain::acHelpExecute() {
    // What the desktop answers (no such file, no viewer) is its own business.
    const QString folder = GlobalAppPath.isEmpty() ? QCoreApplication::applicationDirPath() : GlobalAppPath;
    if (openExternalUrl)
        openExternalUrl(About::userGuideUrl(folder));
}

void TfrmMain::acUpdateInfoExecute() {
    if (openExternalUrl)
        openExternalUrl(About::updateInfoUrl());
}

// ---------------------------------------------------------------------------------------------
// The verse popup's schedule

void TfrmMain::Timer1Timer() {
    vRunTime = Dhammapada::nextRunTime(vRunTime);
    if (Dhammapada::popupDue(vStartTime, vRunTime, dm()->vPopupActive, dm()->vPopupTime))
        acPopupPC->trigger();
}

// ---------------------------------------------------------------------------------------------
// Updates and events

void TfrmMain::updateActions() {
    acCopy->setEnabled(ebContent->hasSelection() && !ebContent->selectedText().isEmpty());
    acDictionary->setEnabled(DictionaryLookup::dictionaryReady());
    acGetWord->setEnabled(DictionaryLookup::dictionaryReady());
    const bool numbers = numberColumnShown();
    acShowIndexSutas->setChecked(numbers);
    acShowIndexSutas->setText(numbers ? trText(kHideNumbersVie, kHideNumbersEng)
                                      : trText(kShowNumbersVie, kShowNumbersEng));
    const Reader::TreeRow *row = currentTreeRow();
    const bool vietnamese = dm()->vLanguageSutta == 1;
    const bool other = row && row->hasOtherContent == 1 && vietnamese;
    acOtherTranslate->setVisible(other);
    acOtherTranslate->setEnabled(other);
    acBack->setEnabled(m_session.canGoBack());
    acForward->setEnabled(m_session.canGoForward());

    const bool clients = openClients() != nullptr;
    acOrganization->setEnabled(clients);
    // A highlight belongs to a sutta: a chapter's page has none to keep it under.
    acFocusHighlight->setEnabled(clients && m_session.showsText() && ebContent->hasSelection());
    acFavSutta->setEnabled(clients);
    const bool favourite = row && (row->favSutta == 1 || row->favSutta == 2);
    acFavSutta->setText(favourite ? trText(kUnmarkVie, kUnmarkEng) : trText(kMarkVie, kMarkEng));
}

// ---------------------------------------------------------------------------------------------
// The user's notes

void TfrmMain::acFavSuttaExecute() {
    TfrmClientsDM *clients = openClients();
    const Reader::TreeRow *row = currentTreeRow();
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
    LoadNikayaTree(m_treeCollection);
    followSession(ReadingSession::RowChanged);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edFilterSutta) {
        if (event->type() == QEvent::KeyRelease)
            edFilterSuttaKeyUp(static_cast<QKeyEvent *>(event)->key());
        else if (event->type() == QEvent::MouseButtonDblClick)
            acPopupPC->trigger();
        return false;
    }
    if (watched == dbtSutas->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        // The side buttons go Back and Forward over the tree too, and never pick the row under the mouse.
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            if (event->type() == QEvent::MouseButtonPress)
                button == Qt::BackButton ? m_session.goBack() : m_session.goForward();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::mousePressEvent(QMouseEvent *event) {
    // The mouse's side buttons, anywhere in the window the controls leave them to it.
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        event->button() == Qt::BackButton ? m_session.goBack() : m_session.goForward();
        event->accept();
        return;
    }
    QMainWindow::mousePressEvent(event);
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
