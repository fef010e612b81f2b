#pragma once
// The reader's two queries on the scripture connection: the tree of one collection and the one sutta
// row its current row points at.
#include "scripture/Scripture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace Fb {
class Database;
class Transaction;
} // namespace Fb

namespace Reader {

// Row numbers from here up are chapter and section nodes, below are suttas.
constexpr int kFirstNodeRow = Scripture::kFirstNodeRow;

struct TreeRow {
    int idNic = 0;
    QString treeId;
    QString parentTreeId; // null for top-level nodes
    QString nameVie;
    QString namePal;
    QString nameEng; // the Pali name when the sutta has no English one
    int numberNic = 0;
    int hasOtherContent = 0;
    int favSutta = 0; // 0 none, 1 favourite, 2 favourite with a second translation, 3 second translation only

    bool isNode() const { return idNic >= kFirstNodeRow; }
};

// Fills a row's calculated fields (the favourite marker) as each row arrives.
using CalcFieldsHook = std::function<void(TreeRow &row)>;

// Runs the tree statement for one collection: `sql` as built by treeSql(), `searchText` bound to
// :SEARCH_TEXT when the text names it. Rows come back in the order the engine returns them.
// Throws Fb::Error.
QList<TreeRow> fetchTreeRows(Fb::Database &db, Fb::Transaction &tr, const QString &sql, int idNik,
                             const QString &searchText, const CalcFieldsHook &calcFields = {});

struct ContentRow {
    bool valid = false; // false: no row (a node, or nothing selected)
    int idNik = 0;
    int idNit = 0;
    int idNic = 0;
    int numberNic = 0;
    QString namePal;
    QString nameEng;
    QString nameVie;
    QByteArray contentPal;
    QByteArray contentEng;
    QByteArray contentVie;
    QByteArray contentVieOther;
    bool contentVieOtherNull = true;

    // The page of a content mode: the stored page of a language (0 Pali, 1 Vietnamese, 2 English), or for
    // kParallel the Pali beside its translation (parallelTranslation()); empty for other codes.
    QByteArray content(int lang) const;
    // The language the parallel mode pairs with the Pali: Vietnamese where the row has it, else English.
    int parallelTranslation() const { return contentVie.isEmpty() ? 2 : 1; }
};

// The content modes: the three languages and, beyond them, the Pali beside its translation.
constexpr int kParallel = 3;
constexpr int kContentModes = 4;

// The modes other than `shown` whose page is not empty for this row: what the notice page offers. The
// parallel mode counts only where the row has the Pali and a translation.
QList<int> availableModes(const ContentRow &row, int shown);
// What a link to a mode reads, in the interface language (0 Vietnamese, 1 English).
QString modeLinkText(int mode, int interfaceLang);

// Runs the content statement for one sutta number. Throws Fb::Error.
ContentRow fetchContentRow(Fb::Database &db, Fb::Transaction &tr, int idNic);

} // namespace Reader
