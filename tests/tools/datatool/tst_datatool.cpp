#include "Commands.h"
#include "DataCheck.h"
#include "DataStore.h"
#include "SampleData.h"
#include "SqlScript.h"
#include "firebird/Firebird.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace Data;

class TestDataTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Fb::prepareEnvironment(); }

    void splitScript_data();
    void splitScript();
    void sampleKeepsTheRules();
    void checkFindsBrokenRows_data();
    void checkFindsBrokenRows();
    void badDataIsRefusedAndOldFileKept();
    void userDatabaseIsNeverEmptied();
    void userRowsMoveOnlyWhenForced_data();
    void userRowsMoveOnlyWhenForced();
    void filesHeldByARunningProgramAreLeftAlone_data();
    void filesHeldByARunningProgramAreLeftAlone();
    void sampleOverImportedData();
    void leftoverTemporaryFileIsCleared();
    void dictionaryProcedures();
};

namespace {

Fb::ConnectParams params(const QString &path) {
    return {path, "SYSDBA", "x", "UNICODE_FSS", 3};
}

qlonglong count(const QString &path, const QString &sql) {
    Fb::Database db;
    db.attach(params(path));
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    Fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    return st.fetch() ? st.value(0).toLongLong() : -1;
}

void markNotes(const QString &clientPath, int nik, int nic) {
    Fb::Database db;
    db.attach(params(clientPath));
    Fb::Transaction tr(db);
    tr.start();
    const QVariantMap key{{"NIK", nik}, {"NIC", nic}};
    Fb::executeImmediate(db, tr, "update SUTTA_LIST set FAVOURITE_SUT = 1 where NIK_SUT = :NIK and NIC_SUT = :NIC",
                         key);
    Fb::executeImmediate(db, tr,
                         "insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, NIK_SUT, NIC_SUT) values "
                         "((select coalesce(max(ID_FOC), 0) + 1 from SUTTA_TEXT_FOCUS), 'Đoạn', :NIK, :NIC)",
                         key);
    tr.commit();
}

// "2|1|Dve|t2 t3": number, collection, Pali name, text ids.
ScriptureRows rows(const QStringList &lines) {
    ScriptureRows s;
    for (const QString &line : lines) {
        const QStringList f = line.split('|');
        SuttaRow r;
        r.idNic = f[0].toInt();
        r.idNik = f[1].toInt();
        r.idNit = 1001;
        r.namePal = r.nameVie = f[2];
        r.uids = f[3].split(' ', Qt::SkipEmptyParts);
        s.suttas << r;
    }
    return s;
}

// A second process holding a database file, as a running reader does.
class Holder {
public:
    explicit Holder(const QString &path) {
        m_process.start(QStringLiteral(HOLD_DATABASE), {path});
        m_ready = m_process.waitForReadyRead(10000) && m_process.readAll().contains("attached");
    }
    ~Holder() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace

void TestDataTool::splitScript_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("two") << "create table A (X int);\ncreate table B (Y int);"
                         << QStringList{"create table A (X int)", "create table B (Y int)"};
    QTest::newRow("comments") << "-- a; b\ncreate table A (X int); /* ; */ drop table A;"
                              << QStringList{"create table A (X int)", "drop table A"};
    QTest::newRow("quoted terminator") << "insert into A values ('a;b');"
                                       << QStringList{"insert into A values ('a;b')"};
    QTest::newRow("set term") << "SET TERM ^ ;\ncreate procedure P as begin x = 1; end^\nSET TERM ; ^\nselect 1 from D;"
                              << QStringList{"create procedure P as begin x = 1; end", "select 1 from D"};
}

void TestDataTool::splitScript() {
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(splitSqlScript(script), statements);
}

void TestDataTool::sampleKeepsTheRules() {
    const ScriptureRows s = sampleScripture();
    QVERIFY2(checkScripture(s).isEmpty(), qPrintable(checkScripture(s).join('\n')));
    // Every number of the five random-start ranges is a sutta of its collection.
    QHash<int, int> collectionOf;
    for (const SuttaRow &r : s.suttas)
        collectionOf.insert(r.idNic, r.idNik);
    for (int nik = 1; nik <= 5; ++nik)
        for (int id = randomStartRange(nik).first; id <= randomStartRange(nik).last; ++id)
            QCOMPARE(collectionOf.value(id), nik);
    // The shapes the reader has to handle are all there.
    bool nullEnglishName = false, nullContent = false, emptyContent = false, other = false, nested = false;
    for (const SuttaRow &r : s.suttas) {
        nullEnglishName |= r.nameEng.isNull();
        nullContent |= r.contentEng.isNull();
        emptyContent |= !r.contentVie.isNull() && r.contentVie.isEmpty();
        other |= !r.contentVieOther.isNull();
        if (!r.contentPal.isNull())
            QVERIFY(r.contentPal.contains("#FFFFF0") && r.contentPal.contains("Segoe UI") &&
                    r.contentPal.contains("150%"));
    }
    for (const TreeRow &t : s.tree)
        for (const TreeRow &p : s.tree)
            nested |= t.parentNit && p.idNik == t.idNik && p.idNit == *t.parentNit && p.parentNit;
    QVERIFY(nullEnglishName && nullContent && emptyContent && other && nested);
    QSet<int> chapters;
    for (const VerseRow &v : s.verses)
        chapters.insert(v.noChapter);
    QCOMPARE(s.verses.size(), 423);
    QCOMPARE(chapters.size(), 26);
}

void TestDataTool::checkFindsBrokenRows_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ID_NIC twice") << 0 << "ID_NIC 5 ";
    QTest::newRow("ID_NIC 3000") << 1 << "ID_NIC 3000";
    QTest::newRow("missing parent") << 2 << "parent node 999 does not exist";
    QTest::newRow("sutta key equals node key") << 3 << "tree key 111";
    QTest::newRow("sutta without node") << 4 << "node 77 does not exist";
    QTest::newRow("parent cycle") << 5 << "cycle";
}

