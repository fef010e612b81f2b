#pragma once
// The scripture data module: NIKAYA.FDB, the option fields, and the settings operations.
#include "SettingsStore.h"
#include "firebird/Firebird.h"

#include <QObject>
#include <QPalette>
#include <QString>

class ScriptureDatabase : public QObject, public SettingsStore::NikayaOptions {
    Q_OBJECT
public:
    // appPath: the folder the program's files are opened in; the executable's folder by default.
    explicit ScriptureDatabase(QObject *parent = nullptr, const QString &appPath = QString());

    Fb::Database dbNikaya;
    // The program never writes the scripture file, which may well be a read-only database.
    Fb::Transaction trNikaya{dbNikaya, Fb::Transaction::Access::ReadOnly};
    bool vIsOKNikaya = false;
    // The scripture file could not be opened because another running copy (maybe another user's) holds it.
    bool heldByAnotherCopy = false;

    void ReadSystemOptions();
    void ReadActiveStyle();
    void WirteActiveStyle();
    // System colours (high byte 0xFF) are the desktop's, whatever skin the windows wear.
    QString ColorToHTMLColor(quint32 colour) const;
    // The desktop's colours before any skin; start-up hands in those the look-and-feel module kept.
    QPalette systemPalette;

    // The connection failure message in the given interface language; lines end in a carriage return.
    static QString connectionMessage(int interfaceLang);
    // What start-up says instead when another running copy holds the program's files.
    static QString heldByAnotherCopyMessage(int interfaceLang);

    static QString executableFolder();

private:
    void DataModuleCreate(const QString &appPath);
};
