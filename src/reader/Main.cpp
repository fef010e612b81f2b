#include "Main.h"

#include "CollectionTreeModel.h"
#include "OtherTranslation.h"
#include "SuttaViewPane.h"
#include "TreeLayout.h"
#include "TreeQuery.h"
#include "about/About.h"
#include "about/AboutLinks.h"
#include "app/DMInterface.h"
#include "app/Dialogs.h"
#include "app/GlobalUnit.h"
#include "app/InterfaceLanguage.h"
#include "app/LinkPolicy.h"
#include "app/Logging.h"
#include "app/Modules.h"
#include "app/Options.h"
#include "app/SettingsStore.h"
#include "app/ToolkitLanguage.h"
#include "app/dmNikaya.h"
#include "dhammapada/PhapCu.h"
#include "dhammapada/PopupNikaya.h"
#include "dhammapada/PopupSchedule.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryLookup.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "htmlview/ViewShortcuts.h"
#include "localization/Localization.h"
#include "notes/Favourites.h"
#include "notes/FocusEdit.h"
#include "notes/FocusHighlight.h"
#include "notes/dmClients.h"
#include "registry/Registry.h"
#include "scripture/PageBuilder.h"
#include "scripture/Scripture.h"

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
#include <QPointer>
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
const QString kClientsClosedVie = QStringLiteral("Hệ thống dữ liệu chưa sẵn sàng!");
const QString kClientsClosedEng = QStringLiteral("Client database is not open!");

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
    InitReader();
    // Favourite markers: read once per tree load, then set on each row as it arrives.
    auto markers = std::make_shared<Notes::FavouriteMarkers>(Modules::clientsDM());
    qryTreeSutasBeforeOpen = [markers] { markers->reload(); };
    qryTreeSutasCalcFields = [markers](Reader::TreeRow &row) {
        markers->calcFields(row.idNic, row.hasOtherContent, row.favSutta);
    };
    // Shortcuts of the window (copy, select all) must win over the view's own key handling.
    ViewShortcutFilter::install(ebContent);
    LoadContentData();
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
    case Reader::kParallel:
        pressContentButton(Reader::kParallel);
        acNamePAL->trigger();
        break;
    default:
        break;
    }
    m_suttaPane->showMarginWidth(dm()->vMarginWidth);
    vStartTime = QDateTime::currentDateTime();
    vRunTime = vStartTime;
}