void TestDataTool::checkFindsBrokenRows() {
    QFETCH(int, fault);
    QFETCH(QString, expected);
    ScriptureRows s;
    s.tree << TreeRow{1, 1001, {}, {}, "Chương", "Vagga", "Chapter"};
    s.suttas << SuttaRow{5, 1, 1001, 1, "Kinh", "Sutta", "Sutta", {}, {}, {}, {}, {}};
    switch (fault) {
    case 0:
        s.suttas << SuttaRow{5, 1, 1001, 2, "Kinh", {}, "Sutta", {}, {}, {}, {}, {}};
        break;
    case 1:
        s.suttas << SuttaRow{3000, 1, 1001, 2, "Kinh", {}, "Sutta", {}, {}, {}, {}, {}};
        break;
    case 2:
        s.tree << TreeRow{1, 1002, 1, 999, "a", "b", "c"};
        break;
    case 3:
        // node (1, 11) has key "111"; sutta 1 of node (1, 1) has key "1"+"1"+"1".
        s.tree << TreeRow{1, 11, {}, {}, "a", "b", "c"} << TreeRow{1, 1, {}, {}, "a", "b", "c"};
        s.suttas << SuttaRow{1, 1, 1, 1, "Kinh", {}, "Sutta", {}, {}, {}, {}, {}};
        break;
    case 4:
        s.suttas << SuttaRow{6, 1, 77, 2, "Kinh", {}, "Sutta", {}, {}, {}, {}, {}};
        break;
    case 5:
        s.tree << TreeRow{1, 1002, 1, 1003, "a", "b", "c"} << TreeRow{1, 1003, 1, 1002, "a", "b", "c"};
        break;
    }
    const QStringList problems = checkScripture(s);
    QVERIFY2(problems.join('\n').contains(expected), qPrintable(problems.join('\n')));
}

void TestDataTool::badDataIsRefusedAndOldFileKept() {
    QTemporaryDir dir;
    const QString path = dir.filePath("NIKAYA.FDB");
    ScriptureRows good;
    good.tree << TreeRow{2, 1001, {}, {}, "Chương", "Vagga", "Chapter"};
    good.suttas << SuttaRow{35, 2, 1001, 1, "Kinh", {}, "Sutta", "<p>x</p>", {}, {}, {}, {}};
    writeScripture(path, good);
    const qint64 size = QFileInfo(path).size();

    ScriptureRows bad = good;
    bad.suttas << SuttaRow{35, 2, 1001, 2, "Kinh hai", {}, "Sutta", {}, {}, {}, {}, {}};
    try {
        writeScripture(path, bad);
        QFAIL("bad data was written");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains("ID_NIC 35"), qPrintable(e.message()));
    }
    QCOMPARE(QFileInfo(path).size(), size);
    const ScriptureRows back = readScriptureIndex(path);
    QCOMPARE(back.suttas.size(), 1);
    QVERIFY(back.suttas.first().nameEng.isNull());
}

