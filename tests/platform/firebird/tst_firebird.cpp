#include "firebird/Firebird.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Fb;

namespace {

// One fresh database per test, in its own folder.
struct TempDb {
    QTemporaryDir dir;
    Database db;
    ConnectParams params;

    TempDb() {
        params.path = dir.filePath(QStringLiteral("test.fdb"));
        db.create(params);
    }

    void exec(const QString &sql, const QVariantMap &values = {}) {
        Transaction tr(db);
        tr.start();
        executeImmediate(db, tr, sql, values);
        tr.commit();
    }
};

QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

QString attachError(const QString &path) {
    Database db;
    ConnectParams params;
    params.path = path;
    try {
        db.attach(params);
    } catch (const Error &e) {
        if (db.isAttached())
            return QStringLiteral("attached after an error");
        return e.message();
    }
    return QString();
}

} // namespace

class TestFirebird : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rewriteNamedParameters_data();
    void rewriteNamedParameters();
    void blobRoundTrip_data();
    void blobRoundTrip();
    void textRoundTrip_data();
    void textRoundTrip();
    void typedValues();
    void parameterConversions();
    void transactions();
    void readOnlyAccess();
    void attachErrors_data();
    void attachErrors();
    void nowaitConflictFailsAtOnce();
    void procedures();

private:
    QTemporaryDir m_runtime;
};

void TestFirebird::initTestCase() {
#ifndef Q_OS_WIN
    // The lock folder goes under XDG_RUNTIME_DIR, private to this user, and a second call changes nothing.
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    qunsetenv("FIREBIRD_LOCK");
    prepareEnvironment();
    const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
    QCOMPARE(lock, m_runtime.filePath(QStringLiteral("firebird")));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(lock).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(int(info.st_mode & 0777), 0700);
    prepareEnvironment();
    QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), lock);
#else
    prepareEnvironment();
#endif
}

void TestFirebird::rewriteNamedParameters_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain") << "SELECT * FROM T WHERE A = :a"
                           << "SELECT * FROM T WHERE A = ?" << QStringList{"A"};
    QTest::newRow("repeated name") << "WHERE A = :X OR B = :x AND C = :Y_1$"
                                   << "WHERE A = ? OR B = ? AND C = ?" << QStringList{"X", "X", "Y_1$"};
    QTest::newRow("string literals") << "WHERE A = ':x' AND B = 'it''s :y' AND C = :Z"
                                     << "WHERE A = ':x' AND B = 'it''s :y' AND C = ?" << QStringList{"Z"};
    QTest::newRow("q literal") << "WHERE A = q'{it's :x}' AND B = :B"
                               << "WHERE A = q'{it's :x}' AND B = ?" << QStringList{"B"};
    QTest::newRow("comments") << "-- :a\nSELECT /* :b\n */ :c FROM T -- :d"
                              << "-- :a\nSELECT /* :b\n */ ? FROM T -- :d" << QStringList{"C"};
    QTest::newRow("quoted identifiers") << "SELECT \"col:x\" FROM \"T\"\"a:b\" WHERE \"A\"=:A"
                                        << "SELECT \"col:x\" FROM \"T\"\"a:b\" WHERE \"A\"=?" << QStringList{"A"};
    QTest::newRow("no parameters") << "SELECT 1 FROM RDB$DATABASE"
                                   << "SELECT 1 FROM RDB$DATABASE" << QStringList{};
    QTest::newRow("adjacent punctuation") << "INSERT INTO T VALUES(:A,:B)||:C;"
                                          << "INSERT INTO T VALUES(?,?)||?;" << QStringList{"A", "B", "C"};
    QTest::newRow("lone and double colon") << "a::b : c :"
                                           << "a::b : c :" << QStringList{};
    QTest::newRow("unterminated literal") << "WHERE A = 'x :y"
                                          << "WHERE A = 'x :y" << QStringList{};
}

void TestFirebird::rewriteNamedParameters() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    QStringList found{QStringLiteral("stale")};
    QCOMPARE(Fb::rewriteNamedParameters(sql, &found), expected);
    QCOMPARE(found, names);
}

void TestFirebird::blobRoundTrip_data() {
    QTest::addColumn<QVariant>("value");
    QTest::newRow("null") << QVariant();
    QTest::newRow("empty") << QVariant(QByteArray(""));
    QTest::newRow("65535 bytes") << QVariant(randomBytes(65535));
    QTest::newRow("65536 bytes") << QVariant(randomBytes(65536));
    QTest::newRow("200 KB") << QVariant(randomBytes(200 * 1024));
    QTest::newRow("text as UTF-8") << QVariant(QStringLiteral("Trường Bộ Kinh — Dīgha Nikāya ṃ ñ").repeated(3000));
}

