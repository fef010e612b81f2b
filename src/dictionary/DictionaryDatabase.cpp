#include "DictionaryDatabase.h"

#include "app/DbConnection.h"
#include "app/Logging.h"
#include "scripture/Scripture.h"

DictionaryDatabase::DictionaryDatabase(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmDictionaryDM"));
    DataModuleCreate();
}

void DictionaryDatabase::DataModuleCreate() {
    vIsOKDictionary = true;
    try {
        DbConnection::open(dbDictionary, trDictionary, Scripture::kDictionaryFile);
    } catch (const Fb::Error &e) {
        qCWarning(lcCore) << Scripture::kDictionaryFile << "could not be opened:" << e.message();
        // No message: the dictionary commands stay disabled and start-up goes on.
        vIsOKDictionary = false;
    }
}