void TestDataTool::userDatabaseIsNeverEmptied() {
    QTemporaryDir dir;
    const QString path = dir.filePath("NIKAYACLIENT.FDB");
    ScriptureRows s;
    s.suttas << SuttaRow{1, 1, 1001, 1, "Kinh Một", "One", "Eka", {}, {}, {}, {}, {}}
             << SuttaRow{2, 1, 1001, 2, "Kinh Hai", {}, "Dve", {}, {}, {}, {}, {}};
    s.suttas[0].uids = {"t1"};
    s.suttas[1].uids = {"t2"};
    QCOMPARE(syncClientDatabase(path, s), 2);
    const ScriptureRows before = s;
    {
        Fb::Database db;
        db.attach({path, "SYSDBA", "x", "UNICODE_FSS", 3});
        Fb::Transaction tr(db);
        tr.start();
        Fb::executeImmediate(db, tr, "update SUTTA_LIST set FAVOURITE_SUT = 1 where NIC_SUT = 2");
        Fb::executeImmediate(
            db, tr, "insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, NIK_SUT, NIC_SUT) values (1, 'Đoạn', 1, 2)");
        tr.commit();
    }
    // The same text under a new name: the favourite's name follows it.
    s.suttas[1].nameVie = "Kinh Hai (mới)";
    s.suttas << SuttaRow{3, 1, 1001, 3, "Kinh Ba", {}, "Tayo", {}, {}, {}, {}, {"t3"}};
    QCOMPARE(syncClientDatabase(path, s, before), 1);

    Fb::Database db;
    db.attach({path, "SYSDBA", "x", "UNICODE_FSS", 3});
    Fb::Transaction tr(db);
    tr.start();
    Fb::Statement st(db, tr);
    st.prepare("select NIC_SUT, NAME_SUT_VIE, FAVOURITE_SUT from SUTTA_LIST order by NIC_SUT");
    st.execute();
    QStringList rows;
    while (st.fetch())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(st.asInt("NIC_SUT"))
                    .arg(st.asString("NAME_SUT_VIE"))
                    .arg(st.asInt("FAVOURITE_SUT"));
    QCOMPARE(rows, (QStringList{"1 Kinh Một 0", "2 Kinh Hai (mới) 1", "3 Kinh Ba 0"}));
    Fb::Statement focus(db, tr);
    focus.prepare("select count(*) N from SUTTA_TEXT_FOCUS");
    focus.execute();
    QVERIFY(focus.fetch());
    QCOMPARE(focus.asInt("N"), 1);
}

void TestDataTool::userRowsMoveOnlyWhenForced_data() {
    QTest::addColumn<QStringList>("before"); // the NIKAYA.FDB being replaced; empty: none
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("expected"); // the moved row as listed; empty: nothing moves
    // The user has a favourite and a highlight on number 2.
    QTest::newRow("same text, new name") << QStringList{"2|1|Dve|t2"} << QStringList{"2|1|Dve (new)|t2"} << "";
    QTest::newRow("merged with a neighbour")
        << QStringList{"2|1|Dve|t2", "3|1|Tayo|t3"} << QStringList{"2|1|Dve – Tayo|t2 t3"} << "";
    QTest::newRow("split apart") << QStringList{"2|1|Dve – Tayo|t2 t3"} << QStringList{"2|1|Dve|t2", "3|1|Tayo|t3"}
                                 << "DN 2: \"Dve – Tayo\" -> \"Dve\" (favourite, 1 highlight)";
    QTest::newRow("another text") << QStringList{"2|1|Dve|t2"} << QStringList{"2|1|Tayo|t3"}
                                  << "DN 2: \"Dve\" -> \"Tayo\" (favourite, 1 highlight)";
    QTest::newRow("gone") << QStringList{"2|1|Dve|t2"} << QStringList{"1|1|Eka|t1"}
                          << "DN 2: \"Dve\" -> gone (favourite, 1 highlight)";
    QTest::newRow("other collection") << QStringList{"2|1|Dve|t2"} << QStringList{"2|2|Dve|t2"}
                                      << "DN 2: \"Dve\" -> \"Dve\" in MN (favourite, 1 highlight)";
    QTest::newRow("older file, same names") << QStringList{"2|1|Dve|"} << QStringList{"2|1|Dve|t2"} << "";
    QTest::newRow("older file, other text") << QStringList{"2|1|Dve|"} << QStringList{"2|1|Tayo|t2"}
                                            << "DN 2: \"Dve\" -> \"Tayo\" (favourite, 1 highlight)";
    QTest::newRow("no file, the user's own names") << QStringList{} << QStringList{"2|1|Dve|t2"} << "";
    QTest::newRow("no file, other text") << QStringList{} << QStringList{"2|1|Tayo|t2"}
                                         << "DN 2: \"Dve\" -> \"Tayo\" (favourite, 1 highlight)";
}

