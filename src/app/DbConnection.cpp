#include "DbConnection.h"

#include "AppContext.h"
#include "SettingsStore.h"

namespace DbConnection {

void open(Fb::Database &db, Fb::Transaction &tr, const QString &fileName, const QString &lcCtype) {
    if (tr.isActive())
        tr.rollback();
    db.detach();
    Fb::ConnectParams params; // any parameters given before are replaced as a whole
    params.path = GlobalAppPath + fileName;
    params.dialect = 3;
    params.lcCtype = lcCtype;
    params.user = QStringLiteral("SYSDBA");
    params.password = SettingsStore::databasePassword();
    db.attach(params);
    tr.start();
}

} // namespace DbConnection
