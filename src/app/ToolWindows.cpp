#include "ToolWindows.h"

#include "AppContext.h"
#include "Dialogs.h"
#include "Logging.h"
#include "Modules.h"
#include "OptionsDialog.h"
#include "ReadingSession.h"
#include "ScriptureDatabase.h"
#include "about/AboutDialog.h"
#include "dhammapada/DhammapadaWindow.h"
#include "dhammapada/VersePopup.h"
#include "dictionary/DictionaryLookup.h"
#include "dictionary/DictionaryQueries.h"
#include "dictionary/DictionaryWindow.h"
#include "htmlview/HtmlView.h"
#include "notes/HighlightDialog.h"
#include "notes/HighlightsWindow.h"
#include "notes/NotesDatabase.h"
#include "reader/MainWindow.h"
#include "reader/OtherTranslationWindow.h"
#include "reader/SearchWindow.h"
#include "reader/SuttaViewPane.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>

namespace {

const QString kClientsClosedVie = QStringLiteral("Hệ thống dữ liệu chưa sẵn sàng!");
const QString kClientsClosedEng = QStringLiteral("Client database is not open!");

ScriptureDatabase &scripture() {
    return *Modules::scriptureDatabase();
}

// The user database, when it opened at start-up.
NotesDatabase *openClients() {
    NotesDatabase *c = Modules::notesDatabase();
    return c && c->vIsOKClients ? c : nullptr;
}

// The open window of a kind, found by its name as the rest of the program finds it.
template <class W> W *findWindow(const QString &name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            if (auto *window = qobject_cast<W *>(w))
                return window;
    return nullptr;
}

} // namespace

ToolWindows::ToolWindows(MainWindow &main, ReadingSession &session) : QObject(&main), m_main(main), m_session(session) {
    connect(main.acSearchSutas, &QAction::triggered, this, [this] { search(); });
    connect(main.acOrganization, &QAction::triggered, this, [this] { highlights(); });
    connect(main.acDictionary, &QAction::triggered, this, [this] { dictionary(); });
    connect(main.acGetWord, &QAction::triggered, this,
            [this] { lookUp(Dictionary::trimControls(m_main.suttaView->selectedText())); });
    connect(main.suttaPane(), &SuttaViewPane::lookUpRequested, this, &ToolWindows::lookUpAt);
    connect(main.acOtherTranslate, &QAction::triggered, this, [this] { otherTranslation(); });
    connect(main.acFocusHighlight, &QAction::triggered, this, &ToolWindows::captureHighlight);
    connect(main.acPhapCu, &QAction::triggered, this, &ToolWindows::dhammapada);
    connect(main.acPopupPC, &QAction::triggered, this, &ToolWindows::versePopup);
    connect(main.acOption, &QAction::triggered, this, &ToolWindows::options);
    connect(main.acOptionFormat, &QAction::triggered, this, &ToolWindows::options);
    connect(main.acAbout, &QAction::triggered, this, &ToolWindows::about);
}

void ToolWindows::present(QWidget *window) {
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

SearchWindow *ToolWindows::search() {
    SearchWindow *window = findWindow<SearchWindow>(QStringLiteral("frmSearchSutas"));
    if (!window) {
        try {
            window = new SearchWindow(m_session, scripture().dbNikaya, scripture().trNikaya, &m_main);
        } catch (const std::exception &e) {
            qCWarning(lcUi) << "The search window could not be opened:" << e.what();
            return nullptr;
        }
    }
    present(window);
    return window;
}

HighlightsWindow *ToolWindows::highlights() {
    NotesDatabase *clients = openClients();
    if (!clients) {
        Dialogs::plainMessage(trText(kClientsClosedVie, kClientsClosedEng));
        return nullptr;
    }
    auto *window = findWindow<HighlightsWindow>(QStringLiteral("frmFocusHighlight"));
    if (!window) {
        try {
            window = new HighlightsWindow(*clients, m_session, &m_main);
        } catch (const std::exception &e) {
            qCWarning(lcUi) << "The highlights window could not be opened:" << e.what();
            return nullptr;
        }
    }
    present(window);
    return window;
}

DictionaryWindow *ToolWindows::dictionary() {
    DictionaryLookup::acDictionaryExecute(&m_main);
    DictionaryWindow *window = DictionaryLookup::findDictionaryWindow();
    present(window);
    return window;
}

void ToolWindows::lookUp(const QString &word) {
    DictionaryLookup::lookUpWord(&m_main, m_session.language(), word);
    present(DictionaryLookup::findDictionaryWindow());
}

void ToolWindows::lookUpAt(const QPoint &pos) {
    if (!DictionaryLookup::dictionaryReady())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<ToolWindows> self(this);
    m_main.suttaView->wordAt(pos, [self](const QString &word) {
        QGuiApplication::restoreOverrideCursor();
        if (self)
            self->lookUp(DictionaryLookup::wordFromView(word));
    });
}

OtherTranslationWindow *ToolWindows::otherTranslation() {
    const Reader::ContentRow &sutta = m_session.content();
    if (!sutta.valid)
        return nullptr;
    Scripture::PageSettings settings;
    settings.backgroundHtml = scripture().ColorToHTMLColor(scripture().vBgColor);
    settings.fontName = GlobalFontName;
    settings.marginWidth = scripture().vMarginWidth;
    OtherTranslationWindow *window =
        OtherTranslationWindow::open(&m_main, sutta.idNic, sutta.nameVie, sutta.contentVieOther, settings, m_lastOther);
    if (!window)
        return nullptr;
    window->openExternalUrl = m_main.openExternalUrl;
    present(window);
    m_lastOther = window;
    return window;
}

void ToolWindows::captureHighlight() {
    NotesDatabase *clients = openClients();
    if (!clients)
        return;
    QUrl pageUrl;
    const Reader::ContentRow sutta = m_main.suttaPane()->pageContent(&pageUrl);
    HighlightDialog::Capture(*clients, sutta, pageUrl, *m_main.suttaView, &m_main);
}

void ToolWindows::dhammapada() {
    auto *phapCu = new DhammapadaWindow(scripture().dbNikaya, scripture().trNikaya, &m_main);
    phapCu->setAttribute(Qt::WA_DeleteOnClose);
    phapCu->setWindowModality(Qt::ApplicationModal);
    phapCu->show();
}

void ToolWindows::versePopup() {
    ShowVersePopup(&m_main, scripture().dbNikaya, scripture().trNikaya);
}

void ToolWindows::options() {
    OptionsDialog dialog(scripture(), &m_main);
    if (dialog.exec() == QDialog::Accepted)
        m_main.ApplyOptions();
}

void ToolWindows::about() {
    AboutDialog dialog(&m_main);
    dialog.openExternalUrl = m_main.openExternalUrl;
    dialog.exec();
}
