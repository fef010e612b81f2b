#pragma once
// Fresh database files for a test, made from the project's sample data.
#include "DataStore.h"
#include "SampleData.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace Fixtures {

enum Database { Nikaya = 1, Client = 2, Dictionary = 4, All = 7 };

inline void makeDatabases(const QString &dir, int which = All) {
    static const Data::ScriptureRows sample = Data::sampleScripture();
    if (which & Nikaya)
        Data::writeScripture(QDir(dir).filePath(QStringLiteral("NIKAYA.FDB")), sample);
    if (which & Client)
        Data::syncClientDatabase(QDir(dir).filePath(QStringLiteral("NIKAYACLIENT.FDB")), sample);
    if (which & Dictionary)
        Data::writeDictionary(QDir(dir).filePath(QStringLiteral("PALIDICT.FDB")), Data::sampleDictionary(), {},
                              Data::sampleInflections());
#ifdef VETHMORA_SOURCE_DIR
    // The main window also opens the skin file beside the databases; without it start-up reports it missing.
    QFile::copy(QStringLiteral(VETHMORA_SOURCE_DIR "/data/skins/AllSkins.skinres"),
                QDir(dir).filePath(QStringLiteral("AllSkins.skinres")));
#endif
}

} // namespace Fixtures
