#pragma once
// The data tool's commands on a data folder that need no outside data: the sample, and the user
// database's sutta list. Both check, before touching a file, that no running program holds it and that no
// favourite or highlight would end up on another text.

#include "DataStore.h"

#include <QTextStream>

namespace Data {

// Written beside imported databases, so that a rebuild does not put the sample back over them.
inline const QString kImportedMarker = QStringLiteral("vethmora-imported.txt");

struct SampleOptions {
    bool unlessImported = false; // the build's own run: leave an imported folder alone, quietly
    bool force = false;          // replace imported data (the marker goes) and let user rows move
};

// Writes NIKAYA.FDB and PALIDICT.FDB from the built-in sample into dir and creates or completes
// NIKAYACLIENT.FDB there. Over imported data it refuses unless told otherwise (see SampleOptions).
// Throws Data::Error.
void runSample(const QString &dir, const SampleOptions &options, QTextStream &out, const Progress &progress = {});

// Creates or completes NIKAYACLIENT.FDB for the NIKAYA.FDB in dir. Returns the rows added.
int runClient(const QString &dir, bool force, QTextStream &out);

// The user rows a change from previous to next would move (see movedUserRows). Throws Data::Error listing
// them unless force; with force returns them, for the caller to report once the change is made.
QList<MovedUserRow> checkUserRows(const QString &clientPath, const ScriptureRows &previous, const ScriptureRows &next,
                                  bool force);

// The report of rows that moved because the command was forced.
QString movedRowsReport(const QList<MovedUserRow> &moved);

} // namespace Data
