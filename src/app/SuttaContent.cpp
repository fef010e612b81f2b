#include "SuttaContent.h"

#include "firebird/Firebird.h"
#include "scripture/ParallelPage.h"

namespace Reader {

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

bool ContentRow::hasContent(int lang) const {
    if (lang == kParallel)
        return !contentPal.isEmpty() && !content(parallelTranslation()).isEmpty();
    return !content(lang).isEmpty();
}

QList<int> availableModes(const ContentRow &row, int shown) {
    QList<int> modes;
    if (!row.valid)
        return modes;
    for (int mode = 0; mode < kContentModes; ++mode) {
        if (mode == shown)
            continue;
        if (row.hasContent(mode))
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

QString contentSql() {
    return QStringLiteral(
        R"SQL(select N.ID_NIK, N.ID_NIT, N.ID_NIC, N.NUMBER_NIC, N.NAME_NIC_PAL, N.NAME_NIC_ENG, N.NAME_NIC_VIE, N.CONTENT_PAL,
       N.CONTENT_ENG, N.CONTENT_VIE, N.CONTENT_VIE_OTHER
from NIKAYA_CONTENT N
where N.ID_NIC = :ID_NIC)SQL");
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

ChapterRow fetchChapterRow(Fb::Database &db, Fb::Transaction &tr, int idNik, int idNit) {
    Fb::Statement st(db, tr);
    st.prepare(QStringLiteral("select T.NAME_NIT_VIE, T.NAME_NIT_PAL, T.NAME_NIT_ENG from NIKAYA_TREE T "
                              "where T.ID_NIK = :ID_NIK and T.ID_NIT = :ID_NIT"));
    st.setParam(QStringLiteral("ID_NIK"), idNik);
    st.setParam(QStringLiteral("ID_NIT"), idNit);
    st.execute();
    ChapterRow r;
    if (!st.fetch())
        return r;
    r.valid = true;
    r.nameVie = st.asString(QStringLiteral("NAME_NIT_VIE"));
    r.namePal = st.asString(QStringLiteral("NAME_NIT_PAL"));
    r.nameEng = st.asString(QStringLiteral("NAME_NIT_ENG"));
    st.close();
    return r;
}

} // namespace Reader
