/*
 * Runs the two commands that need no outside data: writing the built-in sample into a data folder,
 * and creating or completing the user database for a folder's scripture file. Both first take a
 * DatabaseClaim on the files, which throws if another process has one open. Both then compare the
 * current scripture with the new one through checkUserRows before writing anything. When forced,
 * the rows that moved are reported only after the writes have succeeded.
 */
#include "Commands.h"

#include "SampleData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace Data {

namespace {} // namespace

QList<MovedUserRow> checkUserRows(const QString &clientPath, const ScriptureRows &previous, const ScriptureRows &next,
                                  bool force) {
    // An absent user database gives no moved rows, so a first run never refuses.
    const QList<MovedUserRow> moved = movedUserRows(clientPath, previous, next);
    // Refusing here, before the caller writes anything, is what keeps the message's "Nothing was
    // changed" true.
    if (!moved.isEmpty() && !force)
        throw Error(QStringLiteral("these favourites and highlights of %1 would end up on another text or on none:\n"
                                   "%2\nNothing was changed. Run again with --force to go ahead all the same.")
                        .arg(QDir::toNativeSeparators(clientPath), describeMovedRows(moved)));
    return moved;
}

QString movedRowsReport(const QList<MovedUserRow> &moved) {
    return QStringLiteral("As forced, these favourites and highlights now name another text or none:\n%1\n")
        .arg(describeMovedRows(moved));
}

// The order is fixed. The marker is checked, the files are claimed, the old index is read and user
// rows are checked, and only then are the scripture file, the marker, the dictionary and the user
// database written.
void runSample(const QString &dir, const SampleOptions &options, QTextStream &out, const Progress &progress) {
    QDir().mkpath(dir);
    const QString marker = QDir(dir).absoluteFilePath(kImportedMarker);
    if (QFile::exists(marker)) {
        // The unless-imported case returns before any claim or check, so the build's own run never
        // fails over an imported folder.
        if (options.unlessImported) {
            out << "imported databases in " << dir << " are kept\n";
            return;
        }
        if (!options.force)
            throw Error(QStringLiteral("%1 holds imported data (%2): the sample would replace it. Nothing was changed; "
                                       "--force replaces it with the sample and removes %2.")
                            .arg(QDir::toNativeSeparators(dir), kImportedMarker));
    }
    QElapsedTimer timer;
    timer.start();
    const QString nikaya = fileIn(dir, ::Scripture::kScriptureFile);
    const QString dictionary = fileIn(dir, ::Scripture::kDictionaryFile);
    const QString client = fileIn(dir, ::Scripture::kUserFile);
    // The claim lives until the function returns and keeps the user database attached throughout.
    // Its constructor throws if any of the three files is open elsewhere.
    const DatabaseClaim claim({nikaya, dictionary, client}, client);
    QStringList warnings;
    // An unreadable old scripture file only warns, and then the user database's own names are what
    // the new rows are compared with.
    const ScriptureRows previous = readPreviousIndex(nikaya, &warnings);
    for (const QString &w : warnings)
        out << "warning: " << w << "\n";
    const ScriptureRows scripture = sampleScripture();
    const QList<MovedUserRow> moved = checkUserRows(client, previous, scripture, options.force);

    // The marker is removed only after the scripture file has been replaced. If the scripture
    // write fails, the folder still counts as imported.
    writeScripture(nikaya, scripture, progress);
    // The folder holds the sample now, whatever follows.
    if (QFile::exists(marker) && !QFile::remove(marker))
        out << "warning: cannot remove " << marker << "\n";
    writeDictionary(dictionary, sampleDictionary(), progress, sampleInflections());
    // The same forced flag reaches the sync, which repeats the moved-row check inside its own
    // transaction.
    const int added = syncClientDatabase(client, scripture, previous, options.force);
    out << "sample databases written to " << QDir(dir).absolutePath() << ": " << scripture.suttas.size() << " suttas, "
        << scripture.tree.size() << " chapters, " << scripture.verses.size() << " verses; " << added
        << " sutta rows added to the user database (" << timer.elapsed() << " ms)\n";
    if (!moved.isEmpty())
        out << movedRowsReport(moved);
}

int runClient(const QString &dir, bool force, QTextStream &out) {
    const QString nikaya = fileIn(dir, ::Scripture::kScriptureFile);
    const QString client = fileIn(dir, ::Scripture::kUserFile);
    const DatabaseClaim claim({nikaya, client}, client);
    const ScriptureRows index = readScriptureIndex(nikaya);
    // No earlier scripture to compare with: the user database's own names stand for it.
    const QList<MovedUserRow> moved = checkUserRows(client, ScriptureRows(), index, force);
    const int added = syncClientDatabase(client, index, ScriptureRows(), force);
    out << added << " sutta rows added to " << QDir::toNativeSeparators(client) << "\n";
    if (!moved.isEmpty())
        out << movedRowsReport(moved);
    // The count covers only newly inserted rows; renamed rows are not counted.
    return added;
}

} // namespace Data
