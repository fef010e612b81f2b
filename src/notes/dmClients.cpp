#include "dmClients.h"

#include "app/DbConnection.h"
#include "app/Logging.h"
#include "scripture/Scripture.h"

// The list of highlights with their suttas; filters are added below it, ordering by the window.
const QString TfrmClientsDM::kFocusSelectSQL = QStringLiteral(
    R"SQL(select F.ID_FOC, F.NAME_FOC, F.TEXT_FOC, F.PRIORITY_FOC, F.DESC_FOC, F.NIK_SUT, F.NIC_SUT, S.NAME_SUT_VIE,
       S.NAME_SUT_PAL, S.NAME_SUT_ENG, S.FAVOURITE_SUT, F.DATETIME_FOC, F.KEYWORD_FOC
from SUTTA_TEXT_FOCUS F
inner join SUTTA_LIST S on (S.NIK_SUT = F.NIK_SUT and S.NIC_SUT = F.NIC_SUT)  )SQL");

TfrmClientsDM::TfrmClientsDM(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmClientsDM"));
    DataModuleCreate();
}

void TfrmClientsDM::DataModuleCreate() {
    vIsOKClients = true;
    try {
        DbConnection::open(dbClientNikaya, trClientNikaya, Scripture::kUserFile);
    } catch (const Fb::Error &e) {
        qCWarning(lcCore) << Scripture::kUserFile << "could not be opened:" << e.message();
        // The program runs on without favourites and highlights; their commands stay disabled.
        vIsOKClients = false;
        return;
    }
    vDefFocusSQL = kFocusSelectSQL;
}
