#include "Startup.h"

#include "app/DMInterface.h"
#include "app/Modules.h"
#include "app/dmNikaya.h"
#include "dictionary/DictionaryDM.h"
#include "notes/dmClients.h"

namespace Startup {

bool createDataModules(QObject *owner, const QString &appPath)
{
    Modules::setInterfaceDM(new TInterfaceDM(owner));
    auto *nikaya = new TfrmNikayaDM(owner, appPath);
    Modules::setNikayaDM(nikaya);
    if (!nikaya->vIsOKNikaya)
        return false;  // nothing after this may use the closed scripture database
    // Both rely on GlobalAppPath and the options read just above.
    Modules::setClientsDM(new TfrmClientsDM(owner));
    Modules::setDictionaryDM(new TfrmDictionaryDM(owner));
    return true;
}

void destroyDataModules()
{
    delete Modules::dictionaryDM();
    Modules::setDictionaryDM(nullptr);
    delete Modules::clientsDM();
    Modules::setClientsDM(nullptr);
    delete Modules::nikayaDM();
    Modules::setNikayaDM(nullptr);
    delete Modules::interfaceDM();
    Modules::setInterfaceDM(nullptr);
}

}  // namespace Startup