void TestDataTool::userRowsMoveOnlyWhenForced() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("NIKAYACLIENT.FDB");
    const ScriptureRows previous = rows(before);
    const ScriptureRows next = rows(after);
    syncClientDatabase(path, before.isEmpty() ? rows({"2|1|Dve|"}) : previous);
    markNotes(path, 1, 2);
    auto listed = [&] {
        Fb::Database db;
        db.attach(params(path));
        Fb::Transaction tr(db);
        tr.start();
        Fb::Statement st(db, tr);
        st.prepare("select NIK_SUT, NIC_SUT, NAME_SUT_PAL from SUTTA_LIST order by NIK_SUT, NIC_SUT");
        st.execute();
        QStringList out;
        while (st.fetch())
            out << QStringLiteral("%1/%2 %3")
                       .arg(st.asInt("NIK_SUT"))
                       .arg(st.asInt("NIC_SUT"))
                       .arg(st.asString("NAME_SUT_PAL"));
        return out;
    };
    const QStringList unchanged = listed();

    const QString moved = describeMovedRows(movedUserRows(path, previous, next)).trimmed();
    QCOMPARE(moved, expected);
    if (expected.isEmpty()) {
        syncClientDatabase(path, next, previous);
        return;
    }
    try {
        syncClientDatabase(path, next, previous);
        QFAIL("a favourite was moved without --force");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
    }
    QCOMPARE(listed(), unchanged);
    QVERIFY_THROWS_EXCEPTION(Error, checkUserRows(path, previous, next, false));
    QCOMPARE(checkUserRows(path, previous, next, true).size(), 1);
    syncClientDatabase(path, next, previous, true);
    QCOMPARE(count(path, "select count(*) from SUTTA_TEXT_FOCUS where NIC_SUT = 2"), 1); // nothing deleted
}

void TestDataTool::filesHeldByARunningProgramAreLeftAlone_data() {
    QTest::addColumn<QString>("held");
    QTest::newRow("scripture") << "NIKAYA.FDB";
    QTest::newRow("dictionary") << "PALIDICT.FDB";
    QTest::newRow("user database") << "NIKAYACLIENT.FDB";
}

void TestDataTool::filesHeldByARunningProgramAreLeftAlone() {
    QFETCH(QString, held);
    QTemporaryDir dir;
    // A folder unlike the sample, so a replaced file would show.
    const ScriptureRows one = rows({"1|1|Eka|x1"});
    ScriptureRows withTree = one;
    withTree.tree << TreeRow{1, 1001, {}, {}, "Chương", "Vagga", "Chapter"};
    writeScripture(dir.filePath("NIKAYA.FDB"), withTree);
    writeDictionary(dir.filePath("PALIDICT.FDB"), {sampleDictionary().first()});
    syncClientDatabase(dir.filePath("NIKAYACLIENT.FDB"), one);
    {
        Holder holder(dir.filePath(held));
        QVERIFY(holder.ready());
        QString log;
        QTextStream out(&log);
        try {
            runSample(dir.path(), {}, out);
            QFAIL("the sample was written under a running program");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(held) && e.message().contains("running program"), qPrintable(e.message()));
        }
    }
    QCOMPARE(readScriptureIndex(dir.filePath("NIKAYA.FDB")).suttas.size(), 1);
    QCOMPARE(count(dir.filePath("PALIDICT.FDB"), "select count(*) from DICT_WORDS"), 1);
    QCOMPARE(count(dir.filePath("NIKAYACLIENT.FDB"), "select count(*) from SUTTA_LIST"), 1);
    QVERIFY(!QFile::exists(dir.filePath("NIKAYA.FDB.new")) && !QFile::exists(dir.filePath("PALIDICT.FDB.new")));
}

