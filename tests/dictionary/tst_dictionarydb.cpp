// The dictionary database as the window reads it, on a fixture made from the sample: the word list statement
// with its search parameters (order, both spellings, literal % and _, pairs without rows), entries with and
// without the third language, the headword check per pair, inflected forms, the look-up's choice of pair, and the
// list model's reading on demand.
#include "DataStore.h"
#include "SampleData.h"
#include "dictionary/DictionaryQueries.h"
#include "dictionary/WordListModel.h"
#include "firebird/Firebird.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Dictionary;

// Every test shares one database file, written once from the sample data into a temporary
// directory, and one read-only transaction on it.
class TestDictionaryDb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void wordList_data();
    void wordList();
    void wholePairInDisplayOrder();
    void entryWithThirdLanguage();
    void headwordCheck_data();
    void headwordCheck();
    void inflectedForms_data();
    void inflectedForms();
    void lookupChoice_data();
    void lookupChoice();
    void listReadsOnDemand();

private:
    QStringList list(int pair, const QString &box, bool told = true);
    // The directory and the database file in it are removed when the test object is destroyed,
    // after cleanupTestCase has detached.
    QTemporaryDir m_dir;
    std::unique_ptr<Fb::Database> m_db;
    std::unique_ptr<Fb::Transaction> m_tr;
};

void TestDictionaryDb::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("PALIDICT.FDB"));
    Data::writeDictionary(path, Data::sampleDictionary(), {}, Data::sampleInflections());
    // The environment is prepared before the database object is created and attached.
    Fb::prepareEnvironment();
    m_db = std::make_unique<Fb::Database>();
    Fb::ConnectParams params;
    params.path = path;
    m_db->attach(params);
    // The transaction is started once and every statement in the tests runs inside it.
    m_tr = std::make_unique<Fb::Transaction>(*m_db, Fb::Transaction::Access::ReadOnly);
    m_tr->start();
}

void TestDictionaryDb::cleanupTestCase() {
    // The transaction refers to *m_db, so it is released before the database detaches.
    m_tr.reset();
    // m_db stays null if initTestCase failed before creating it.
    if (m_db)
        m_db->detach();
}

// The list as the window opens it; untold, the database is not told the search texts first and hands over the
// whole pair for the statement to filter.
QStringList TestDictionaryDb::list(int pair, const QString &box, bool told) {
    WordListModel model;
    // searchParams derives the trimmed text, the search text and the mixer spelling from the box
    // contents.
    const SearchParams p = searchParams(box);
    if (told) {
        model.openPair(*m_db, *m_tr, pair, p);
    } else {
        // Storing empty search parameters in the database means the bound SEARCHTEXT and
        // SEARCHTEXT_MIXER values alone do the filtering.
        setListSearch(*m_db, *m_tr, SearchParams());
        QVariantMap params{{QStringLiteral("A_DICT"), pair}};
        // With a blank box no search values are bound, and wordListSql(false) selects the whole
        // pair.
        if (!p.trimmed.isEmpty()) {
            params.insert(QStringLiteral("SEARCHTEXT"), p.searchText);
            params.insert(QStringLiteral("SEARCHTEXT_MIXER"), p.mixer);
        }
        model.open(*m_db, *m_tr, wordListSql(!p.trimmed.isEmpty()), params);
    }
    // 1 << 20 is 1,048,576 rows, far more than the fixture holds, so the model reads every row.
    model.fetchUpTo(1 << 20);
    QStringList words;
    for (int i = 0; i < model.rowCount(); ++i) {
        words << model.row(i).wordName;
        // A row from another pair turns the whole result into one marker, so the comparison fails
        // with a readable value.
        if (model.row(i).dictType != pair)
            return {QStringLiteral("<wrong pair>")};
    }
    return words;
}

