// A reader's own translation, one file per sutta, into the scripture database.
#include "CommandLine.h"
#include "Commands.h"
#include "Translation.h"
#include "common/Fixtures.h"
#include "firebird/Firebird.h"
#include "scripture/TextCut.h"

#include "DataStore.h"
#include "SampleData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Data;
using namespace Data::Import;

namespace {

// The folder of sample translation files, found through the source-tree path the build defines.
// importsThreeFormats expects three rows from it, and expects notes.txt and mn999.md in it to be
// refused.
const QString kFixture = QStringLiteral(VETHMORA_SOURCE_DIR "/tests/fixtures/translation");

// Hashes the file's bytes with SHA-256 straight from the device. A file that cannot be opened
// gives an empty array, so two unreadable files would compare equal. It is used to show the user
// database is byte-for-byte untouched.
QByteArray fileHash(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// The three columns read back for one sutta: the Vietnamese name, the first Vietnamese text and
// the second one. All three stay empty when no row matches.
struct SuttaText {
    QString nameVie;
    QByteArray vie;
    QByteArray vieOther;
};

// The row of the sample sutta with this text id ("mn10").
SuttaText sutta(const QString &dir, const QString &uid) {
    // Each call attaches its own connection with a read-only transaction, so reading back cannot
    // change what the test checks.
    Fb::Database db;
    Fb::ConnectParams p;
    p.path = QDir(dir).filePath(QStringLiteral("NIKAYA.FDB"));
    db.attach(p);
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    Fb::Statement st(db, tr);
    st.prepare(QStringLiteral("select N.NAME_NIC_VIE, N.CONTENT_VIE, N.CONTENT_VIE_OTHER from NIKAYA_CONTENT N "
                              "join NIKAYA_TEXT_UID U on U.ID_NIC = N.ID_NIC where U.UID = :UID"));
    // The uid rows of the sample carry a "sample:" prefix, so "mn10" is looked up as
    // "sample:mn10".
    st.setParam(QStringLiteral("UID"), QStringLiteral("sample:") + uid);
    st.execute();
    SuttaText t;
    // Only the first matching row is read. With no match all fields stay empty, and an empty
    // result compares equal to another empty one.
    if (st.fetch()) {
        t.nameVie = st.asString(QStringLiteral("NAME_NIC_VIE"));
        t.vie = st.asBytes(QStringLiteral("CONTENT_VIE"));
        t.vieOther = st.asBytes(QStringLiteral("CONTENT_VIE_OTHER"));
    }
    return t;
}

// The exit status of one command-line run and everything it wrote to its output and error streams.
struct Run {
    int code = 0;
    QString out;
    QString err;
};

// Runs the tool exactly as from a shell, into dir as --out, with a progress callback that does
// nothing. which defaults to the first Vietnamese text.
Run importFolder(const QString &folder, const QString &dir, const QString &which = QStringLiteral("vie")) {
    Run r;
    QTextStream out(&r.out), err(&r.err);
    r.code = runCommandLine({QStringLiteral("import-translation"), which, folder, QStringLiteral("--out"), dir}, out,
                            err, [](const QString &, qint64, qint64) {});
    return r;
}

// Creates or truncates the file. QVERIFY2 fails the current test with the path when it cannot be
// opened. The file closes when f leaves scope, before any import reads it.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

} // namespace

// QtTest runs initTestCase once before every other slot. Each data function feeds rows to the test
// slot of the same name.
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    // Runs before any test attaches to a database.
    void initTestCase() { Fb::prepareEnvironment(); }
    void fileNames_data();
    void fileNames();
    void pages_data();
    void pages();
    void importsThreeFormats();
    void secondTranslationKeepsTheName();
    void rebuildKeepsTheTranslation();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void placesRangeNames();
    void cutsLongNamesBetweenCharacters_data();
    void cutsLongNamesBetweenCharacters();
    void cutAtCharacter_data();
    void cutAtCharacter();
};

