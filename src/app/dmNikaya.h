#pragma once
// The scripture data module: NIKAYA.FDB, the option fields, and the settings operations.
#include "SettingsStore.h"
#include "firebird/Firebird.h"

#include <QObject>
#include <QString>

class TfrmNikayaDM : public QObject, public SettingsStore::NikayaOptions {
    Q_OBJECT
public:
    // appPath: the folder the program's files are opened in; the executable's folder by default.
    explicit TfrmNikayaDM(QObject *parent = nullptr, const QString &appPath = QString());

    Fb::Database dbNikaya;
    // The program never writes the scripture file, which may well be a read-only database.
    Fb::Transaction trNikaya{dbNikaya, Fb::Transaction::Access::ReadOnly};
    bool vIsOKNikaya = false;

    void ReadSystemOptions();
    void ReadActiveStyle();
    void WirteActiveStyle();
    QString ColorToHTMLColor(quint32 colour) const;

    // The connection failure message in the given interface language; lines end in a carriage return.
    static QString connectionMessage(int interfaceLang);

    static QString executableFolder();

private:
    void DataModuleCreate(const QString &appPath);
};
