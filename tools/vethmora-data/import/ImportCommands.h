#pragma once
// The data tool's import commands: real texts and dictionaries into the program's database files.

#include "DataModel.h"
#include "DataStore.h"

#include <QMap>
#include <QStringList>
#include <QTextStream>

namespace Data::Import {

// Where the real data is looked for by default: ../shared/corpus beside the source tree.
QString defaultCorpusDir();

struct DictionarySources {
    QString stardictDir;          // holding vi-en/, fr-vi/, vi-fr/; empty or missing: those pairs are skipped
    QString dpdDir;               // node_modules holding the Digital Pali Dictionary; empty: skipped
    bool sampleForMissing = true; // pairs without a real source keep the sample's entries
};

// Every pair's entries, merged (one per headword) and ready for writeDictionary. Pairs: 2 vi-en,
// 1 its reverse, 3 fr-vi, 4 vi-fr, 8 the Digital Pali Dictionary, 7 its reverse; 5 and 6 (and any
// pair left without a source) from the sample. Notes on what was read go to log. The inflected Pali forms (the
// Digital Pali Dictionary's, else the sample's) go to inflections.
QList<DictEntry> gatherDictionary(const DictionarySources &sources, QStringList *log = nullptr,
                                  QMap<int, int> *perPair = nullptr, const Progress &progress = {},
                                  QList<InflectionRow> *inflections = nullptr);

// The import commands (their command line is in CommandLine.cpp). Each first claims the files it replaces or
// changes in outDir, so nothing is touched while a running program holds one, and throws Data::Error or
// Fb::Error when it fails; the ones returning int give 1 for a missing source (said on err), 0 when done.
void importBilara(const QString &bilaraDir, const QString &outDir, bool force, QTextStream &out,
                  const Progress &progress);
int importDpd(const QString &nodeModules, const QString &outDir, QTextStream &out, QTextStream &err,
              const Progress &progress);
void importStarDict(int pair, const QString &dir, const QString &outDir, QTextStream &out, const Progress &progress);
int importAll(const QString &corpus, const QString &bilaraDir, const QString &stardictDir, const QString &dpdDir,
              const QString &outDir, bool force, QTextStream &out, QTextStream &err, const Progress &progress);

} // namespace Data::Import
