// Importing over an earlier import: favourites and highlights stay on their texts, and a change that would
// move them onto another text (or none) is refused unless forced.
#include "CommandLine.h"
#include "Commands.h"
#include "DataStore.h"
#include "ImportCommands.h"
#include "firebird/Firebird.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <tuple>

using namespace Data;

namespace {

// Two small corpora. Judging by the tests, b merges sn1.2 into sn1.2-3 and no longer has sn1.3,
// while the other texts stay.
const QString kCorpusA = QStringLiteral(VETHMORA_SOURCE_DIR "/tests/fixtures/bilara-merge/a");
const QString kCorpusB = QStringLiteral(VETHMORA_SOURCE_DIR "/tests/fixtures/bilara-merge/b");

// The exit code of one command and the text it wrote to out and err.
struct Run {
    int code = 0;
    QString out;
    QString err;
};

// Runs import-bilara through the same entry point as the command line, with extra arguments such
// as --force appended and a progress callback that ignores its reports.
Run import(const QString &corpus, const QString &dir, const QStringList &extra = {}) {
    Run r;
    QTextStream out(&r.out), err(&r.err);
    r.code = runCommandLine(QStringList{QStringLiteral("import-bilara"), corpus, QStringLiteral("--out"), dir} + extra,
                            out, err, [](const QString &, qint64, qint64) {});
    return r;
}

Fb::ConnectParams params(const QString &path) {
    Fb::ConnectParams p;
    p.path = path;
    p.password = QStringLiteral("x");
    return p;
}

// The number a text id has in the folder's NIKAYA.FDB, 0 when it has none.
int numberOf(const QString &dir, const QString &uid) {
    // Reads the index from the file itself, so the result reflects what the last import wrote. It
    // returns the first row whose uids hold the id.
    for (const SuttaRow &r : readScriptureIndex(QDir(dir).filePath(QStringLiteral("NIKAYA.FDB"))).suttas)
        if (r.uids.contains(uid))
            return r.idNic;
    return 0;
}

// Marks a text as favourite and adds one highlight in the client database, both keyed by nik and
// nic. The new ID_FOC is max + 1, or 1 in an empty table.
void addNotes(const QString &dir, int nik, int nic) {
    Fb::Database db;
    db.attach(params(QDir(dir).filePath(QStringLiteral("NIKAYACLIENT.FDB"))));
    Fb::Transaction tr(db);
    tr.start();
    Fb::executeImmediate(
        db, tr, QStringLiteral("update SUTTA_LIST set FAVOURITE_SUT = 1 where NIK_SUT = :NIK and NIC_SUT = :NIC"),
        {{QStringLiteral("NIK"), nik}, {QStringLiteral("NIC"), nic}});
    Fb::executeImmediate(
        db, tr,
        QStringLiteral("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, NIK_SUT, NIC_SUT) values "
                       "((select coalesce(max(ID_FOC), 0) + 1 from SUTTA_TEXT_FOCUS), 'note', :NIK, :NIC)"),
        {{QStringLiteral("NIK"), nik}, {QStringLiteral("NIC"), nic}});
    tr.commit();
}

// The user's rows as "number favourite English-name highlights", in number order.
QStringList notes(const QString &dir) {
    Fb::Database db;
    db.attach(params(QDir(dir).filePath(QStringLiteral("NIKAYACLIENT.FDB"))));
    Fb::Transaction tr(db);
    tr.start();
    Fb::Statement st(db, tr);
    // Lists the rows that are favourite or highlighted. The highlight count matches on NIC_SUT
    // only, so numbers are assumed unique across collections here.
    st.prepare(QStringLiteral(
        "select S.NIC_SUT, S.FAVOURITE_SUT, S.NAME_SUT_ENG, "
        "(select count(*) from SUTTA_TEXT_FOCUS F where F.NIC_SUT = S.NIC_SUT) N from SUTTA_LIST S "
        "where S.FAVOURITE_SUT = 1 or exists (select 1 from SUTTA_TEXT_FOCUS F where F.NIC_SUT = S.NIC_SUT) "
        "order by S.NIC_SUT"));
    st.execute();
    QStringList rows;
    while (st.fetch())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(st.asInt(QStringLiteral("NIC_SUT")))
                    .arg(st.asInt(QStringLiteral("FAVOURITE_SUT")))
                    .arg(st.asString(QStringLiteral("NAME_SUT_ENG")))
                    .arg(st.asInt(QStringLiteral("N")));
    return rows;
}

// The folder's suttas as "number: text ids".
QStringList index(const QString &dir) {
    // Used as a before-and-after snapshot to show that a refused import changed nothing.
    QStringList rows;
    for (const SuttaRow &r : readScriptureIndex(QDir(dir).filePath(QStringLiteral("NIKAYA.FDB"))).suttas)
        rows << QStringLiteral("%1: %2").arg(r.idNic).arg(r.uids.join(QLatin1Char(' ')));
    return rows;
}

// Vietnamese name and texts. All three stay null when no row holds the id.
struct Vietnamese {
    QString name;
    QByteArray text;
    QByteArray other;
};

// The Vietnamese name and texts of the row that holds a text id.
Vietnamese vietnamese(const QString &dir, const QString &uid) {
    Fb::Database db;
    db.attach(params(QDir(dir).filePath(QStringLiteral("NIKAYA.FDB"))));
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    Fb::Statement st(db, tr);
    st.prepare(QStringLiteral("select N.NAME_NIC_VIE, N.CONTENT_VIE, N.CONTENT_VIE_OTHER from NIKAYA_CONTENT N "
                              "join NIKAYA_TEXT_UID U on U.ID_NIC = N.ID_NIC where U.UID = :UID"));
    st.setParam(QStringLiteral("UID"), uid);
    st.execute();
    Vietnamese v;
    // Without a matching row the defaults stay, including a null QByteArray, which
    // ownTranslationsStayOnTheirTexts checks for sn1.2-3.
    if (st.fetch()) {
        v.name = st.asString(QStringLiteral("NAME_NIC_VIE"));
        v.text = st.asBytes(QStringLiteral("CONTENT_VIE"));
        v.other = st.asBytes(QStringLiteral("CONTENT_VIE_OTHER"));
    }
    st.close();
    return v;
}

// Runs any command, not only import-bilara, with the same capture and silent progress as import.
Run command(const QStringList &arguments) {
    Run r;
    QTextStream out(&r.out), err(&r.err);
    r.code = runCommandLine(arguments, out, err, [](const QString &, qint64, qint64) {});
    return r;
}

} // namespace