// Each row maps a file name, plus an optional collection code, to the text id it must yield.
// Traced: "mn-010.txt" drops the dash and the leading zero to give "mn10". "010 …" needs
// collection "mn" to become "mn10". The id must open the name and not run into letters, so
// "mn10a.md" is refused. A verse range keeps its dash, so "DHP 001-020 …" gives "dhp1-20".
void TestTranslation::fileNames_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("textId"); // empty: refused
    QTest::newRow("plain") << "mn10.md"
                           << ""
                           << "mn10";
    QTest::newRow("capitals and a blank") << "MN 10.html"
                                          << ""
                                          << "mn10";
    QTest::newRow("dash and zeros") << "mn-010.txt"
                                    << ""
                                    << "mn10";
    QTest::newRow("dotted") << "SN 56.11.md"
                            << ""
                            << "sn56.11";
    QTest::newRow("dotted with zeros") << "sn56.011.md"
                                       << ""
                                       << "sn56.11";
    QTest::newRow("name after the id") << "an4.10 Kinh Rohitassa.md"
                                       << ""
                                       << "an4.10";
    QTest::newRow("book of the Khuddaka") << "dhp 183.txt"
                                          << ""
                                          << "dhp183";
    QTest::newRow("number with the collection given") << "010 Kinh Niệm Xứ.md"
                                                      << "mn"
                                                      << "mn10";
    QTest::newRow("number without a collection") << "010 Kinh Niệm Xứ.md"
                                                 << ""
                                                 << "";
    QTest::newRow("no number") << "mn.md"
                               << ""
                               << "";
    QTest::newRow("no id at all") << "notes.txt"
                                  << ""
                                  << "";
    QTest::newRow("id not at the start") << "kinh mn10.md"
                                         << ""
                                         << "";
    QTest::newRow("letters glued to the number") << "mn10a.md"
                                                 << ""
                                                 << "";
    QTest::newRow("a bad collection code") << "010.md"
                                           << "m n"
                                           << "";
    QTest::newRow("a range of verses") << "dhp1-20.md"
                                       << ""
                                       << "dhp1-20";
    QTest::newRow("a range with zeros and a name") << "DHP 001-020 Phẩm Song Yếu.md"
                                                   << ""
                                                   << "dhp1-20";
    QTest::newRow("a dotted range") << "an1.1-10.md"
                                    << ""
                                    << "an1.1-10";
}

// value_or(QString()) turns a refusal into an empty string, which is how the data rows write it.
void TestTranslation::fileNames() {
    QFETCH(QString, fileName);
    QFETCH(QString, collection);
    QFETCH(QString, textId);
    QCOMPARE(textIdFromFileName(fileName, collection).value_or(QString()), textId);
}

// The file name's extension chooses the format. Each row gives the file's bytes, the heading it
// must yield, a fragment the rendered page must hold and one it must not. The Markdown row starts
// with a UTF-8 byte-order mark that must not reach the heading, and the emphasis marks must vanish
// from it. The HTML heading decodes &amp;, and the script is dropped from the paragraph, leaving
// "<p>x</p>".
void TestTranslation::pages_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QByteArray>("contains");
    QTest::addColumn<QByteArray>("lacks");
    QTest::newRow("markdown") << "a.md"
                              << QByteArray("\xEF\xBB\xBF# Kinh *Một*\n\nĐoạn **đậm**.\n<b onclick=x>raw</b>\n")
                              << "Kinh Một" << QByteArray("<strong>đậm</strong>") << QByteArray("<b onclick");
    QTest::newRow("html body") << "a.html"
                               << QByteArray(
                                      "<html><body><h3>Tên &amp; họ</h3><p>x<script>y</script></p></body></html>")
                               << "Tên & họ" << QByteArray("<p>x</p>") << QByteArray("script");
    // Plain text without a title: consecutive lines join with <br> inside one paragraph, and no
    // heading is made.
    QTest::newRow("text without a title") << "a.txt" << QByteArray("dòng một\ndòng hai\n") << ""
                                          << QByteArray("<p>dòng một<br>dòng hai</p>") << QByteArray("<h1>");
    // An empty file still gives a whole page with a body, just without a heading.
    QTest::newRow("empty") << "a.md" << QByteArray() << "" << QByteArray("<body") << QByteArray("<h1>");
}

