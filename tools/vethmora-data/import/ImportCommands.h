#pragma once
// The data tool's import commands: real texts and dictionaries into the program's database files.

#include "DataModel.h"
#include "DataStore.h"
#include "Dictionaries.h"

#include <QMap>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <optional>

namespace Data::Import {

// Where the real data is looked for by default: ../shared/corpus beside the source tree.
QString defaultCorpusDir();

struct DictionarySources {
    QString stardictDir; // holding vi-en/, fr-vi/, vi-fr/; empty or missing: those pairs are not read
    QString dpdDir;      // node_modules holding the Digital Pali Dictionary; empty: not read
};

// What the sources of a dictionary import bring: the merged entries (one per headword) of each pair they fill,
// and the inflected Pali forms when a source has them.
struct DictionaryImport {
    QMap<int, QList<DictEntry>> pairs;
    QMap<int, std::shared_ptr<StarDictPair>> streamed; // pairs read entry by entry as they are written
    std::optional<QList<InflectionRow>> inflections;
    QStringList log;     // what was read, one line each
    QStringList refused; // sources that are there but cannot be used, and why; their pairs are not replaced
};

// Reads every source found. Pairs: 2 vi-en, 1 its reverse, 3 fr-vi, 4 vi-fr, 8 the Digital Pali Dictionary,
// 7 its reverse, with the Digital Pali Dictionary's inflected forms. A source that is there but cannot be read, or
// holds no headwords, is listed in refused instead of throwing.
DictionaryImport readDictionarySources(const DictionarySources &sources, const Progress &progress = {});

// Writes PALIDICT.FDB in outDir: the import's pairs (and its inflected forms, when it has them) replace theirs;
// every other pair and the inflected forms keep the rows the current file holds, or get the sample's when there is
// no file yet. Says on out what it replaces and what it keeps before it writes. Throws Data::Error, changing
// nothing, when the import brings no pair or the current file cannot be read.
void writeDictionaryImport(DictionaryImport import, const QString &outDir, QTextStream &out,
                           const Progress &progress = {});

// The exit status of a command that wrote its files but had to leave some sources out (each said on err).
constexpr int kExitIncomplete = 3;

// The import commands (their command line is in CommandLine.cpp). Each first claims the files it replaces or
// changes in outDir, so nothing is touched while a running program holds one, and throws Data::Error or
// Fb::Error when it fails; the ones returning int give 1 for a missing source (said on err), 0 when done and
// kExitIncomplete when done without the sources said on err.
void importBilara(const QString &bilaraDir, const QString &outDir, bool force, QTextStream &out,
                  const Progress &progress);
int importDpd(const QString &nodeModules, const QString &outDir, QTextStream &out, QTextStream &err,
              const Progress &progress);
void importStarDict(int pair, const QString &dir, const QString &outDir, QTextStream &out, const Progress &progress);
int importAll(const QString &corpus, const QString &bilaraDir, const QString &stardictDir, const QString &dpdDir,
              const QString &outDir, bool force, QTextStream &out, QTextStream &err, const Progress &progress);

} // namespace Data::Import