class TestReimport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Fb::prepareEnvironment(); }
    void notesStayOnTheirTexts();
    void vanishedTextWithNotesIsRefusedUnlessForced();
    void sampleToRealIsRefused();
    void ownTranslationsStayOnTheirTexts();
};

// Notes made after importing a must stay on the same text and number when b is imported over it.
void TestReimport::notesStayOnTheirTexts() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Run r = import(kCorpusA, dir.path());
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The number is read before b is imported, so it can be compared afterwards.
    const int timeFlies = numberOf(dir.path(), QStringLiteral("sn1.4"));
    QVERIFY(timeFlies > 0);
    addNotes(dir.path(), 4, timeFlies);

    r = import(kCorpusB, dir.path());
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    // The merge before it shifts every later text by one place; the number still names the same text.
    QCOMPARE(numberOf(dir.path(), QStringLiteral("sn1.4")), timeFlies);
    QCOMPARE(notes(dir.path()), QStringList{QStringLiteral("%1 1 Time Flies 1").arg(timeFlies)});
    // sn1.1 keeps the range's first number, and sn1.5 follows directly after sn1.4.
    QCOMPARE(numberOf(dir.path(), QStringLiteral("sn1.1")), randomStartRange(4).first);
    QCOMPARE(numberOf(dir.path(), QStringLiteral("sn1.5")), timeFlies + 1);
    // The merged text fills the range's first free number rather than one past it.
    QCOMPARE(numberOf(dir.path(), QStringLiteral("sn1.2-3")), randomStartRange(4).first + 1);
}