// The rendered page is printed whenever a check fails, so the wrong output can be seen.
void TestTranslation::pages() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, heading);
    QFETCH(QByteArray, contains);
    QFETCH(QByteArray, lacks);
    const TranslationPage page = translationPage(bytes, fileName);
    QCOMPARE(page.heading, heading);
    QVERIFY2(page.page.contains(contains), page.page.constData());
    QVERIFY2(!page.page.contains(lacks), page.page.constData());
}

// Builds both databases, then records the user database's hash and an unrelated sutta (mn3) before
// importing. This lets the end of the test show that only the placed rows changed.
void TestTranslation::importsThreeFormats() {
    QTemporaryDir dir;
    Fixtures::makeDatabases(dir.path(), Fixtures::Nikaya | Fixtures::Client);
    const QString client = dir.filePath(QStringLiteral("NIKAYACLIENT.FDB"));
    const QByteArray clientBefore = fileHash(client);
    const SuttaText untouchedBefore = sutta(dir.path(), QStringLiteral("mn3"));

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int rc = runCommandLine(
        {QStringLiteral("import-translation"), QStringLiteral("vie"), kFixture, QStringLiteral("--out"), dir.path()},
        out, err, [](const QString &, qint64, qint64) {});
    QVERIFY2(rc == 0, qPrintable(errText));
    // The summary line reports three changed rows. The two refused files must be named in the
    // report.
    QVERIFY2(outText.contains(QLatin1String("3 rows")), qPrintable(outText));
    QVERIFY2(outText.contains(QLatin1String("not placed: notes.txt")), qPrintable(outText));
    QVERIFY2(outText.contains(QLatin1String("not placed: mn999.md")), qPrintable(outText));

    // Markdown: rendered, the first heading is the name, raw HTML shown as text, outside references gone.
    const SuttaText mn10 = sutta(dir.path(), QStringLiteral("mn10"));
    QCOMPARE(mn10.nameVie, QStringLiteral("Kinh Niệm Xứ"));
    QVERIFY(mn10.vie.contains("<strong>Chánh niệm</strong>"));
    QVERIFY(!mn10.vie.contains("<script"));
    QVERIFY(!mn10.vie.contains("127.0.0.1"));
    // The stored page carries the literals the reader replaces with the reader's own settings.
    QVERIFY(mn10.vie.contains("Segoe UI") && mn10.vie.contains("150%"));

    // HTML: the body, cleaned.
    const SuttaText mn2 = sutta(dir.path(), QStringLiteral("mn2"));
    QCOMPARE(mn2.nameVie, QStringLiteral("Kinh Tất Cả Lậu Hoặc"));
    QVERIFY(mn2.vie.contains("Đoạn "));
    // Each string is a trace of markup that could run code or load outside content. Each must be
    // gone, and the string itself is the failure message.
    for (const char *gone : {"onclick", "<img", "bad()", "<iframe", "127.0.0.1", "stylesheet"})
        QVERIFY2(!mn2.vie.contains(gone), gone);

    // Text: paragraphs and line breaks, escaped.
    const SuttaText dn1 = sutta(dir.path(), QStringLiteral("dn1"));
    QCOMPARE(dn1.nameVie, QStringLiteral("Kinh Phạm Võng"));
    QVERIFY(dn1.vie.contains("<p>Đoạn một.<br>Dòng hai.</p>"));
    // Plain text is escaped, so "<hai>" and "&" show literally instead of becoming markup.
    QVERIFY(dn1.vie.contains("Đoạn &lt;hai&gt; &amp; ba."));

    // Nothing else changed: another sutta, and the user database.
    const SuttaText untouchedAfter = sutta(dir.path(), QStringLiteral("mn3"));
    QCOMPARE(untouchedAfter.vie, untouchedBefore.vie);
    QCOMPARE(untouchedAfter.nameVie, untouchedBefore.nameVie);
    QCOMPARE(fileHash(client), clientBefore);
    // The import leaves no file named NIKAYA.FDB.new behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("NIKAYA.FDB.new"))));

    // The file is a read-only database again.
    Fb::Database db;
    Fb::ConnectParams p;
    p.path = dir.filePath(QStringLiteral("NIKAYA.FDB"));
    db.attach(p);
    // This transaction asks for write access. What must fail is the delete itself, not the attach.
    Fb::Transaction tr(db);
    tr.start();
    QVERIFY_THROWS_EXCEPTION(Fb::Error, Fb::executeImmediate(db, tr, QStringLiteral("delete from NIKAYA_CONTENT")));
}

