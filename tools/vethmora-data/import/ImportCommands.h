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
// pair left without a source) from the sample. Notes on what was read go to log.
QList<DictEntry> gatherDictionary(const DictionarySources &sources, QStringList *log = nullptr,
                                  QMap<int, int> *perPair = nullptr, const Progress &progress = {});

// A Progress that writes one line per step and a percentage as it goes, to stderr.
Progress consoleProgress();

bool isImportCommand(const QString &command);
QString importUsage();

// Runs "import-bilara", "import-dpd", "import-stardict" or "import-all" with its arguments (the
// command first), reporting progress through progress (consoleProgress() when empty). After a
// successful import it writes the file markerName (when given) into the output folder, so that a
// rebuild of the sample leaves the imported files alone. Returns the process exit code.
int runImportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err, const Progress &progress = {},
                     const QString &markerName = {});

} // namespace Data::Import