void TestDictionaryDb::wordList_data() {
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("buddha: both spellings") << 1 << "buddha" << QStringList{"Buddha", "buddhas"};
    QTest::newRow("Buddha: the same") << 1 << "Buddha" << QStringList{"Buddha", "buddhas"};
    QTest::newRow("BUDDHA: lower case only") << 1 << "BUDDHA" << QStringList{"buddhas"};
    // The leading blank stays in the search text, so only the lower-case spelling matches, as with
    // "BUDDHA".
    QTest::newRow("leading blank: the capital is lost") << 1 << " buddha" << QStringList{"buddhas"};
    QTest::newRow("Pali pair, capital in the mixer") << 8 << "buddha" << QStringList{"buddha", "Buddhaghosa"};
    QTest::newRow("capital D with stroke: small one not listed")
        << 2 << QStringLiteral("Đà") << QStringList{QStringLiteral("Đà Lạt")};
    QTest::newRow("small d with stroke: both")
        << 2 << QStringLiteral("đà") << QStringList{QStringLiteral("đà"), QStringLiteral("Đà Lạt")};
    QTest::newRow("small d with stroke: display order kept")
        << 2 << QStringLiteral("đ")
        << QStringList{QStringLiteral("đà"), QStringLiteral("Đà Lạt"), QStringLiteral("đạo"), QStringLiteral("định")};
    QTest::newRow("percent is literal") << 1 << "100%" << QStringList{"100% pure"};
    QTest::newRow("underscore is literal") << 1 << "snake_" << QStringList{"snake_case"};
    QTest::newRow("no match") << 1 << "zzz" << QStringList{};
    QTest::newRow("pair 3 has no rows") << 3 << "a" << QStringList{};
    // Pairs 0 and 99 have no rows in the fixture; both must give an empty list, not an error.
    QTest::newRow("pair 0") << 0 << "" << QStringList{};
    QTest::newRow("pair 99") << 99 << "" << QStringList{};
    // Eighty letters exceed every headword, so the result is empty.
    QTest::newRow("longer than any headword") << 1 << QString(80, QLatin1Char('a')) << QStringList{};
}

void TestDictionaryDb::wordList() {
    QFETCH(int, pair);
    QFETCH(QString, box);
    QFETCH(QStringList, expected);
    // Each row is run both ways, told and untold, so the two paths must return the same words in
    // the same order.
    QCOMPARE(list(pair, box), expected);
    QCOMPARE(list(pair, box, false), expected);
}

void TestDictionaryDb::wholePairInDisplayOrder() {
    const QStringList pali = list(5, QString());
    QCOMPARE(pali.size(), 18);
    // A set built from the list has the same size only when no headword appears twice.
    QCOMPARE(QSet<QString>(pali.begin(), pali.end()).size(), pali.size()); // one row per headword
    // Pali order: a before ā, ñ after j, ṭ before t, the dotted letters after their plain ones.
    QVERIFY(pali.indexOf(QStringLiteral("anicca")) < pali.indexOf(QStringLiteral("ākāsa")));
    QVERIFY(pali.indexOf(QStringLiteral("ñāṇa")) > pali.indexOf(QStringLiteral("gāma")));
    QVERIFY(pali.indexOf(QStringLiteral("ṭhāna")) < pali.indexOf(QStringLiteral("dukkha")));
    QCOMPARE(pali.first(), QStringLiteral("anicca"));
    // Vietnamese order: a word before its longer forms, a blank before a letter, đ before g.
    const QStringList vie = list(2, QString());
    const QStringList chain = {QStringLiteral("đà"), QStringLiteral("Đà Lạt"), QStringLiteral("đạo"),
                               QStringLiteral("định"), QStringLiteral("giới")};
    for (int i = 1; i < chain.size(); ++i)
        QVERIFY2(vie.indexOf(chain[i - 1]) >= 0 && vie.indexOf(chain[i - 1]) < vie.indexOf(chain[i]),
                 qPrintable(chain[i - 1] + QStringLiteral(" / ") + chain[i]));
}

void TestDictionaryDb::entryWithThirdLanguage() {
    // The last argument is the multi-dictionary flag; false returns the pair's own entry only.
    const QString single = wordContent(*m_db, *m_tr, 8, QStringLiteral("dhamma"), false);
    QVERIFY(single.contains(QStringLiteral("teaching")));
    QVERIFY(!single.contains(QStringLiteral("pháp")));
    // Pali-English with the multi-dictionary flag adds the Vietnamese entry of the same word under a caption.
    const QString multi = wordContent(*m_db, *m_tr, 8, QStringLiteral("dhamma"), true);
    // The third-language entry comes after the pair's own entry, so the single text is an exact
    // prefix of the combined one.
    QVERIFY(multi.startsWith(single));
    QVERIFY(multi.contains(QStringLiteral("\r\n#Pāli-Việt\r\n")));
    QVERIFY(multi.contains(QStringLiteral("pháp")));
    // English-Vietnamese + Pali: the English-Pali entry.
    QVERIFY(wordContent(*m_db, *m_tr, 1, QStringLiteral("teaching"), true).contains(QStringLiteral("#Anh-Pāli")));
    // A word the third dictionary lacks gets no caption.
    QCOMPARE(wordContent(*m_db, *m_tr, 8, QStringLiteral("kusala"), true),
             wordContent(*m_db, *m_tr, 8, QStringLiteral("kusala"), false));
    // An unknown word, like an unknown pair below, yields an empty string rather than an error.
    QCOMPARE(wordContent(*m_db, *m_tr, 8, QStringLiteral("no such word"), true), QString());
    QCOMPARE(wordContent(*m_db, *m_tr, 99, QStringLiteral("dhamma"), true), QString());
}

