#pragma once
// Writing the data tool's rows into the three database files.

#include "DataModel.h"
#include "common/Error.h"
#include "firebird/Firebird.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace Data {

class Error : public Vethmora::Error {
public:
    using Vethmora::Error::Error;
};

// Progress callback: what is being done, and done/total (total 0 when unknown).
using Progress = std::function<void(const QString &step, qint64 done, qint64 total)>;

// The absolute path of a file in a folder.
QString fileIn(const QString &dir, const QString &name);

// Folder holding nikaya.sql, nikayaclient.sql and palidict.sql.
QString sqlDir();

// Creates an empty database at path from a schema script; fails when the file exists.
void createDatabase(const QString &path, const QString &schemaFile);

// Moves a finished file over target in one step: rename over it (MoveFileEx replacing it on Windows), so the
// target is at every moment either the old file or the new one.
void replaceFile(const QString &from, const QString &target);

// Checks the rows (see DataCheck.h), then builds NIKAYA.FDB beside the target, marks it a read-only
// database and moves it over the old file only when everything was written: a failure leaves the old
// file as it was.
void writeScripture(const QString &path, const ScriptureRows &data, const Progress &progress = {});

// Changes an existing NIKAYA.FDB (or any of our read-only databases) in a copy beside it, with one write
// transaction, and moves the copy over the file only when the change committed; the copy is read-only again.
// A failure leaves the file as it was. The caller claims the file first (DatabaseClaim).
void changeDatabase(const QString &path, const std::function<void(Fb::Database &, Fb::Transaction &)> &change);

// A favourite or highlight of the user database whose sutta number would name another text, or none.
struct MovedUserRow {
    int idNic = 0;
    int idNik = 0;
    QString oldName;
    QString newName; // empty when the number is gone
    int newIdNik = 0;
    bool favourite = false;
    int highlights = 0;
};

// The user rows (favourites and highlights) that a change of the scripture from previous (the index of the
// NIKAYA.FDB being replaced; empty when there is none) to next would leave on another text or on none.
// Where both know the rows' text ids, a row stays on its text when the new row still holds every text the
// old one held; otherwise the collection and the three names must stay the same (old names from previous,
// else from the user database's own SUTTA_LIST). None when the user database does not exist.
QList<MovedUserRow> movedUserRows(const QString &clientPath, const ScriptureRows &previous, const ScriptureRows &next);

// One line per row: number, collection, old name, new name or "gone", and what the user has on it.
QString describeMovedRows(const QList<MovedUserRow> &rows);

// Creates NIKAYACLIENT.FDB when missing. Adds a SUTTA_LIST row (not a favourite) for every sutta that
// has none and brings the names of existing rows up to date; nothing is deleted, and favourite flags
// and highlights are never changed. Refuses (listing them) when favourites or highlights would end up on
// other texts (see movedUserRows) unless force. Returns the rows added.
int syncClientDatabase(const QString &path, const ScriptureRows &data, const ScriptureRows &previous = {},
                       bool force = false);

// Entries handed over one at a time, for what is too large to hold: next fills the entry and says whether there
// was one. count is what to expect (for the progress). A stream that gives no entry at all fails the write with
// refuseWhenEmpty, unless that is empty.
struct EntryStream {
    std::function<bool(DictEntry &)> next;
    qint64 count = 0;
    QString refuseWhenEmpty;
};

// Builds PALIDICT.FDB from the entries, then those of the streams (sort keys by each pair's headword language), and
// the inflected Pali forms, as a read-only database, replacing the old file only on success. Entries with an empty
// or over-long headword are refused by name; forms or headwords over kMaxHeadwordLength characters are left out.
// Returns the entries written per pair.
QMap<int, qint64> writeDictionary(const QString &path, const QList<DictEntry> &entries, const Progress &progress = {},
                                  const QList<InflectionRow> &inflections = {}, const QList<EntryStream> &streams = {});

// The entries of some pairs of an existing PALIDICT.FDB, read one at a time as stored (WORD_CONTENT_2 empty where
// it is null), and its inflected forms. Throws Data::Error when the file cannot be read.
class DictionaryReader {
public:
    DictionaryReader(const QString &path, const QList<int> &pairs);
    ~DictionaryReader();
    DictionaryReader(const DictionaryReader &) = delete;
    DictionaryReader &operator=(const DictionaryReader &) = delete;

    const QMap<int, qint64> &counts() const; // entries per pair, of the pairs asked for
    qint64 otherRows() const;                // entries of pair codes outside 1-8, which the file should not hold
    QList<InflectionRow> inflections();      // none in files written before forms were kept
    // The next entry of the pairs asked for; false when there is none, and the file is closed then.
    bool next(DictEntry &entry);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The key an inflected form is stored and looked up under: NFC, lower case, the niggahita written "ṁ" whichever
// of its two spellings ("ṁ", "ṃ") the text uses.
QString inflectionKey(const QString &form);

// Reads the suttas' identities, names and text ids back from an existing NIKAYA.FDB (no content blobs).
ScriptureRows readScriptureIndex(const QString &path);

// The rows of an existing NIKAYA.FDB that hold a Vietnamese text (CONTENT_VIE or CONTENT_VIE_OTHER not null): their
// number, collection, Vietnamese and Pali names, those texts (null where null) and text ids.
QList<SuttaRow> readVietnameseTexts(const QString &path);

// The index of the NIKAYA.FDB a command is about to replace: empty when there is none; a file that cannot
// be read gives an empty index and a warning (the user database's names then stand for it).
ScriptureRows readPreviousIndex(const QString &path, QStringList *warnings = nullptr);

// Claims the database files a command is about to replace or change, before anything is touched. Refuses
// (Data::Error naming the file) when a running program holds one of them: the embedded engine lets one
// process open a database, so an attach from here fails then. The file changed in place (the user
// database) stays attached until the claim ends, so a program started meanwhile cannot open it half-way.
class DatabaseClaim {
public:
    explicit DatabaseClaim(const QStringList &paths, const QString &keepAttached = {});
    ~DatabaseClaim();
    DatabaseClaim(const DatabaseClaim &) = delete;
    DatabaseClaim &operator=(const DatabaseClaim &) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Data
