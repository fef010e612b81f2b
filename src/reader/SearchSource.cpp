/*
 * Supplies what the sutta search works on: the statement text for a content language, a row count
 * that sizes the progress bar, the rows themselves, and the citation references. SearchTexts is a
 * single process-wide holder of per-language text caches and the reference index, all tied to one
 * database path. A request with another path drops everything first, so caches from two files
 * never mix. Caches are created empty on first request and filled by the caller, while references
 * are read from the database on first request.
 */
#include "SearchSource.h"

#include "firebird/Firebird.h"

namespace Reader {

namespace {

// Codes 0, 1 and 2 name a content column. Any other code gives null, which listSutasSql turns into
// empty text and fetchSearchRows into no rows.
const char *contentColumn(int lang) {
    switch (lang) {
    case 0:
        return "CONTENT_PAL";
    case 1:
        return "CONTENT_VIE";
    case 2:
        return "CONTENT_ENG";
    default:
        return nullptr;
    }
}

} // namespace

QString listSutasSql(int lang) {
    const char *column = contentColumn(lang);
    if (!column)
        return {};
    // The column name is spliced into the text rather than bound, because a parameter cannot name
    // a column. Only the three fixed names from contentColumn reach this point.
    return QStringLiteral(R"SQL(select N.ID_NIK, N.ID_NIT, N.ID_NIC, N.NUMBER_NIC, N.NAME_NIC_VIE, N.%1 CONTENT
from NIKAYA_CONTENT N
order by N.ID_NIC)SQL")
        .arg(QLatin1String(column));
}

int countSutas(Fb::Database &db, Fb::Transaction &tr) {
    Fb::Statement st(db, tr);
    st.prepare(QStringLiteral("select count(*) N from NIKAYA_CONTENT"));
    st.execute();
    // A statement that returns no row counts as 0.
    const int n = st.fetch() ? int(st.asInt(QStringLiteral("N"))) : 0;
    st.close();
    return n;
}

QList<Scripture::SearchRow> fetchSearchRows(Fb::Database &db, Fb::Transaction &tr, int lang,
                                            const std::function<void(int)> &rowRead) {
    QList<Scripture::SearchRow> rows;
    const QString sql = listSutasSql(lang);
    if (sql.isEmpty())
        return rows;
    Fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    enum { cIdNik, cIdNit, cIdNic, cNumber, cNameVie, cContent };
    while (st.fetch()) {
        Scripture::SearchRow r;
        r.idNik = int(st.value(cIdNik).toLongLong());
        r.idNit = int(st.value(cIdNit).toLongLong());
        r.idNic = int(st.value(cIdNic).toLongLong());
        r.numberNic = int(st.value(cNumber).toLongLong());
        r.nameVie = st.value(cNameVie).toString();
        // A failure reading one row's content leaves that row empty instead of ending the whole
        // read.
        try {
            r.content = st.value(cContent).toByteArray();
        } catch (const Fb::Error &) {
            r.content.clear(); // this row finds nothing; the others are still searched
        }
        rows << r;
        // rowRead receives the number of rows read so far, starting at 1 after the first row.
        if (rowRead)
            rowRead(int(rows.size()));
    }
    return rows;
}

Scripture::ReferenceIndex fetchReferences(Fb::Database &db, Fb::Transaction &tr) {
    Scripture::ReferenceIndex index;
    Fb::Statement has(db, tr);
    // The system table is asked first, so a file without the reference table gives an empty index
    // instead of a failing statement.
    has.prepare(QStringLiteral("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'NIKAYA_REFERENCE'"));
    has.execute();
    const bool present = has.fetch() && has.asInt(QStringLiteral("N")) > 0;
    has.close();
    if (!present)
        return index;
    Fb::Statement st(db, tr);
    st.prepare(QStringLiteral("select R.REF_NIR, R.ID_NIC from NIKAYA_REFERENCE R"));
    st.execute();
    while (st.fetch())
        index.add(st.asString(QStringLiteral("REF_NIR")), int(st.asInt(QStringLiteral("ID_NIC"))));
    return index;
}

SearchTexts &SearchTexts::instance() {
    static SearchTexts texts;
    return texts;
}

void SearchTexts::useFile(const QString &databasePath) {
    // The same path keeps everything already read. A different path clears all of it before the
    // new path is stored.
    if (databasePath == m_path)
        return;
    clear();
    m_path = databasePath;
}

Scripture::SearchTextCache &SearchTexts::cache(const QString &databasePath, int lang) {
    useFile(databasePath);
    // operator[] makes an empty slot for a language not asked for before, and that slot then
    // receives a fresh, unbuilt cache.
    std::unique_ptr<Scripture::SearchTextCache> &c = m_caches[lang];
    if (!c)
        c = std::make_unique<Scripture::SearchTextCache>();
    return *c;
}

const Scripture::ReferenceIndex &SearchTexts::references(Fb::Database &db, Fb::Transaction &tr) {
    useFile(db.path());
    // References are read once per file. Because a path change resets this pointer, the next call
    // after such a change reads them again.
    if (!m_references)
        m_references = std::make_unique<Scripture::ReferenceIndex>(fetchReferences(db, tr));
    return *m_references;
}

void SearchTexts::clear() {
    // The path is cleared too, so the next request with any path, even the previous one, starts
    // from nothing.
    m_path.clear();
    m_caches.clear();
    m_references.reset();
}

} // namespace Reader
