// The tool's scripture and dictionary files are read-only databases: the program's data modules open them
// even without write permission, and the tool replaces them again all the same.
#include "Commands.h"
#include "SampleData.h"
#include "app/ScriptureDatabase.h"
#include "dictionary/DictionaryDatabase.h"
#include "firebird/Firebird.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Data;

namespace {

Fb::ConnectParams params(const QString &path) {
    Fb::ConnectParams p;
    p.path = path;
    p.password = QStringLiteral("x");
    return p;
}

qlonglong scalar(Fb::Database &db, Fb::Transaction &tr, const QString &sql) {
    Fb::Statement st(db, tr);
    st.prepare(sql);
    st.execute();
    return st.fetch() ? st.value(0).toLongLong() : -1;
}

// Whether the file is a read-only database, one that refuses every change.
bool isReadOnlyDatabase(const QString &path) {
    Fb::Database db;
    db.attach(params(path));
    bool readOnly = false;
    {
        Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
        tr.start();
        readOnly = scalar(db, tr, QStringLiteral("select MON$READ_ONLY from MON$DATABASE")) == 1;
    }
    Fb::Transaction writer(db);
    bool writable = true;
    try {
        writer.start();
        Fb::executeImmediate(db, writer, QStringLiteral("create table PROBE (I integer)"));
        writer.commit();
    } catch (const Fb::Error &e) {
        writable = !e.message().contains(QLatin1String("read-only database"));
    }
    return readOnly && !writable;
}

void writeProtect(const QString &path) {
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
}

} // namespace

class TestDataToolOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Fb::prepareEnvironment(); }
    void scriptureAndDictionaryAreReadOnly();
};

void TestDataToolOutput::scriptureAndDictionaryAreReadOnly() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString log;
    QTextStream out(&log);
    runSample(dir.path(), {}, out);
    const QString nikaya = dir.filePath(QStringLiteral("NIKAYA.FDB"));
    const QString dictionary = dir.filePath(QStringLiteral("PALIDICT.FDB"));
    QVERIFY(isReadOnlyDatabase(nikaya));
    QVERIFY(isReadOnlyDatabase(dictionary));
    QVERIFY(!isReadOnlyDatabase(dir.filePath(QStringLiteral("NIKAYACLIENT.FDB")))); // the user's notes are written
    writeProtect(nikaya);
    writeProtect(dictionary);
    {
        ScriptureDatabase scripture(nullptr, dir.path());
        QVERIFY(scripture.vIsOKNikaya);
        QCOMPARE(scalar(scripture.dbNikaya, scripture.trNikaya, QStringLiteral("select count(*) from NIKAYA_CONTENT")),
                 qlonglong(sampleScripture().suttas.size()));
        DictionaryDatabase words;
        QVERIFY(words.vIsOKDictionary);
    }
    // Write-protected files are replaced whole, never written: the sample goes over them again.
    runSample(dir.path(), {}, out);
    QVERIFY(isReadOnlyDatabase(nikaya));
    QVERIFY(isReadOnlyDatabase(dictionary));
}

QTEST_MAIN(TestDataToolOutput)
#include "tst_datatool_output.moc"
