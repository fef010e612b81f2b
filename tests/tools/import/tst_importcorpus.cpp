// Imports the real corpus (../shared/corpus beside the sources) into temporary database files and
// checks the numbering, the verses and the dictionary pairs. Skipped when the corpus is absent.
#include "Bilara.h"
#include "DataCheck.h"
#include "DataStore.h"
#include "Dictionaries.h"
#include "ImportCommands.h"
#include "firebird/Firebird.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace Data;
using namespace Data::Import;

namespace {

// cleanPath resolves the ".." so that the skip message and the paths built from this folder are
// plain.
QString corpusDir() {
    return QDir::cleanPath(QStringLiteral(VETHMORA_SOURCE_DIR "/../shared/corpus"));
}

// Connection to a local database file. ConnectParams fields other than path and password keep
// their defaults.
Fb::ConnectParams params(const QString &path) {
    Fb::ConnectParams p;
    p.path = path;
    p.password = QStringLiteral("masterkey");
    return p;
}

// Runs one query with named parameters and returns the first column of its first row as a number.
// It returns -1 when there is no row, so a count of 0 stays distinguishable from no row.
qlonglong scalar(Fb::Database &db, Fb::Transaction &tr, const QString &sql, const QVariantMap &values = {}) {
    Fb::Statement st(db, tr);
    st.prepare(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        st.setParam(it.key(), it.value());
    st.execute();
    if (!st.fetch())
        return -1;
    const qlonglong v = st.value(0).toLongLong();
    st.close();
    return v;
}

} // namespace

// Runs against the full corpus. Both slots write into the one temporary folder, which lives as
// long as the test object.
class TestImportCorpus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scripture();
    void dictionary();

private:
    QTemporaryDir m_dir;
};

// A QSKIP in initTestCase skips every slot. prepareEnvironment runs before either slot opens a
// database.
void TestImportCorpus::initTestCase() {
    if (!QFileInfo(corpusDir() + QStringLiteral("/bilara-data")).isDir())
        QSKIP("The real corpus (../shared/corpus beside the sources) is not present");
    QVERIFY(m_dir.isValid());
    Fb::prepareEnvironment();
}

void TestImportCorpus::scripture() {
    BilaraReport report;
    const ScriptureRows s = readBilara(corpusDir() + QStringLiteral("/bilara-data"), {}, &report);
    // checkScripture returns the problems it finds, so an empty list means the rows pass.
    QCOMPARE(checkScripture(s), QStringList());

    // Groups idNic values by collection in read order, so first() and last() below are the first
    // and last numbers read.
    QMap<int, QList<int>> ids;
    for (const SuttaRow &r : s.suttas) {
        QVERIFY(r.idNic >= 1 && r.idNic <= kMaxIdNic);
        QVERIFY(!r.contentPal.isEmpty());
        ids[r.idNik].append(r.idNic);
    }
    // Collections 1 and 2 must be numbered without gaps: 34 texts from 1 to 34, then 152 from 35
    // to 186 (186 - 35 + 1 = 152).
    QCOMPARE(ids.value(1).size(), 34);
    QCOMPARE(ids.value(1).first(), 1);
    QCOMPARE(ids.value(1).last(), 34);
    QCOMPARE(ids.value(2).size(), 152);
    QCOMPARE(ids.value(2).first(), 35);
    QCOMPARE(ids.value(2).last(), 186);
    // Collections 3 to 5 start at their range's first number and must hold at least last - first +
    // 1 texts, the range's full width.
    for (int nik = 3; nik <= 5; ++nik) {
        const IdRange range = randomStartRange(nik);
        QCOMPARE(ids.value(nik).first(), range.first);
        QVERIFY(ids.value(nik).size() > range.last - range.first);
    }

    // Every key the reader's tree builds is unique within its collection.
    QMap<int, QSet<QString>> keys;
    // Keys are decimal numbers concatenated with no separator, and tree and sutta keys share one
    // set per collection. Distinct numbers can therefore collide, as 1 and 23 against 12 and 3
    // both give "123", and this loop catches such a collision.
    for (const TreeRow &t : s.tree) {
        const QString key = QString::number(t.idNik) + QString::number(t.idNit);
        QVERIFY2(!keys[t.idNik].contains(key), qPrintable(key));
        keys[t.idNik].insert(key);
    }
    for (const SuttaRow &r : s.suttas) {
        const QString key = QString::number(r.idNic) + QString::number(r.idNik) + QString::number(r.idNit);
        QVERIFY2(!keys[r.idNik].contains(key), qPrintable(key));
        keys[r.idNik].insert(key);
    }

    // Each verse needs Pali, English and Vietnamese text. U+00D0 (Ð) must not appear, because the
    // Vietnamese letter is U+0110 (Đ).
    QCOMPARE(s.verses.size(), kVerseCount);
    QSet<int> chapters;
    for (const VerseRow &v : s.verses) {
        QVERIFY(!v.contentPali.isEmpty() && !v.contentEng.isEmpty() && !v.contentVie.isEmpty());
        QVERIFY(!v.contentVie.contains(QChar(0x00D0)));
        chapters.insert(v.noChapter);
    }
    QCOMPARE(chapters.size(), 26);
    // A verse is its own lines: not the chapter's closing line nor the book's summary after it.
    for (const int no : {20, 416, 423}) {
        const VerseRow &v = s.verses[no - 1];
        QCOMPARE(v.noPhc, no);
        QVERIFY2(v.contentPali.count(QLatin1Char('\n')) <= 7, qPrintable(v.contentPali));
        QVERIFY2(!v.contentPali.contains(QLatin1String("vaggo")), qPrintable(v.contentPali));
        QCOMPARE(v.contentEng.count(QLatin1Char('\n')) <= 7, true);
    }
    QCOMPARE(s.verses.last().chapterVie, QStringLiteral("Phẩm Bà-la-môn"));
    QCOMPARE(s.verses[272].chapterVie, QStringLiteral("Phẩm Đạo")); // verse 273, written with U+00D0

    const QString nikaya = m_dir.filePath(QStringLiteral("NIKAYA.FDB"));
    const QString client = m_dir.filePath(QStringLiteral("NIKAYACLIENT.FDB"));
    // syncClientDatabase returns how many rows it changed, so a first run on a new file equals the
    // number of suttas.
    writeScripture(nikaya, s);
    QCOMPARE(syncClientDatabase(client, s), int(s.suttas.size()));
    QCOMPARE(syncClientDatabase(client, s), 0); // a second import adds nothing and removes nothing

    Fb::Database db;
    // The written file is checked with SQL of its own rather than read back through the reader.
    db.attach(params(nikaya));
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    QCOMPARE(
        scalar(db, tr,
               QStringLiteral("select count(*) from NIKAYA_CONTENT where ID_NIK = 2 and ID_NIC between 35 and 186")),
        152);
    QCOMPARE(scalar(db, tr, QStringLiteral("select count(*) from PHAP_CU")), kVerseCount);
    // The tree query's keys, as the reader concatenates them, never repeat within a collection.
    QCOMPARE(
        scalar(db, tr,
               QStringLiteral("select count(*) from (select K.ID_NIK, K.TREE_ID from ("
                              "  select T.ID_NIK, T.ID_NIK || T.ID_NIT TREE_ID from NIKAYA_TREE T"
                              "  union all select N.ID_NIK, N.ID_NIC || N.ID_NIK || N.ID_NIT from NIKAYA_CONTENT N) K"
                              " group by K.ID_NIK, K.TREE_ID having count(*) > 1)")),
        0);
    // The read-only transaction is committed before detaching.
    tr.commit();
    db.detach();
}

