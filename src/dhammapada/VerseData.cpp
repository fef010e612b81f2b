/*
 * Builds the SQL for the PHAP_CU table, runs it through an Fb::Statement on the connection and
 * transaction the caller passes, and turns each row into a Chapter or a Verse value. Both verse
 * queries share one column list from verseSelect, and readVerse reads those columns by name, so
 * the two must name the same columns. An empty result gives an empty list, or a default Verse
 * whose number is 0.
 */
#include "VerseData.h"

#include "firebird/Firebird.h"

namespace Dhammapada {

namespace {

// Joins the fixed column list and the given WHERE clause with newlines, so each element becomes
// one SQL line.
QString verseSelect(const QString &condition) {
    return QStringList{QStringLiteral("SELECT"),
                       QStringLiteral("    P.NO_PHC,"),
                       QStringLiteral("    P.NO_CHAPTER,"),
                       QStringLiteral("    P.CONTENT_PHC,"),
                       QStringLiteral("    P.CONTENT_PHC_PALI,"),
                       QStringLiteral("    P.CONTENT_PHC_ENG,"),
                       QStringLiteral("    P.CHAPTER_PHC,"),
                       QStringLiteral("    P.CHAPTER_PHC_PALI,"),
                       QStringLiteral("    P.CHAPTER_PHC_ENG"),
                       QStringLiteral("FROM"),
                       QStringLiteral("    PHAP_CU P"),
                       condition}
        .join(QLatin1Char('\n'));
}

// Null and empty read alike: both are no text.
QString text(const Fb::Statement &st, const char *column) {
    const QString name = QString::fromLatin1(column);
    return st.isNull(name) ? QString() : st.asString(name);
}

Verse readVerse(const Fb::Statement &st) {
    Verse v;
    v.noPhc = int(st.asInt(QStringLiteral("NO_PHC")));
    v.noChapter = int(st.asInt(QStringLiteral("NO_CHAPTER")));
    v.contentVie = text(st, "CONTENT_PHC");
    v.contentPali = text(st, "CONTENT_PHC_PALI");
    v.contentEng = text(st, "CONTENT_PHC_ENG");
    v.chapterVie = text(st, "CHAPTER_PHC");
    v.chapterPali = text(st, "CHAPTER_PHC_PALI");
    v.chapterEng = text(st, "CHAPTER_PHC_ENG");
    return v;
}

} // namespace

QString chaptersSql() {
    // DISTINCT covers the whole selected row, not only NO_CHAPTER, so a chapter whose three names
    // differ between its verses appears once for each different set of names.
    return QStringLiteral("select distinct(P.NO_CHAPTER), P.CHAPTER_PHC, P.CHAPTER_PHC_PALI, P.CHAPTER_PHC_ENG\n"
                          "from PHAP_CU P  ");
}

QString chapterVersesSql() {
    return verseSelect(QStringLiteral("where P.NO_CHAPTER = :NO_CHAPTER"));
}

QString oneVerseSql() {
    return verseSelect(QStringLiteral("where P.NO_PHC = :NO_PHC"));
}

QList<Chapter> fetchChapters(Fb::Database &db, Fb::Transaction &tr) {
    // The statement lives only for this call; the caller keeps ownership of the database and the
    // transaction.
    Fb::Statement st(db, tr);
    st.prepare(chaptersSql());
    st.execute();
    QList<Chapter> chapters;
    while (st.fetch()) {
        Chapter c;
        c.noChapter = int(st.asInt(QStringLiteral("NO_CHAPTER")));
        c.nameVie = text(st, "CHAPTER_PHC");
        c.namePali = text(st, "CHAPTER_PHC_PALI");
        c.nameEng = text(st, "CHAPTER_PHC_ENG");
        chapters << c;
    }
    return chapters;
}

QList<Verse> fetchChapterVerses(Fb::Database &db, Fb::Transaction &tr, int noChapter) {
    Fb::Statement st(db, tr);
    st.prepare(chapterVersesSql());
    st.setParam(QStringLiteral("NO_CHAPTER"), noChapter);
    st.execute();
    QList<Verse> verses;
    while (st.fetch())
        verses << readVerse(st);
    return verses;
}

Verse fetchVerse(Fb::Database &db, Fb::Transaction &tr, int noPhc) {
    Fb::Statement st(db, tr);
    st.prepare(oneVerseSql());
    st.setParam(QStringLiteral("NO_PHC"), noPhc);
    st.execute();
    if (!st.fetch())
        return {};
    const Verse v = readVerse(st);
    // Only the first row is read, so the statement is closed here instead of being fetched to the
    // end as the loops above do.
    st.close();
    return v;
}

QString referenceText(const Verse &verse, int interfaceLang) {
    // Any language from 1 up takes the English form, so verse 5 gives "(Dhammapada 5, " followed
    // by chapterEng and ")".
    if (interfaceLang >= 1)
        return QStringLiteral("(Dhammapada %1, %2)").arg(QString::number(verse.noPhc), verse.chapterEng);
    return QStringLiteral("(Pháp cú %1, %2)").arg(QString::number(verse.noPhc), verse.chapterVie);
}

} // namespace Dhammapada