// vie-other writes only the second translation column. The Vietnamese name and the first text must
// stay as they were.
void TestTranslation::secondTranslationKeepsTheName() {
    QTemporaryDir dir;
    Fixtures::makeDatabases(dir.path(), Fixtures::Nikaya);
    const SuttaText before = sutta(dir.path(), QStringLiteral("mn10"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(runCommandLine({QStringLiteral("import-translation"), QStringLiteral("vie-other"), kFixture,
                             QStringLiteral("--out"), dir.path()},
                            out, err, [](const QString &, qint64, qint64) {}),
             0);
    const SuttaText after = sutta(dir.path(), QStringLiteral("mn10"));
    QCOMPARE(after.nameVie, before.nameVie);
    QCOMPARE(after.vie, before.vie);
    QVERIFY(after.vieOther.contains("<strong>Chánh niệm</strong>"));

    // A folder where nothing can be placed changes nothing and says so.
    QTemporaryDir empty;
    QFile f(empty.filePath(QStringLiteral("readme.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // Only readme.txt is there and it names no sutta, so nothing can be placed. runCommandLine
    // gives 1 when a command throws. With a non-zero status no import marker is written. The
    // streams still hold the first run's text, which is not checked here.
    QCOMPARE(runCommandLine({QStringLiteral("import-translation"), QStringLiteral("vie"), empty.path(),
                             QStringLiteral("--out"), dir.path()},
                            out, err, [](const QString &, qint64, qint64) {}),
             1);
    QCOMPARE(sutta(dir.path(), QStringLiteral("mn10")).vie, before.vie);
}

// The build writes the sample into its folder unless the folder holds imported data: a translation is such data.
void TestTranslation::rebuildKeepsTheTranslation() {
    QTemporaryDir dir;
    QString log;
    QTextStream out(&log);
    // Writes the sample into the empty folder with default options. The import that follows
    // succeeds, and because its command marks imports, it writes the import marker.
    runSample(dir.path(), {}, out);
    QVERIFY2(importFolder(kFixture, dir.path()).code == 0, qPrintable(log));
    const SuttaText imported = sutta(dir.path(), QStringLiteral("mn10"));
    QVERIFY(imported.vie.contains("<strong>Chánh niệm</strong>"));
    QString errText;
    QTextStream err(&errText);
    // With --unless-imported the sample build meets the marker, still exits 0, and must leave the
    // imported text alone.
    QCOMPARE(runCommandLine({QStringLiteral("sample"), dir.path(), QStringLiteral("--unless-imported")}, out, err,
                            [](const QString &, qint64, qint64) {}),
             0);
    QCOMPARE(sutta(dir.path(), QStringLiteral("mn10")).vie, imported.vie);
}

// kind chooses how the bad file is made, name is its name on disk, and report is the reason the
// tool prints. In "byte 9" the count starts at zero: "# Kinh Ph" is nine bytes, so the Latin-1
// byte \xe1 sits at offset 9. In the last row the line break in the name is printed escaped, so
// the report stays one line per file.
void TestTranslation::refusesBadFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");   // of the bad file, as it is on disk
    QTest::addColumn<QString>("report"); // the report's line for it after "not placed: "
    QTest::newRow("empty") << "empty"
                           << "mn3.md"
                           << "mn3.md: empty";
    QTest::newRow("a byte-order mark and blank lines") << "blank"
                                                       << "mn3.txt"
                                                       << "mn3.txt: empty";
    QTest::newRow("markup without text") << "no text"
                                         << "mn3.html"
                                         << "mn3.html: no text in it";
    QTest::newRow("not UTF-8") << "latin-1"
                               << "mn3.md"
                               << "mn3.md: not valid UTF-8 (byte 9)";
    QTest::newRow("a link out of the folder") << "link out"
                                              << "mn3.md"
                                              << "mn3.md: a link that leads out of the folder (to /etc/passwd)";
    QTest::newRow("a link to nothing") << "dangling"
                                       << "mn3.md"
                                       << "mn3.md: a link to nothing";
    QTest::newRow("a folder") << "folder"
                              << "mn3.md"
                              << "mn3.md: a folder, not a file";
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO") << "fifo"
                            << "mn3.md"
                            << "mn3.md: not a regular file (a FIFO, device or socket)";
#endif
    QTest::newRow("a line break in the name") << "newline"
                                              << "notes\nmn3.md"
                                              << "notes\\nmn3.md: the name names no text";
}

// Each row sets a good file for mn10 beside one bad file named for mn3. The import must still
// succeed, place the good file, refuse the bad one with its reason, and leave mn3 as it was.
void TestTranslation::refusesBadFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, report);
    QTemporaryDir dir, folder;
    Fixtures::makeDatabases(dir.path(), Fixtures::Nikaya);
    const SuttaText before = sutta(dir.path(), QStringLiteral("mn3"));
    writeFile(folder.filePath(QStringLiteral("mn10.md")), "# Kinh Niệm Xứ\n\nNhư vầy tôi nghe.\n");
    const QString bad = folder.filePath(name);
    if (kind == QLatin1String("empty"))
        writeFile(bad, QByteArray());
    else if (kind == QLatin1String("blank"))
        writeFile(bad, "\xEF\xBB\xBF\r\n  \n\t\n");
    else if (kind == QLatin1String("no text"))
        writeFile(bad, "<html><body><p> &nbsp; </p><script>x()</script></body></html>");
    else if (kind == QLatin1String("latin-1"))
        writeFile(bad, "# Kinh Ph\xe1p (Latin-1)\n");
    else if (kind == QLatin1String("link out"))
        QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), bad));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone.md")), bad));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(bad));