void TestDataTool::sampleOverImportedData() {
    QTemporaryDir dir;
    const QString marker = dir.filePath(kImportedMarker);
    QFile f(marker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("imported\n");
    f.close();
    QString log;
    QTextStream out(&log);

    runSample(dir.path(), {true, false}, out); // the build's run leaves it alone
    QVERIFY(!QFile::exists(dir.filePath("NIKAYA.FDB")));
    QVERIFY_THROWS_EXCEPTION(Error, runSample(dir.path(), {}, out));
    QVERIFY(!QFile::exists(dir.filePath("NIKAYA.FDB")));
    QVERIFY(QFile::exists(marker));

    runSample(dir.path(), {false, true}, out);
    QCOMPARE(readScriptureIndex(dir.filePath("NIKAYA.FDB")).suttas.size(), sampleScripture().suttas.size());
    QVERIFY(!QFile::exists(marker));
    runSample(dir.path(), {true, false}, out); // a sample folder is the build's to refresh
    QVERIFY2(log.count("sample databases written") == 2, qPrintable(log));
}

void TestDataTool::leftoverTemporaryFileIsCleared() {
    QTemporaryDir dir;
    const QString path = dir.filePath("NIKAYA.FDB");
    QFile leftover(path + ".new");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a database from an earlier run that was stopped");
    leftover.close();
    writeScripture(path, ScriptureRows());
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(path + ".new"));
}

void TestDataTool::dictionaryProcedures() {
    QTemporaryDir dir;
    const QString path = dir.filePath("PALIDICT.FDB");
    QList<DictEntry> entries = sampleDictionary();
    writeDictionary(path, entries);

    Fb::Database db;
    db.attach({path, "SYSDBA", "x", "UNICODE_FSS", 3});
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    auto check = [&](int pair, const QString &word) {
        Fb::Statement st(db, tr);
        st.prepare("select sp.result\nfrom sp_check_word(:TYPE_DICT, :A_WORD) sp");
        st.setParam("TYPE_DICT", pair);
        st.setParam("A_WORD", word);
        st.execute();
        return st.fetch() ? st.asInt("RESULT") : -1;
    };
    QCOMPARE(check(PaliEnglish, "DHAMMA"), 1);
    QCOMPARE(check(PaliVietnamese, "ÑĀṆA"), 1);
    QCOMPARE(check(VietnameseEnglish, "NIẾT-BÀN"), 1);
    QCOMPARE(check(EnglishVietnamese, "teaching"), 1);
    QCOMPARE(check(PaliEnglish, "NOSUCHWORD"), 0);
    QCOMPARE(check(FrenchVietnamese, "DHAMMA"), 0);

    Fb::Statement list(db, tr);
    list.prepare("SELECT\n    e.WORD_NAME,\n    e.DICT_TYPE\nFROM\n    SP_GET_LIST_WORDS(:A_DICT) e\n"
                 "where  (e.WORD_NAME starting with :SEARCHTEXT) or  (e.WORD_NAME starting with :SEARCHTEXT_MIXER)");
    list.setParam("A_DICT", PaliEnglish);
    list.setParam("SEARCHTEXT", "d");
    list.setParam("SEARCHTEXT_MIXER", "D");
    list.execute();
    QStringList words;
    while (list.fetch())
        words << list.asString("WORD_NAME");
    words.sort(); // the order itself is the sort key's business
    QCOMPARE(words, (QStringList{"dhamma", "dukkha"}));

    Fb::Statement content(db, tr);
    content.prepare(
        "select E.WORD_CONTENT, E.WORD_CONTENT_2\nfrom SP_GET_WORD_CONTENT(:DICT_TYPE, :WORD_NAME, :MULTI_DICT) E");
    content.setParam("DICT_TYPE", PaliEnglish);
    content.setParam("WORD_NAME", "dhamma");
    content.setParam("MULTI_DICT", 0);
    content.execute();
    QVERIFY(content.fetch());
    const QString single = content.asString("WORD_CONTENT");
    QVERIFY(single.contains("-dhamma+teaching"));
    QVERIFY(!single.contains(QString::fromUtf8("pháp")));
    content.close();
    content.setParam("MULTI_DICT", 1);
    content.execute();
    QVERIFY(content.fetch());
    QVERIFY(content.asString("WORD_CONTENT").contains(QString::fromUtf8("-dhamma+pháp")));
}

QTEST_GUILESS_MAIN(TestDataTool)
#include "tst_datatool.moc"
