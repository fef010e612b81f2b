#include "DictionaryDM.h"

#include "app/DbConnection.h"

TfrmDictionaryDM::TfrmDictionaryDM(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("frmDictionaryDM"));
    DataModuleCreate();
}

void TfrmDictionaryDM::DataModuleCreate()
{
    vIsOKDictionary = true;
    try {
        DbConnection::open(dbDictionary, trDictionary, QStringLiteral("PALIDICT.FDB"));
    } catch (const Fb::Error &) {
        // No message: the dictionary commands stay disabled and start-up goes on.
        vIsOKDictionary = false;
    }
}