#ifdef Q_OS_UNIX
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
#endif
    else if (kind == QLatin1String("newline"))
        writeFile(bad, "# Ghi chú\n\nkhông phải kinh\n");

    const Run r = importFolder(folder.path(), dir.path());
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    // One line per file: the good one placed, the bad one refused with why.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Placed lines come from the report indented by two spaces: the file name, then the sutta it
    // went to.
    QVERIFY2(lines.contains(QStringLiteral("  mn10.md -> MN 10")), qPrintable(r.out));
    QVERIFY2(lines.contains(QStringLiteral("  not placed: ") + report), qPrintable(r.out));
    // Exactly one placed line, one refused line and the summary. SkipEmptyParts drops the empty
    // piece after the final newline.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.last().startsWith(QLatin1String("1 rows of ")), qPrintable(r.out));
    // The bad file's sutta is as it was; the good one has its text.
    const SuttaText after = sutta(dir.path(), QStringLiteral("mn3"));
    QCOMPARE(after.vie, before.vie);
    QCOMPARE(after.nameVie, before.nameVie);
    QVERIFY(sutta(dir.path(), QStringLiteral("mn10")).vie.contains("Như vầy tôi nghe."));
}

// Gives a sample sutta the range uid "dhp1-20", writes that into a fresh database, and checks that
// the file dhp1-20.md is placed on that row and names it.
void TestTranslation::placesRangeNames() {
    // A row that holds a range of verses, as the Dhammapada's chapters are held.
    ScriptureRows data = sampleScripture();
    // The !row test keeps the first row with idNik 5 and ignores later ones.
    SuttaRow *row = nullptr;
    for (SuttaRow &r : data.suttas)
        if (r.idNik == 5 && !row)
            row = &r;
    QVERIFY(row);
    row->uids = {QStringLiteral("dhp1-20")};
    const int idNic = row->idNic;
    QTemporaryDir dir, folder;
    // The database is written from the edited rows, so the range uid exists only in this test's
    // copy.
    writeScripture(QDir(dir.path()).filePath(QStringLiteral("NIKAYA.FDB")), data);
    writeFile(folder.filePath(QStringLiteral("dhp1-20.md")), "# Phẩm Song Yếu\n\nÝ dẫn đầu các pháp.\n");
    const Run r = importFolder(folder.path(), dir.path());
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QStringLiteral("dhp1-20.md -> KN %1").arg(row->numberNic)), qPrintable(r.out));
    const ScriptureRows index = readScriptureIndex(QDir(dir.path()).filePath(QStringLiteral("NIKAYA.FDB")));
    // The name is checked only on the edited row. If no row has that idNic, nothing is compared.
    for (const SuttaRow &r : index.suttas)
        if (r.idNic == idNic)
            QCOMPARE(r.nameVie, QStringLiteral("Phẩm Song Yếu"));
}

