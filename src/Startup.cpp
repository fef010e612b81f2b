#include "Startup.h"

#include "app/DMInterface.h"
#include "app/Dialogs.h"
#include "app/GlobalUnit.h"
#include "app/Modules.h"
#include "app/ReadingSession.h"
#include "app/ToolWindows.h"
#include "app/dmNikaya.h"
#include "dictionary/DictionaryDM.h"
#include "notes/dmClients.h"
#include "reader/Main.h"

namespace Startup {

namespace {
ReadingSession *g_session = nullptr;
} // namespace

bool createDataModules(QObject *owner, const QString &appPath) {
    auto *look = new TInterfaceDM(owner);
    Modules::setInterfaceDM(look);
    auto *nikaya = new TfrmNikayaDM(owner, appPath);
    nikaya->systemPalette = look->systemPalette;
    Modules::setNikayaDM(nikaya);
    if (!nikaya->vIsOKNikaya) {
        // The options are still unread here, so the message is in the built-in language.
        Dialogs::plainMessage(nikaya->heldByAnotherCopy ? TfrmNikayaDM::heldByAnotherCopyMessage(GlobalInterfaceLang)
                                                        : TfrmNikayaDM::connectionMessage(GlobalInterfaceLang));
        return false; // nothing after this may use the closed scripture database
    }
    // Both rely on GlobalAppPath and the options read just above.
    auto *clients = new TfrmClientsDM(owner);
    // A highlight is deleted only when the user answers Yes to the deletion question.
    clients->confirmDelete = [] {
        try {
            Dialogs::ConfirmDelete();
            return true;
        } catch (const Dialogs::Cancelled &) {
            return false;
        }
    };
    Modules::setClientsDM(clients);
    Modules::setDictionaryDM(new TfrmDictionaryDM(owner));
    // Reading positions are kept in the user database when it opened.
    g_session = new ReadingSession(*nikaya, clients->vIsOKClients ? &clients->dbClientNikaya : nullptr, owner);
    return true;
}

void destroyDataModules() {
    delete g_session;
    g_session = nullptr;
    delete Modules::dictionaryDM();
    Modules::setDictionaryDM(nullptr);
    delete Modules::clientsDM();
    Modules::setClientsDM(nullptr);
    delete Modules::nikayaDM();
    Modules::setNikayaDM(nullptr);
    delete Modules::interfaceDM();
    Modules::setInterfaceDM(nullptr);
}

ReadingSession *readingSession() {
    return g_session;
}

TfrmMain *createMainWindow(QWidget *parent) {
    auto *main = new TfrmMain(*g_session, parent);
    new ToolWindows(*main, *g_session); // the main window's child
    return main;
}

} // namespace Startup