void TestDictionaryDb::headwordCheck_data() {
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("found");
    QTest::newRow("1 lowered") << 1 << "Teaching" << true;
    QTest::newRow("1 missing") << 1 << "dhammas" << false;
    QTest::newRow("2 upper case with diacritics") << 2 << QStringLiteral("pháp") << true;
    QTest::newRow("5") << 5 << QStringLiteral("Dhamma") << true;
    QTest::newRow("5 dotted letters") << 5 << QStringLiteral("ñāṇa") << true;
    QTest::newRow("6") << 6 << QStringLiteral("giới") << true;
    QTest::newRow("7") << 7 << "wisdom" << true;
    QTest::newRow("8 vocative headword") << 8 << "bhikkhave" << true;
    QTest::newRow("5 lacks it") << 5 << "bhikkhave" << false;
    QTest::newRow("pair without rows") << 3 << "a" << false;
    QTest::newRow("pair 99: no row at all") << 99 << "dhamma" << false;
    QTest::newRow("over-long word") << 1 << QString(70, QLatin1Char('x')) << false;
    QTest::newRow("empty") << 1 << "" << false;
}

void TestDictionaryDb::headwordCheck() {
    QFETCH(int, pair);
    QFETCH(QString, word);
    QFETCH(bool, found);
    // checkSpelling adapts the word to the pair before the check; for example "Teaching" in pair 1
    // is found, as the row "1 lowered" expects.
    QCOMPARE(checkWord(*m_db, *m_tr, pair, checkSpelling(pair, word)), found);
}

void TestDictionaryDb::inflectedForms_data() {
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("stems");
    QTest::newRow("text spelling") << 5 << QStringLiteral("dhammaṁ") << QStringList{"dhamma"};
    QTest::newRow("other niggahita finds it") << 5 << QStringLiteral("dhammaṃ") << QStringList{"dhamma"};
    QTest::newRow("stored with the other niggahita") << 8 << QStringLiteral("buddhaṁ") << QStringList{"buddha"};
    QTest::newRow("capitals") << 8 << QStringLiteral("Dhammo") << QStringList{"dhamma"};
    QTest::newRow("two headwords, likeliest first")
        << 8 << QStringLiteral("bhikkhave") << QStringList{"bhikkhave", "bhikkhu"};
    QTest::newRow("only the pair's own headwords") << 5 << QStringLiteral("bhikkhave") << QStringList{"bhikkhu"};
    QTest::newRow("stem missing from the pair") << 5 << QStringLiteral("kusalaṁ") << QStringList{};
    QTest::newRow("unknown form") << 8 << QStringLiteral("xyz") << QStringList{};
    QTest::newRow("percent is no wildcard") << 8 << QStringLiteral("dhamma%") << QStringList{};
}

void TestDictionaryDb::inflectedForms() {
    QFETCH(int, pair);
    QFETCH(QString, form);
    QFETCH(QStringList, stems);
    // The exact list is compared, so the order of the stems matters, as in "bhikkhave" giving
    // bhikkhave before bhikkhu in pair 8.
    QCOMPARE(inflectedWords(*m_db, *m_tr, pair, form), stems);
}