// The rows agree with a limit of 127 UTF-16 units: the third row's 127 units are stored whole. In
// the first row, 125 + 4 = 129 units, and a cut at 127 would fall between the two marks, so the
// whole "ệ" goes. In the second row, the 124 a's plus "ệ" fill exactly 127 units, so only "b" is
// dropped.
void TestTranslation::cutsLongNamesBetweenCharacters_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("name"); // as stored
    const QString a126(126, QLatin1Char('a'));
    const QString a125(125, QLatin1Char('a'));
    // "ệ" written as e with two combining marks: the marks stay with their letter.
    QTest::newRow("a letter with its marks across the limit") << a125 + QStringLiteral("e\u0323\u0302b") << a125;
    QTest::newRow("a letter with its marks at the limit")
        << a125.left(124) + QStringLiteral("e\u0323\u0302b") << a125.left(124) + QStringLiteral("e\u0323\u0302");
    QTest::newRow("exactly the limit") << a126 + QStringLiteral("b") << a126 + QStringLiteral("b");
}

// The heading goes in as the first "# " line of mn10.md, and the stored name is compared after
// import.
void TestTranslation::cutsLongNamesBetweenCharacters() {
    QFETCH(QString, heading);
    QFETCH(QString, name);
    QTemporaryDir dir, folder;
    Fixtures::makeDatabases(dir.path(), Fixtures::Nikaya);
    writeFile(folder.filePath(QStringLiteral("mn10.md")), "# " + heading.toUtf8() + "\n\nNhư vầy tôi nghe.\n");
    const Run r = importFolder(folder.path(), dir.path());
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QCOMPARE(sutta(dir.path(), QStringLiteral("mn10")).nameVie, name);
}

// What a name may hold besides letters and marks: emoji, joined emoji sequences and flags are cut whole.
void TestTranslation::cutAtCharacter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("cut");
    const QString pray = QStringLiteral("\U0001F64F");
    QTest::newRow("an emoji across the limit") << QStringLiteral("ab") + pray << 3 << "ab";
    QTest::newRow("an emoji that fits") << QStringLiteral("ab") + pray + QStringLiteral("c") << 4
                                        << QStringLiteral("ab") + pray;
    QTest::newRow("a joined emoji sequence") << QStringLiteral("a\U0001F469\u200D\U0001F467b") << 4 << "a";
    QTest::newRow("a flag") << QStringLiteral("a\U0001F1FB\U0001F1F3") << 4 << "a";
    QTest::newRow("short text unchanged") << QStringLiteral("e\u0323\u0302") << 3 << QStringLiteral("e\u0323\u0302");
    QTest::newRow("one over-long letter keeps whole code points")
        << QStringLiteral("e") + QString(5, QChar(0x0301)) << 3 << QStringLiteral("e\u0301\u0301");
}

void TestTranslation::cutAtCharacter() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, cut);
    QCOMPARE(::Scripture::cutAtCharacter(text, limit), cut);
}

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