void TestFirebird::blobRoundTrip() {
    QFETCH(QVariant, value);
    TempDb t;
    t.exec(QStringLiteral("CREATE TABLE B (ID INTEGER NOT NULL PRIMARY KEY, DATA BLOB SUB_TYPE 0, "
                          "TXT BLOB SUB_TYPE TEXT)"));
    {
        Transaction tr(t.db);
        tr.start();
        // Random bytes are not valid UTF-8, so the text column only gets the text case.
        const QVariant text = value.typeId() == QMetaType::QString ? value : QVariant();
        executeImmediate(t.db, tr, QStringLiteral("INSERT INTO B (ID, DATA, TXT) VALUES (1, :D, :T)"),
                         {{QStringLiteral("D"), value}, {QStringLiteral("T"), text}});
        tr.commit();
    }
    Transaction tr(t.db);
    tr.start();
    Statement st(t.db, tr);
    st.prepare(QStringLiteral("SELECT DATA, TXT FROM B WHERE ID = :ID"));
    st.setParam(QStringLiteral("id"), 1);
    st.execute();
    QVERIFY(st.isSelect());
    QVERIFY(st.fetch());
    const bool isNull = !value.isValid();
    QCOMPARE(st.isNull(QStringLiteral("DATA")), isNull);
    QCOMPARE(st.isNull(0), isNull);
    const QByteArray expected = value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
    QCOMPARE(st.value(0).typeId(), QMetaType::QByteArray);
    QCOMPARE(st.value(0).isNull(), isNull);
    QCOMPARE(st.asBytes(QStringLiteral("DATA")), expected);
    if (value.typeId() == QMetaType::QString) {
        QCOMPARE(st.value(QStringLiteral("TXT")), QVariant(expected));
        QCOMPARE(st.asString(QStringLiteral("txt")), value.toString());
    }
    QVERIFY(!st.fetch());
}

void TestFirebird::textRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Vietnamese") << QStringLiteral("Trường Bộ Kinh");
    QTest::newRow("Pali") << QStringLiteral("Dīgha Nikāya ṃ ñ ḷ ṭ ḍ");
    QTest::newRow("quotes and colon") << QStringLiteral("it's \"a\" :X");
    QTest::newRow("empty") << QString("");
}

void TestFirebird::textRoundTrip() {
    QFETCH(QString, text);
    TempDb t;
    t.exec(QStringLiteral("CREATE TABLE S (ID INTEGER, V VARCHAR(40), C CHAR(30), F VARCHAR(40) CHARACTER SET "
                          "UNICODE_FSS, O VARCHAR(40) CHARACTER SET OCTETS)"));
    t.exec(QStringLiteral("INSERT INTO S VALUES (1, :T, :T, :T, :B)"),
           {{QStringLiteral("T"), text}, {QStringLiteral("B"), text.toUtf8()}});

    Transaction tr(t.db);
    tr.start();
    Statement st(t.db, tr);
    // Looking the row up by the text itself checks the parameter's character set too.
    st.prepare(QStringLiteral("SELECT V, C, F, O, CHAR_LENGTH(V) AS N FROM S WHERE V = :T AND F = :T"));
    st.setParam(QStringLiteral("T"), text);
    st.execute();
    QVERIFY(st.fetch());
    QCOMPARE(st.value(QStringLiteral("V")), QVariant(text));
    QCOMPARE(st.asString(QStringLiteral("C")), text); // CHAR padding trimmed
    QCOMPARE(st.asString(QStringLiteral("F")), text);
    QCOMPARE(st.value(QStringLiteral("O")), QVariant(text.toUtf8()));
    QCOMPARE(st.asInt(QStringLiteral("N")), qlonglong(text.size()));
    QVERIFY(!st.fetch());
}