void TestDictionaryDb::lookupChoice_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("stems");
    QTest::newRow("1/2: English headword") << 2 << "Teaching" << 1 << "Teaching" << QStringList{};
    QTest::newRow("1/2: plural dropped without a check") << 1 << "dhammas" << 1 << "dhamma" << QStringList{};
    QTest::newRow("1/2: capital S too") << 2 << "WISDOMS" << 1 << "WISDOM" << QStringList{};
    QTest::newRow("1/2: Vietnamese headword")
        << 1 << QStringLiteral("pháp") << 2 << QStringLiteral("pháp") << QStringList{};
    QTest::newRow("1/2: nowhere") << 1 << "xyz" << 0 << "xyz" << QStringList{};
    QTest::newRow("1/2: no Pali fallback")
        << 1 << QStringLiteral("dhammaṁ") << 0 << QStringLiteral("dhammaṁ") << QStringList{};
    QTest::newRow("5/6: Pali headword") << 6 << "dhamma" << 5 << "dhamma" << QStringList{};
    QTest::newRow("5/6: Vietnamese headword")
        << 5 << QStringLiteral("giới") << 6 << QStringLiteral("giới") << QStringList{};
    QTest::newRow("5/6: inflected, stem in 5")
        << 5 << QStringLiteral("dhammaṁ") << 5 << QStringLiteral("dhammaṁ") << QStringList{"dhamma"};
    QTest::newRow("5/6: inflected, stem only in 8")
        << 6 << QStringLiteral("kusalaṃ") << 8 << QStringLiteral("kusalaṃ") << QStringList{"kusala"};
    QTest::newRow("5/6: headword of 8 only, its stems in 5 first")
        << 5 << "bhikkhave" << 5 << "bhikkhave" << QStringList{"bhikkhu"};
    QTest::newRow("5/6: nowhere") << 5 << "xyz" << 0 << "xyz" << QStringList{};
    QTest::newRow("7/8: English first") << 8 << "wisdom" << 7 << "wisdom" << QStringList{};
    QTest::newRow("7/8: Pali headword") << 7 << "bhikkhave" << 8 << "bhikkhave" << QStringList{};
    QTest::newRow("7/8: inflected") << 7 << QStringLiteral("gāmaṁ") << 8 << QStringLiteral("gāmaṁ")
                                    << QStringList{"gāma"};
    QTest::newRow("pair 3: no check") << 3 << "teaching" << 0 << "teaching" << QStringList{};
    QTest::newRow("pair 99: no check") << 99 << "dhamma" << 0 << "dhamma" << QStringList{};
}

void TestDictionaryDb::lookupChoice() {
    QFETCH(int, current);
    QFETCH(QString, word);
    QFETCH(int, pair);
    QFETCH(QString, text);
    QFETCH(QStringList, stems);
    QList<int> checked;
    // The first callback records every pair chooseLookup checks before querying, so the test can
    // see which pairs were checked and in what order.
    const LookupChoice choice = chooseLookup(
        current, word,
        [&](int p, const QString &spelled) {
            checked << p;
            return checkWord(*m_db, *m_tr, p, spelled);
        },
        [&](int p, const QString &form) { return inflectedWords(*m_db, *m_tr, p, form); });
    QCOMPARE(choice.pair, pair);
    QCOMPARE(choice.text, text);
    QCOMPARE(choice.stems, stems);
    // The group's own pairs are checked first, in their order.
    const QList<int> order = current == 5 || current == 6   ? QList<int>{5, 6}
                             : current == 7 || current == 8 ? QList<int>{7, 8}
                                                            : QList<int>{};
    if (!order.isEmpty())
        QCOMPARE(checked.mid(0, 2), order.mid(0, qMin<qsizetype>(2, checked.size())));
    // For pairs 3 and 99 the choice is made without any headword check reaching the database.
    if (current == 3 || current == 99)
        QVERIFY(checked.isEmpty());
}

void TestDictionaryDb::listReadsOnDemand() {
    WordListModel model;
    model.open(*m_db, *m_tr, wordListSql(false), {{QStringLiteral("A_DICT"), 1}});
    // The helper reads every row, so total is the full size of pair 1.
    const int total = int(list(1, QString()).size());
    QVERIFY(total > 20);
    // A first page only, and no more than the pair has.
    QCOMPARE(model.rowCount(), qMin(total, WordListModel::kPageSize));
    QCOMPARE(model.canFetchMore(), total > WordListModel::kPageSize);
    // Finding a word reads pages until it turns up; the miss on the next line forces reading to
    // the end, which is why rowCount then equals total.
    QCOMPARE(model.findWord(QStringLiteral("snakes")) >= 0, true);
    QCOMPARE(model.findWord(QStringLiteral("no such word")), -1);
    QCOMPARE(model.rowCount(), total);
    QVERIFY(model.atEnd());
    // Opening again starts from the first row.
    model.open(*m_db, *m_tr, wordListSql(true),
               {{QStringLiteral("A_DICT"), 1},
                {QStringLiteral("SEARCHTEXT"), QStringLiteral("s")},
                {QStringLiteral("SEARCHTEXT_MIXER"), QStringLiteral("S")}});
    QVERIFY(model.rowCount() > 0);
    // Both the lower-case search text and the upper-case mixer are bound, so the first match may
    // begin with either letter.
    QVERIFY(model.row(0).wordName.startsWith(QLatin1Char('s')) || model.row(0).wordName.startsWith(QLatin1Char('S')));
}

QTEST_MAIN(TestDictionaryDb)
#include "tst_dictionarydb.moc"