void TfrmMain::LoadNikayaTree() {
    m_loadedFilterText = edFilterSutta->text();
    const QString filter = m_loadedFilterText.trimmed();
    const QString sql = Reader::treeSql(vDefTreeSuttaSQL, filter, nameColumnShown(Reader::NamePali),
                                        nameColumnShown(Reader::NameVie), nameColumnShown(Reader::NameEng));
    QList<Reader::TreeRow> rows;
    if (qryTreeSutasBeforeOpen)
        qryTreeSutasBeforeOpen();
    try {
        rows = Reader::fetchTreeRows(dm()->dbNikaya, dm()->trNikaya, sql, vNikayaBook, Reader::searchTextParam(filter),
                                     qryTreeSutasCalcFields);
    } catch (const Fb::Error &e) {
        m_treeModel->clear();
        showError(e.message());
        return;
    }
    m_treeModel->setRows(rows);
    int target = -1;
    if (vIsInit) {
        const int idNic = Reader::startSutta(dm()->vOpenSutta, dm()->vLastSutta, vNikayaBook, Reader::randomSource());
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
    m_suttaPane->pressLanguageButton(aLang);
}

void TfrmMain::dsTreeSutasDataChange() {
    if (m_contentOpen)
        openContentForCurrentRow();
    updateActions();
}

void TfrmMain::openContentForCurrentRow() {
    const Reader::TreeRow *row = currentTreeRow();
    Reader::ContentRow content;
    if (row) {
        try {
            content = Reader::fetchContentRow(dm()->dbNikaya, dm()->trNikaya, row->idNic);
        } catch (const Fb::Error &e) {
            showError(e.message()); // the view keeps what it shows
            return;
        }
    }
    m_content = content;
    if (content.valid && !m_walkingHistory)
        m_history.visit({content.idNik, content.idNic});
    ViewSutta(dm()->vLanguageSutta);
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

void TfrmMain::ViewSutta(int aLang) {
    const QString background = dm()->ColorToHTMLColor(dm()->vBgColor);
    ebContent->setHostStyleSheet(Scripture::hostStyleSheet(background));
    Scripture::PageSettings settings;
    settings.backgroundHtml = background;
    settings.fontName = GlobalFontName;
    settings.marginWidth = dm()->vMarginWidth;
    const Reader::TreeRow *row = currentTreeRow();
    const QString heading = Scripture::placeholderHeading(
        row && row->isNode(), GlobalInterfaceLang, row ? row->nameVie : QString(), row ? row->nameEng : QString());
    const QByteArray content = m_content.valid ? m_content.content(aLang) : QByteArray();
    // A sutta without this language offers the ones it has, as the content bar's buttons would.
    QList<Scripture::PageLink> links;
    if (content.isEmpty())
        for (const int mode : Reader::availableModes(m_content, aLang))
            links.append({Reader::modeLinkText(mode, GlobalInterfaceLang),
                          HtmlView::commandLink(QStringLiteral("content/%1").arg(mode))});
    storeReadingPosition(); // of the page about to go
    m_pageSutta = content.isEmpty() ? 0 : m_content.idNic;
    m_pageSettled = false;
    ++m_placeSerial;
    // A printed page is headed by the row's name in the language read, and footed by its place in the canon.
    QString title, address;
    if (row) {
        title = (aLang == 0 || aLang == Reader::kParallel) ? row->namePal : aLang == 2 ? row->nameEng : row->nameVie;
        if (QAbstractButton *collection = m_collectionGroup->button(vNikayaBook))
            address = collection->text();
        if (!row->isNode() && row->numberNic > 0)
            address += QLatin1Char(' ') + QString::number(row->numberNic);
    }
    ebContent->setDocumentTitle(title);
    ebContent->setDocumentAddress(address.trimmed());
    FIsStartPage = true;
    ebContent->loadHtml(Scripture::buildPage(content, settings, heading, links));
    FIsStartPage = false;
    m_pageContent = content.isEmpty() ? Reader::ContentRow{} : m_content;
    m_pageUrl = content.isEmpty() ? QUrl() : ebContent->loadedUrl();
}

void TfrmMain::SetContentLanguage(int aLang) {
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
    SettingsStore::WriteMarginWidth(width);
    dm()->vMarginWidth = width;
    ViewSutta(dm()->vLanguageSutta);
    m_suttaPane->showMarginWidth(width);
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

void TfrmMain::acOptionExecute() {
    TfrmOptions dialog(*dm(), this);
    if (dialog.exec() == QDialog::Accepted)
        ApplyOptions();
}

void TfrmMain::acOtherTranslateExecute() {
    const Reader::TreeRow *row = currentTreeRow();
    if (!row || !m_content.valid || m_content.idNic != row->idNic)
        return;
    Scripture::PageSettings settings;
    settings.backgroundHtml = dm()->ColorToHTMLColor(dm()->vBgColor);
    settings.fontName = GlobalFontName;
    settings.marginWidth = dm()->vMarginWidth;
    if (auto *window = TfrmOtherTranslation::open(this, row->idNic, row->nameVie, m_content.contentVieOther, settings))
        window->openExternalUrl = openExternalUrl;
}

void TfrmMain::acAboutExecute() {
    TfrmGioithieu dialog(this);
    dialog.openExternalUrl = openExternalUrl;
    dialog.exec();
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

void TfrmMain::ebContentDocumentComplete() {
    placePage();
    if (vFindSuttaStr.isEmpty())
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
    *cancel = Reader::followClickedLink(url, ebContent->url(), openExternalUrl);
}

void TfrmMain::lookUpWordAt(const QPoint &pos) {
    if (!dictionaryReady())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<TfrmMain> self(this);
    ebContent->wordAt(pos, [self](const QString &word) {
        QGuiApplication::restoreOverrideCursor();
        if (self)
            DictionaryLookup::lookUpWord(self, self->contentLanguage(), DictionaryLookup::wordFromView(word));
    });
}

bool TfrmMain::dictionaryReady() const {
    const TfrmDictionaryDM *dictionary = Modules::dictionaryDM();
    return dictionary && dictionary->vIsOKDictionary;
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
// What tool windows ask of the reader

bool TfrmMain::showSutta(int idNik, int idNic) {
    // The same way a click does: the collection's command, then the tree's row; the page follows the row.
    QAction *const collections[] = {acDN, acMN, acAN, acSN, acKN};
    if (Scripture::isCollection(idNik) && idNik != vNikayaBook)
        collections[idNik - Scripture::kFirstCollection]->trigger();
    return LocateSutta(idNic);
}

void TfrmMain::markText(const QString &phrase, const QString &backgroundColor, bool scroll) {
    ebContent->markAll(phrase, backgroundColor, scroll);
}

void TfrmMain::clearMarks() {
    ebContent->clearMarks();
}

Reader::ContentRow TfrmMain::pageContent(QUrl *pageUrl) const {
    if (pageUrl)
        *pageUrl = m_pageUrl;
    return m_pageContent;
}

int TfrmMain::contentLanguage() const {
    return dm()->vLanguageSutta;
}

// ---------------------------------------------------------------------------------------------
// The Dhammapada window and the verse popup

void TfrmMain::acPhapCuExecute() {
    auto *phapCu = new TfrmPhapCu(dm()->dbNikaya, dm()->trNikaya, this);
    phapCu->setAttribute(Qt::WA_DeleteOnClose);
    phapCu->setWindowModality(Qt::ApplicationModal);
    phapCu->show();
}

void TfrmMain::acPopupPCExecute() {
    ShowVersePopup(this, dm()->dbNikaya, dm()->trNikaya);
}

void TfrmMain::Timer1Timer() {
    vRunTime = Dhammapada::nextRunTime(vRunTime);
    if (Dhammapada::popupDue(vStartTime, vRunTime, dm()->vPopupActive, dm()->vPopupTime))
        acPopupPC->trigger();
}

// ---------------------------------------------------------------------------------------------
// Updates and events

void TfrmMain::updateActions() {
    acCopy->setEnabled(ebContent->hasSelection() && !ebContent->selectedText().isEmpty());
    acDictionary->setEnabled(dictionaryReady());
    acGetWord->setEnabled(dictionaryReady());
    const bool numbers = numberColumnShown();
    acShowIndexSutas->setChecked(numbers);
    acShowIndexSutas->setText(numbers ? trText(kHideNumbersVie, kHideNumbersEng)
                                      : trText(kShowNumbersVie, kShowNumbersEng));
    const Reader::TreeRow *row = currentTreeRow();
    const bool vietnamese = dm()->vLanguageSutta == 1;
    const bool other = row && row->hasOtherContent == 1 && vietnamese;
    acOtherTranslate->setVisible(other);
    acOtherTranslate->setEnabled(other);
    acBack->setEnabled(m_history.canGoBack());
    acForward->setEnabled(m_history.canGoForward());

    const bool clients = openClients() != nullptr;
    acOrganization->setEnabled(clients);
    // A highlight belongs to a sutta: a chapter's page has none to keep it under.
    acFocusHighlight->setEnabled(clients && m_pageContent.valid && ebContent->hasSelection());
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
    if (!clients || !row || row->isNode() || !m_content.valid)
        return;
    const int idNic = row->idNic;
    try {
        Notes::toggleFavourite(*clients, m_content);
    } catch (const Fb::Error &e) {
        showError(e.message());
        return;
    }
    // Every marker is read again; the same sutta stays selected, and its page as the reader left it.
    m_contentOpen = false;
    LoadNikayaTree();
    LocateSutta(idNic);
    m_contentOpen = true;
    const Reader::TreeRow *now = currentTreeRow();
    if (!now || now->idNic != m_content.idNic)
        openContentForCurrentRow();
    updateActions();
}

void TfrmMain::acFocusHighlightExecute() {
    if (TfrmClientsDM *clients = openClients())
        TfrmFocusEdit::Capture(*clients, *this, this);
}

void TfrmMain::acOrganizationExecute() {
    TfrmClientsDM *clients = openClients();
    if (!clients) {
        Dialogs::plainMessage(trText(kClientsClosedVie, kClientsClosedEng));
        return;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmFocusHighlight")) {
            if (w->isMinimized())
                w->showNormal();
            // Brought to the front too: behind the main window it would seem not to open at all.
            w->raise();
            w->activateWindow();
            return;
        }
    }
    try {
        auto *browser = new TfrmFocusHighlight(*clients, *this, this);
        browser->setObjectName(QStringLiteral("frmFocusHighlight"));
        browser->show();
    } catch (const std::exception &e) {
        qCWarning(lcUi) << "The highlights window could not be opened:" << e.what();
    }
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
    storeReadingPosition();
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
