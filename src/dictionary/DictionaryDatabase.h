#pragma once
// The dictionary data module: PALIDICT.FDB, read through its three selectable procedures.
#include "firebird/Firebird.h"

#include <QObject>

class DictionaryDatabase : public QObject {
    Q_OBJECT
public:
    explicit DictionaryDatabase(QObject *parent = nullptr);

    Fb::Database dbDictionary;
    // Read only, like the scripture file.
    Fb::Transaction trDictionary{dbDictionary, Fb::Transaction::Access::ReadOnly};
    bool vIsOKDictionary = false; // decided once at creation

private:
    void DataModuleCreate();
};