void TestFirebird::typedValues() {
    TempDb t;
    t.exec(QStringLiteral("CREATE TABLE V (I INTEGER, S SMALLINT, L BIGINT, N NUMERIC(9,2), D DOUBLE PRECISION, "
                          "TS TIMESTAMP, DT DATE, TM TIME, B BOOLEAN, NI INTEGER, NT TIMESTAMP)"));
    const QDateTime ts(QDate(2024, 2, 29), QTime(23, 59, 58, 125));
    t.exec(QStringLiteral("INSERT INTO V VALUES (:I, :S, :L, :N, :D, :TS, :DT, :TM, :B, :NI, :NT)"),
           {{"I", -2147483647},
            {"S", -32768},
            {"L", Q_INT64_C(9007199254740993)},
            {"N", 1234.56},
            {"D", 0.125},
            {"TS", ts},
            {"DT", QDate(1999, 12, 31)},
            {"TM", QTime(7, 8, 9)},
            {"B", true},
            {"NI", QVariant()},
            {"NT", QVariant()}});

    Transaction tr(t.db);
    tr.start();
    Statement st(t.db, tr);
    st.prepare(QStringLiteral("SELECT I, S, L, N, D, TS, DT, TM, B, NI, NT FROM V"));
    st.execute();
    QCOMPARE(st.columnCount(), 11);
    QCOMPARE(st.columnName(5), QStringLiteral("TS"));
    QCOMPARE(st.columnIndex(QStringLiteral("dt")), 6);
    QCOMPARE(st.columnIndex(QStringLiteral("missing")), -1);
    QVERIFY(st.fetch());
    QCOMPARE(st.value(QStringLiteral("I")), QVariant(qlonglong(-2147483647)));
    QCOMPARE(st.value(QStringLiteral("S")), QVariant(qlonglong(-32768)));
    QCOMPARE(st.asInt(QStringLiteral("L")), Q_INT64_C(9007199254740993));
    QCOMPARE(st.value(QStringLiteral("N")).typeId(), QMetaType::Double);
    QCOMPARE(st.value(QStringLiteral("N")).toDouble(), 1234.56);
    QCOMPARE(st.value(QStringLiteral("D")).toDouble(), 0.125);
    QCOMPARE(st.asDateTime(QStringLiteral("TS")), ts);
    QCOMPARE(st.value(QStringLiteral("DT")), QVariant(QDate(1999, 12, 31)));
    QCOMPARE(st.value(QStringLiteral("TM")), QVariant(QTime(7, 8, 9)));
    QCOMPARE(st.value(QStringLiteral("B")), QVariant(true));
    QVERIFY(st.isNull(QStringLiteral("NI")));
    QVERIFY(!st.isNull(QStringLiteral("I")));
    QVERIFY(st.value(QStringLiteral("NI")).isNull());
    QCOMPARE(st.asInt(QStringLiteral("NI")), 0);
    QVERIFY(!st.asDateTime(QStringLiteral("NT")).isValid());
    QVERIFY_THROWS_EXCEPTION(Error, st.value(QStringLiteral("missing")));
    QVERIFY(!st.fetch());
}

void TestFirebird::parameterConversions() {
    TempDb t;
    t.exec(QStringLiteral("CREATE TABLE P (ID INTEGER, NAME VARCHAR(20))"));
    Transaction tr(t.db);
    tr.start();
    Statement ins(t.db, tr);
    ins.prepare(QStringLiteral("INSERT INTO P (ID, NAME) VALUES (:ID, :NAME)"));
    QCOMPARE(ins.parameterNames(), (QStringList{"ID", "NAME"}));
    QVERIFY(ins.hasParameter(QStringLiteral("name")));
    QVERIFY_THROWS_EXCEPTION(Error, ins.setParam(QStringLiteral("NOPE"), 1));
    ins.setParam(QStringLiteral("ID"), QStringLiteral("42")); // text into an INTEGER
    ins.setParam(QStringLiteral("NAME"), 7);                  // number into a VARCHAR
    ins.execute();
    ins.clearParams(); // unbound parameters are null
    ins.execute();

    Statement sel(t.db, tr);
    sel.prepare(QStringLiteral("SELECT ID, NAME FROM P WHERE ID = :K OR (:K IS NULL AND ID IS NULL) ORDER BY ID"));
    QCOMPARE(sel.parameterNames(), (QStringList{"K", "K"}));
    sel.setParam(QStringLiteral("k"), 42); // binds both positions
    sel.execute();
    QVERIFY(sel.fetch());
    QCOMPARE(sel.value(0), QVariant(qlonglong(42)));
    QCOMPARE(sel.asString(QStringLiteral("NAME")), QStringLiteral("7"));
    QVERIFY(!sel.fetch());
    sel.setParam(QStringLiteral("K"), QVariant());
    sel.execute();
    QVERIFY(sel.fetch());
    QVERIFY(sel.isNull(0));
    QVERIFY(sel.isNull(QStringLiteral("NAME")));
    QVERIFY(!sel.fetch());

    Statement bad(t.db, tr);
    try {
        bad.prepare(QStringLiteral("SELECT NOPE FROM P"));
        QFAIL("prepare of an unknown column succeeded");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(QLatin1String("NOPE")), qPrintable(e.message()));
    }
    ins.setParam(QStringLiteral("ID"), QStringLiteral("not a number"));
    QVERIFY_THROWS_EXCEPTION(Error, ins.execute());
}

