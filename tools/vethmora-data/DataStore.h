#pragma once
// Writing the data tool's rows into the three database files.

#include "DataModel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace Data {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Progress callback: what is being done, and done/total (total 0 when unknown).
using Progress = std::function<void(const QString &step, qint64 done, qint64 total)>;

// Folder holding nikaya.sql, nikayaclient.sql and palidict.sql.
QString sqlDir();

// Creates an empty database at path from a schema script; fails when the file exists.
void createDatabase(const QString &path, const QString &schemaFile);

// Checks the rows (see DataCheck.h), then builds NIKAYA.FDB beside the target and moves it over
// the old file only when everything was written: a failure leaves the old file as it was.
void writeScripture(const QString &path, const Scripture &data, const Progress &progress = {});

// Creates NIKAYACLIENT.FDB when missing. Adds a SUTTA_LIST row (not a favourite) for every sutta that
// has none and brings the names of existing rows up to date; nothing is deleted, and favourite flags
// and highlights are never changed. Returns the rows added.
int syncClientDatabase(const QString &path, const Scripture &data);

// Builds PALIDICT.FDB from the entries (sort keys by each pair's headword language), replacing the
// old file only on success. Entries with an empty or over-long headword are refused by name.
void writeDictionary(const QString &path, const QList<DictEntry> &entries, const Progress &progress = {});

// Reads the suttas' identities and names back from an existing NIKAYA.FDB (no content blobs).
Scripture readScriptureIndex(const QString &path);

}  // namespace Data
