#pragma once
// The user data module: NIKAYACLIENT.FDB, the program's only writable store (favourites, highlights).
#include "firebird/Firebird.h"

#include <QObject>
#include <QString>

class TfrmClientsDM : public QObject {
    Q_OBJECT
public:
    explicit TfrmClientsDM(QObject *parent = nullptr);

    Fb::Database dbClientNikaya;
    Fb::Transaction trClientNikaya{dbClientNikaya};
    bool vIsOKClients = false; // decided once at creation
    QString vDefFocusSQL;      // the highlight list's designed select text

    static const QString kFocusSelectSQL;

private:
    void DataModuleCreate();
};
