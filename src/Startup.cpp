#include "Startup.h"

#include "app/AppContext.h"
#include "app/Appearance.h"
#include "app/Dialogs.h"
#include "app/Modules.h"
#include "app/ReadingSession.h"
#include "app/ScriptureDatabase.h"
#include "app/ToolWindows.h"
#include "dictionary/DictionaryDatabase.h"
#include "notes/NotesDatabase.h"
#include "reader/MainWindow.h"

namespace Startup {

namespace {
ReadingSession *g_session = nullptr;
} // namespace

bool createDataModules(QObject *owner, const QString &appPath) {
    auto *look = new Appearance(owner);
    Modules::setAppearance(look);
    auto *nikaya = new ScriptureDatabase(owner, appPath);
    nikaya->systemPalette = look->systemPalette;
    Modules::setScriptureDatabase(nikaya);
    if (!nikaya->vIsOKNikaya) {
        // The options are still unread here, so the message is in the built-in language.
        Dialogs::plainMessage(nikaya->heldByAnotherCopy
                                  ? ScriptureDatabase::heldByAnotherCopyMessage(GlobalInterfaceLang)
                                  : ScriptureDatabase::connectionMessage(GlobalInterfaceLang));
        return false; // nothing after this may use the closed scripture database
    }
    // Both rely on GlobalAppPath and the options read just above.
    auto *clients = new NotesDatabase(owner);
    // A highlight is deleted only when the user answers Yes to the deletion question.
    clients->confirmDelete = [] {
        try {
            Dialogs::ConfirmDelete();
            return true;
        } catch (const Dialogs::Cancelled &) {
            return false;
        }
    };
    Modules::setNotesDatabase(clients);
    Modules::setDictionaryDatabase(new DictionaryDatabase(owner));
    // Reading positions are kept in the user database when it opened.
    g_session = new ReadingSession(*nikaya, clients->vIsOKClients ? &clients->dbClientNikaya : nullptr, owner);
    return true;
}

void destroyDataModules() {
    delete g_session;
    g_session = nullptr;
    delete Modules::dictionaryDatabase();
    Modules::setDictionaryDatabase(nullptr);
    delete Modules::notesDatabase();
    Modules::setNotesDatabase(nullptr);
    delete Modules::scriptureDatabase();
    Modules::setScriptureDatabase(nullptr);
    delete Modules::appearance();
    Modules::setAppearance(nullptr);
}

ReadingSession *readingSession() {
    return g_session;
}

MainWindow *createMainWindow(QWidget *parent) {
    auto *main = new MainWindow(*g_session, parent);
    new ToolWindows(*main, *g_session); // the main window's child
    return main;
}

} // namespace Startup
