#include "ReaderData.h"

#include "TreeQuery.h"
#include "firebird/Firebird.h"
#include "scripture/ParallelPage.h"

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
        if (!st.isNull(cParent))
            r.parentTreeId = st.value(cParent).toString();
        r.nameVie = st.value(cVie).toString();
        r.namePal = st.value(cPal).toString();
        r.nameEng = st.value(cEng).toString();
        r.numberNic = int(st.value(cNumber).toLongLong());
        r.hasOtherContent = int(st.value(cOther).toLongLong());
        if (calcFields)
            calcFields(r);
        rows << r;
    }
    return rows;
}

QByteArray ContentRow::content(int lang) const {
    switch (lang) {
    case 0:
        return contentPal;
    case 1:
        return contentVie;
    case 2:
        return contentEng;
    case kParallel:
        return Scripture::parallelPage(contentPal, content(parallelTranslation()));
    default:
        return {};
    }
}

QList<int> availableModes(const ContentRow &row, int shown) {
    QList<int> modes;
    if (!row.valid)
        return modes;
    for (int mode = 0; mode < kContentModes; ++mode) {
        if (mode == shown)
            continue;
        const bool has = mode == kParallel
                             ? !row.contentPal.isEmpty() && !row.content(row.parallelTranslation()).isEmpty()
                             : !row.content(mode).isEmpty();
        if (has)
            modes << mode;
    }
    return modes;
}

QString modeLinkText(int mode, int interfaceLang) {
    const bool english = interfaceLang >= 1;
    switch (mode) {
    case 0:
        return english ? QStringLiteral("Read the sutta in Pali") : QStringLiteral("Xem kinh theo Tiếng Pali");
    case 1:
        return english ? QStringLiteral("Read the sutta in Vietnamese") : QStringLiteral("Xem kinh theo Tiếng Việt");
    case 2:
        return english ? QStringLiteral("Read the sutta in English") : QStringLiteral("Xem kinh bằng Tiếng Anh");
    case kParallel:
        return english ? QStringLiteral("Read the Pali beside its translation")
                       : QStringLiteral("Xem kinh Pali song song với bản dịch");
    default:
        return {};
    }
}

ContentRow fetchContentRow(Fb::Database &db, Fb::Transaction &tr, int idNic) {
    Fb::Statement st(db, tr);
    st.prepare(contentSql());
    st.setParam(QStringLiteral("ID_NIC"), idNic);
    st.execute();
    ContentRow r;
    if (!st.fetch())
        return r;
    r.valid = true;
    r.idNik = int(st.asInt(QStringLiteral("ID_NIK")));
    r.idNit = int(st.asInt(QStringLiteral("ID_NIT")));
    r.idNic = int(st.asInt(QStringLiteral("ID_NIC")));
    r.numberNic = int(st.asInt(QStringLiteral("NUMBER_NIC")));
    r.namePal = st.asString(QStringLiteral("NAME_NIC_PAL"));
    r.nameEng = st.asString(QStringLiteral("NAME_NIC_ENG"));
    r.nameVie = st.asString(QStringLiteral("NAME_NIC_VIE"));
    r.contentPal = st.asBytes(QStringLiteral("CONTENT_PAL"));
    r.contentEng = st.asBytes(QStringLiteral("CONTENT_ENG"));
    r.contentVie = st.asBytes(QStringLiteral("CONTENT_VIE"));
    r.contentVieOtherNull = st.isNull(QStringLiteral("CONTENT_VIE_OTHER"));
    r.contentVieOther = st.asBytes(QStringLiteral("CONTENT_VIE_OTHER"));
    st.close();
    return r;
}

} // namespace Reader