void TestFirebird::transactions() {
    TempDb t;
    t.exec(QStringLiteral("CREATE TABLE R (ID INTEGER)"));
    auto count = [&] {
        Transaction tr(t.db);
        tr.start();
        Statement st(t.db, tr);
        st.prepare(QStringLiteral("SELECT COUNT(*) AS N FROM R"));
        st.execute();
        return st.fetch() ? st.asInt(QStringLiteral("N")) : -1;
    };
    {
        Transaction tr(t.db);
        QVERIFY(!tr.isActive());
        tr.start();
        QVERIFY_THROWS_EXCEPTION(Error, tr.start());
        executeImmediate(t.db, tr, QStringLiteral("INSERT INTO R VALUES (1)"));
        tr.commitRetaining();
        QVERIFY(tr.isActive());
        executeImmediate(t.db, tr, QStringLiteral("INSERT INTO R VALUES (2)"));
        tr.rollback();
        QVERIFY(!tr.isActive());
    }
    QCOMPARE(count(), 1);
    {
        // Left active: the destructor rolls back. The statement still has an open cursor.
        Transaction tr(t.db);
        tr.start();
        executeImmediate(t.db, tr, QStringLiteral("INSERT INTO R VALUES (3)"));
        auto st = std::make_unique<Statement>(t.db, tr);
        st->prepare(QStringLiteral("SELECT ID FROM R"));
        st->execute();
        QVERIFY(st->fetch());
        st.reset();
    }
    QCOMPARE(count(), 1);
    {
        // Detaching ends what is still open on the database: uncommitted work is rolled back.
        Transaction tr(t.db);
        tr.start();
        executeImmediate(t.db, tr, QStringLiteral("INSERT INTO R VALUES (4)"));
        Statement st(t.db, tr);
        st.prepare(QStringLiteral("SELECT ID FROM R"));
        st.execute();
        QVERIFY(st.fetch());
        t.db.detach();
        QVERIFY(!t.db.isAttached());
        QVERIFY(!tr.isActive());
        QVERIFY_THROWS_EXCEPTION(Error, st.execute());
        QVERIFY_THROWS_EXCEPTION(Error, tr.start());
        t.db.detach(); // harmless
    }
    t.db.attach(t.params);
    QCOMPARE(count(), 1);
    {
        // A Database destroyed before its transaction and statement (member order in a data module).
        Transaction *tr = nullptr;
        Statement *st = nullptr;
        {
            Database other;
            other.attach(t.params);
            tr = new Transaction(other);
            tr->start();
            executeImmediate(other, *tr, QStringLiteral("INSERT INTO R VALUES (5)"));
            st = new Statement(other, *tr);
            st->prepare(QStringLiteral("SELECT ID FROM R"));
            st->execute();
            QVERIFY(st->fetch());
        }
        QVERIFY(!tr->isActive());
        delete st;
        delete tr;
    }
    QCOMPARE(count(), 1);
}

void TestFirebird::readOnlyAccess() {
    TempDb t;
    t.exec(QStringLiteral("CREATE TABLE R (ID INTEGER)"));
    t.exec(QStringLiteral("INSERT INTO R VALUES (7)"));
    auto firstId = [](Database &db, Transaction &tr) {
        Statement st(db, tr);
        st.prepare(QStringLiteral("SELECT ID FROM R"));
        st.execute();
        return st.fetch() ? st.asInt(QStringLiteral("ID")) : -1;
    };
    {
        // A read-only transaction reads, and never writes, even on a writable file.
        Transaction tr(t.db, Transaction::Access::ReadOnly);
        QCOMPARE(tr.access(), Transaction::Access::ReadOnly);
        tr.start();
        QCOMPARE(firstId(t.db, tr), 7);
        QVERIFY_THROWS_EXCEPTION(Error, executeImmediate(t.db, tr, QStringLiteral("INSERT INTO R VALUES (8)")));
    }
    t.db.detach();

    Fb::setReadOnly(t.params, true);
#ifndef Q_OS_WIN
    // A read-only database is read without write permission on the file.
    QVERIFY(::chmod(QFile::encodeName(t.params.path).constData(), 0444) == 0);
#endif
    Database db;
    db.attach(t.params);
    {
        Transaction writer(db);
        try {
            writer.start();
            executeImmediate(db, writer, QStringLiteral("INSERT INTO R VALUES (8)"));
            QFAIL("a read-only database took a write");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(QLatin1String("read-only")), qPrintable(e.message()));
        }
    }
    Transaction reader(db, Transaction::Access::ReadOnly);
    reader.start();
    QCOMPARE(firstId(db, reader), 7);
    reader.commit();
    db.detach();

