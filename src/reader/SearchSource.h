#pragma once
// Where the sutta search takes its rows from: the scripture table read for one content language, and the
// references of the rows. The database does not change while the program runs, so what was read and stripped
// once is kept for the rest of the run (SearchTexts).
#include "scripture/References.h"
#include "scripture/SuttaSearch.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace Fb {
class Database;
class Transaction;
} // namespace Fb

namespace Reader {

// The search's statement for a content language (0 Pali, 1 Vietnamese, 2 English): every sutta row in ID_NIC
// order with the key fields, the Vietnamese name and that language's content column only. Empty for any
// other code.
QString listSutasSql(int lang);

// How many rows the search will read.
int countSutas(Fb::Database &db, Fb::Transaction &tr);

// Reads the rows of listSutasSql(lang); rowRead(done) follows each row. A row whose content cannot be read
// comes with no content. Throws Fb::Error when the statement itself fails.
QList<Scripture::SearchRow> fetchSearchRows(Fb::Database &db, Fb::Transaction &tr, int lang,
                                            const std::function<void(int done)> &rowRead = {});

// The references of every row; empty when the file has no reference table (files made before it had one).
Scripture::ReferenceIndex fetchReferences(Fb::Database &db, Fb::Transaction &tr);

// The texts kept for the run, per database file and content language, and the references of that file.
class SearchTexts {
public:
    static SearchTexts &instance();

    // The cache of a language of the file; not yet built the first time.
    Scripture::SearchTextCache &cache(const QString &databasePath, int lang);
    // The references of the file, read on the first call.
    const Scripture::ReferenceIndex &references(Fb::Database &db, Fb::Transaction &tr);
    // Forgets everything (the tests' files come and go).
    void clear();

private:
    void useFile(const QString &databasePath);

    QString m_path;
    std::map<int, std::unique_ptr<Scripture::SearchTextCache>> m_caches;
    std::unique_ptr<Scripture::ReferenceIndex> m_references;
};

} // namespace Reader
