/*
 * Reads the tree rows of one collection. The statement is prepared and given the collection code,
 * and also the search text when the statement names that parameter. Each fetched row is then
 * copied into a TreeRow, and the caller's hook fills the calculated fields before the row is
 * appended.
 */
#include "ReaderData.h"

#include "TreeQuery.h"
#include "firebird/Firebird.h"

namespace Reader {

QList<TreeRow> fetchTreeRows(Fb::Database &db, Fb::Transaction &tr, const QString &sql, int idNik,
                             const QString &searchText, const CalcFieldsHook &calcFields) {
    Fb::Statement st(db, tr);
    st.prepare(sql);
    st.setParam(QStringLiteral("ID_NIK"), idNik);
    if (st.hasParameter(QStringLiteral("SEARCH_TEXT")))
        st.setParam(QStringLiteral("SEARCH_TEXT"), searchText);
    st.execute();
    // The union's sixth column has no alias: read every column by position.
    enum { cIdNic, cTreeId, cParent, cVie, cPal, cEng, cNumber, cOther };
    QList<TreeRow> rows;
    while (st.fetch()) {
        TreeRow r;
        r.idNic = int(st.value(cIdNic).toLongLong());
        r.treeId = st.value(cTreeId).toString();
        // A null parent leaves parentTreeId as a null string, which is what marks a top-level
        // node.
        if (!st.isNull(cParent))
            r.parentTreeId = st.value(cParent).toString();
        r.nameVie = st.value(cVie).toString();
        r.namePal = st.value(cPal).toString();
        r.nameEng = st.value(cEng).toString();
        r.numberNic = int(st.value(cNumber).toLongLong());
        r.hasOtherContent = int(st.value(cOther).toLongLong());
        // The hook runs only after every column is copied, so it can read any of them, for example
        // numberNic or hasOtherContent, to set favSutta.
        if (calcFields)
            calcFields(r);
        rows << r;
    }
    return rows;
}

} // namespace Reader
