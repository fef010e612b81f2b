#pragma once
// The tree of one collection on the scripture connection: its rows and their query.
#include "app/SuttaContent.h"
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

} // namespace Reader