// Importing b would leave the favourite on sn1.3 with no text. Without --force the import must
// fail and write nothing.
void TestReimport::vanishedTextWithNotesIsRefusedUnlessForced() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(import(kCorpusA, dir.path()).code, 0);
    const int lifeIsLedOn = numberOf(dir.path(), QStringLiteral("sn1.3"));
    addNotes(dir.path(), 4, lifeIsLedOn);
    const QStringList before = index(dir.path());

    Run r = import(kCorpusB, dir.path());
    // Exit code 1, and err names the number, the old title, "gone" and what the user has on that
    // text.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("SN %1: \"Upanīyasutta (Life Is Led On)\" -> gone (favourite, 1 highlight)")
                                .arg(lifeIsLedOn)),
             qPrintable(r.err));
    // A refused import leaves the index exactly as it was.
    QCOMPARE(index(dir.path()), before);

    r = import(kCorpusB, dir.path(), {QStringLiteral("--force")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // With --force the same report goes to out instead, and the import goes ahead.
    QVERIFY2(r.out.contains(QStringLiteral("SN %1:").arg(lifeIsLedOn)), qPrintable(r.out));
    QVERIFY(numberOf(dir.path(), QStringLiteral("sn1.2-3")) > 0);
    // Nothing of the user's is deleted: the note stays on its number, under its old name.
    QCOMPARE(notes(dir.path()), QStringList{QStringLiteral("%1 1 Life Is Led On 1").arg(lifeIsLedOn)});
}

// A note on a sample text must block a real import that would put another text on that number.
void TestReimport::sampleToRealIsRefused() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString log;
    QTextStream out(&log);
    // runSample fills the folder with sample data, including a text on the range's first number.
    runSample(dir.path(), {}, out);
    const int first = randomStartRange(4).first; // the sample's first SN text; the import's sn1.1 takes it too
    addNotes(dir.path(), 4, first);
    const Run r = import(kCorpusA, dir.path());
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("SN %1: \"").arg(first)) &&
                 r.err.contains(QStringLiteral("-> \"Oghataraṇasutta (Crossing the Flood)\"")),
             qPrintable(r.err));
    // The refused import leaves the sample text on its number.
    QCOMPARE(numberOf(dir.path(), QStringLiteral("sample:sn1")), first);
}

// A reader's own translation, put in with import-translation, is not lost when the texts are imported again.
void TestReimport::ownTranslationsStayOnTheirTexts() {
    // One folder for the databases and one for each of the two Vietnamese translation columns.
    QTemporaryDir dir, own, other;
    QVERIFY(dir.isValid() && own.isValid() && other.isValid());
    QCOMPARE(import(kCorpusA, dir.path()).code, 0);
    // Each markdown file is named after a text id. Its '# ' heading becomes the Vietnamese name,
    // as after.name shows.
    for (const auto &[folder, name, text] :
         {std::tuple{own.path(), "sn1.4.md", "# Thời Gian Trôi\n\nCuộc đời ngắn ngủi.\n"},
          std::tuple{own.path(), "sn1.2.md", "# Kinh Hai\n\nĐoạn hai.\n"},
          std::tuple{other.path(), "sn1.4.md", "# Bản khác\n\nBản dịch thứ hai.\n"}}) {
        QFile f(QDir(folder).filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    Run r = command(
        {QStringLiteral("import-translation"), QStringLiteral("vie"), own.path(), QStringLiteral("--out"), dir.path()});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    r = command({QStringLiteral("import-translation"), QStringLiteral("vie-other"), other.path(),
                 QStringLiteral("--out"), dir.path()});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    // The translations must be stored before b is imported, or the comparisons after it would
    // prove nothing.
    const Vietnamese before = vietnamese(dir.path(), QStringLiteral("sn1.4"));
    QVERIFY(before.text.contains("Cuộc đời ngắn ngủi.") && before.other.contains("Bản dịch thứ hai."));

    // b merges sn1.2 into sn1.2-3: that translation has no row to stay on, and the output says so.
    r = import(kCorpusB, dir.path());
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    const Vietnamese after = vietnamese(dir.path(), QStringLiteral("sn1.4"));
    // After importing b, sn1.4 keeps its name and both texts byte for byte.
    QCOMPARE(after.name, QStringLiteral("Thời Gian Trôi"));
    QCOMPARE(after.text, before.text);
    QCOMPARE(after.other, before.other);
    // The output must name the dropped id, "(sn1.2)", and say that its translation cannot stay.
    QVERIFY2(r.out.contains(QLatin1String("(sn1.2)")) && r.out.contains(QLatin1String("cannot stay")),
             qPrintable(r.out));
    // The merged row receives no translation from sn1.2, so its text is null rather than empty.
    QVERIFY(vietnamese(dir.path(), QStringLiteral("sn1.2-3")).text.isNull());
}

QTEST_GUILESS_MAIN(TestReimport)
#include "tst_reimport.moc"