#ifndef Q_OS_WIN
    QVERIFY(::chmod(QFile::encodeName(t.params.path).constData(), 0644) == 0);
#endif
    Fb::setReadOnly(t.params, false);
    t.db.attach(t.params);
    t.exec(QStringLiteral("INSERT INTO R VALUES (9)"));
}

void TestFirebird::attachErrors_data() {
    QTest::addColumn<QByteArray>("content"); // "-" means no file at all
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing file") << QByteArray("-") << QStringLiteral("No such file");
    QTest::newRow("random bytes") << randomBytes(64 * 1024) << QStringLiteral("not a valid database");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("less than expected");
}

void TestFirebird::attachErrors() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.fdb"));
    if (content != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString message = attachError(path);
    QVERIFY2(message.contains(expected), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("x.fdb")), qPrintable(message));

    // Creating over an existing file fails too, and leaves the file alone.
    if (content != "-") {
        Database db;
        ConnectParams params;
        params.path = path;
        QVERIFY_THROWS_EXCEPTION(Error, db.create(params));
        QCOMPARE(QFileInfo(path).size(), qint64(content.size()));
    }
}

void TestFirebird::nowaitConflictFailsAtOnce() {
    TempDb t;
    t.exec(QStringLiteral("CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    t.exec(QStringLiteral("INSERT INTO C VALUES (1, 0)"));
    Database other;
    other.attach(t.params);

    Transaction first(t.db);
    first.start();
    executeImmediate(t.db, first, QStringLiteral("UPDATE C SET V = 1 WHERE ID = 1"));

    Transaction second(other);
    second.start();
    try {
        executeImmediate(other, second, QStringLiteral("UPDATE C SET V = 2 WHERE ID = :ID"), {{"ID", 1}});
        QFAIL("the second update did not fail");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(QLatin1String("concurrent")), qPrintable(e.message()));
    }
    first.commit();
    second.rollback();
}

void TestFirebird::procedures() {
    TempDb t;
    // The body's own ":N" and ":I" must reach the engine as written.
    t.exec(QStringLiteral("CREATE PROCEDURE GEN_ROWS (N INTEGER, TAG VARCHAR(20)) RETURNS (I INTEGER, S VARCHAR(30))\n"
                          "AS BEGIN\n"
                          "  I = 1;\n"
                          "  WHILE (:I <= :N) DO BEGIN\n"
                          "    S = :TAG || ':' || :I; -- a comment with :X\n"
                          "    SUSPEND;\n"
                          "    I = I + 1;\n"
                          "  END\n"
                          "END"));
    t.exec(QStringLiteral("CREATE PROCEDURE ADD2 (A INTEGER, B INTEGER) RETURNS (R INTEGER) AS BEGIN R = A + B; END"));

    Transaction tr(t.db);
    tr.start();
    Statement st(t.db, tr);
    st.prepare(QStringLiteral("SELECT I, S FROM GEN_ROWS(:A, :TAG) ORDER BY I DESC"));
    st.setParam(QStringLiteral("A"), 3);
    st.setParam(QStringLiteral("TAG"), QStringLiteral("Kinh"));
    st.execute();
    QVERIFY(st.isSelect());
    QStringList rows;
    while (st.fetch())
        rows << st.asString(QStringLiteral("S"));
    QCOMPARE(rows, (QStringList{"Kinh:3", "Kinh:2", "Kinh:1"}));
    QVERIFY(!st.fetch());

    // Executed again with other values on the same prepared statement.
    st.setParam(QStringLiteral("A"), 0);
    st.execute();
    QVERIFY(!st.fetch());

    Statement exec(t.db, tr);
    exec.prepare(QStringLiteral("EXECUTE PROCEDURE ADD2(:A, :B)"));
    exec.setParam(QStringLiteral("A"), 40);
    exec.setParam(QStringLiteral("B"), 2);
    exec.execute();
    QVERIFY(exec.fetch());
    QCOMPARE(exec.asInt(QStringLiteral("R")), 42);
    QVERIFY(!exec.fetch());
}

QTEST_GUILESS_MAIN(TestFirebird)
#include "tst_firebird.moc"