void TestImportCorpus::dictionary() {
    // An empty result means the packages were not found; every check on pairs 7 and 8 depends on
    // it.
    const QString dpd = findDpdPackages(QStringLiteral(VETHMORA_SOURCE_DIR "/node_modules"));
    DictionaryImport import = readDictionarySources({corpusDir() + QStringLiteral("/stardict"), dpd});
    // refused lists the sources that could not be read, joined into the failure message.
    QVERIFY2(import.refused.isEmpty(), qPrintable(import.refused.join(QLatin1Char('\n'))));
    // StarDict pairs are read entry by entry as they are written; what they hold is known from their index.
    const auto headwords = [&](int pair) {
        // A streamed pair reports its headword count without holding its entries, while the other
        // pairs hold theirs in import.pairs.
        return import.streamed.contains(pair) ? import.streamed.value(pair)->headwords()
                                              : qsizetype(import.pairs.value(pair).size());
    };
    // QVERIFY2 names the failing pair in its message.
    for (const int pair : {1, 2, 3, 4})
        QVERIFY2(headwords(pair) > 0, qPrintable(QString::number(pair)));
    QVERIFY(headwords(2) > 40000);
    QVERIFY(headwords(3) > 45000);
    if (!dpd.isEmpty()) {
        QVERIFY(import.pairs.value(8).size() > 40000);
        QVERIFY(import.pairs.value(7).size() > 10000);
    }

    // A first import: the pairs without a source get the sample's entries.
    const QString path = m_dir.filePath(QStringLiteral("PALIDICT.FDB"));
    QString outText;
    QTextStream out(&outText);
    // import is moved in here and is not used after this line.
    writeDictionaryImport(std::move(import), m_dir.path(), out);
    Fb::Database db;
    db.attach(params(path));
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    // sp_check_word is expected to give 1 when the word exists under the dictionary type and 0
    // when it does not, as the word made up for the check shows.
    const QString check = QStringLiteral("select sp.result from sp_check_word(:TYPE_DICT, :A_WORD) sp");
    QCOMPARE(scalar(db, tr, check, {{"TYPE_DICT", 2}, {"A_WORD", QStringLiteral("BÁN HÀNG")}}), 1);
    QCOMPARE(scalar(db, tr, check, {{"TYPE_DICT", 1}, {"A_WORD", QStringLiteral("sell")}}), 1);
    QCOMPARE(scalar(db, tr, check, {{"TYPE_DICT", 3}, {"A_WORD", QStringLiteral("ABANDON")}}), 1);
    QCOMPARE(scalar(db, tr, check, {{"TYPE_DICT", 2}, {"A_WORD", QStringLiteral("KHÔNG CÓ TỪ NÀY XYZ")}}), 0);
    for (const int pair : {5, 6})
        QVERIFY2(scalar(db, tr, QStringLiteral("select count(*) from DICT_WORDS where DICT_TYPE = :T"), {{"T", pair}}) >
                     0,
                 qPrintable(QString::number(pair)));
    if (!dpd.isEmpty())
        QCOMPARE(scalar(db, tr, check, {{"TYPE_DICT", 8}, {"A_WORD", QStringLiteral("DHAMMA")}}), 1);
    tr.commit();
    db.detach();
    // The skip comes last, so all other checks have run and the message reports only what was left
    // unchecked.
    if (dpd.isEmpty())
        QSKIP("The Digital Pali Dictionary npm packages are not installed (scripts/import.sh installs them): "
              "pairs 7 and 8 were not checked");
}

QTEST_GUILESS_MAIN(TestImportCorpus)
#include "tst_importcorpus.moc"
