// A reader's own translation, one file per sutta, into the scripture database.
#include "CommandLine.h"
#include "Translation.h"
#include "common/Fixtures.h"
#include "firebird/Firebird.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Data;
using namespace Data::Import;

namespace {

const QString kFixture = QStringLiteral(VETHMORA_SOURCE_DIR "/tests/fixtures/translation");

QByteArray fileHash(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

struct SuttaText {
    QString nameVie;
    QByteArray vie;
    QByteArray vieOther;
};

// The row of the sample sutta with this text id ("mn10").
SuttaText sutta(const QString &dir, const QString &uid) {
    Fb::Database db;
    Fb::ConnectParams p;
    p.path = QDir(dir).filePath(QStringLiteral("NIKAYA.FDB"));
    db.attach(p);
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    Fb::Statement st(db, tr);
    st.prepare(QStringLiteral("select N.NAME_NIC_VIE, N.CONTENT_VIE, N.CONTENT_VIE_OTHER from NIKAYA_CONTENT N "
                              "join NIKAYA_TEXT_UID U on U.ID_NIC = N.ID_NIC where U.UID = :UID"));
    st.setParam(QStringLiteral("UID"), QStringLiteral("sample:") + uid);
    st.execute();
    SuttaText t;
    if (st.fetch()) {
        t.nameVie = st.asString(QStringLiteral("NAME_NIC_VIE"));
        t.vie = st.asBytes(QStringLiteral("CONTENT_VIE"));
        t.vieOther = st.asBytes(QStringLiteral("CONTENT_VIE_OTHER"));
    }
    return t;
}

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Fb::prepareEnvironment(); }
    void fileNames_data();
    void fileNames();
    void pages_data();
    void pages();
    void importsThreeFormats();
    void secondTranslationKeepsTheName();
};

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
}

void TestTranslation::fileNames() {
    QFETCH(QString, fileName);
    QFETCH(QString, collection);
    QFETCH(QString, textId);
    QCOMPARE(textIdFromFileName(fileName, collection).value_or(QString()), textId);
}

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
    QTest::newRow("text without a title") << "a.txt" << QByteArray("dòng một\ndòng hai\n") << ""
                                          << QByteArray("<p>dòng một<br>dòng hai</p>") << QByteArray("<h1>");
    QTest::newRow("empty") << "a.md" << QByteArray() << "" << QByteArray("<body") << QByteArray("<h1>");
}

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
    for (const char *gone : {"onclick", "<img", "bad()", "<iframe", "127.0.0.1", "stylesheet"})
        QVERIFY2(!mn2.vie.contains(gone), gone);

    // Text: paragraphs and line breaks, escaped.
    const SuttaText dn1 = sutta(dir.path(), QStringLiteral("dn1"));
    QCOMPARE(dn1.nameVie, QStringLiteral("Kinh Phạm Võng"));
    QVERIFY(dn1.vie.contains("<p>Đoạn một.<br>Dòng hai.</p>"));
    QVERIFY(dn1.vie.contains("Đoạn &lt;hai&gt; &amp; ba."));

    // Nothing else changed: another sutta, and the user database.
    const SuttaText untouchedAfter = sutta(dir.path(), QStringLiteral("mn3"));
    QCOMPARE(untouchedAfter.vie, untouchedBefore.vie);
    QCOMPARE(untouchedAfter.nameVie, untouchedBefore.nameVie);
    QCOMPARE(fileHash(client), clientBefore);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("NIKAYA.FDB.new"))));

    // The file is a read-only database again.
    Fb::Database db;
    Fb::ConnectParams p;
    p.path = dir.filePath(QStringLiteral("NIKAYA.FDB"));
    db.attach(p);
    Fb::Transaction tr(db);
    tr.start();
    QVERIFY_THROWS_EXCEPTION(Fb::Error, Fb::executeImmediate(db, tr, QStringLiteral("delete from NIKAYA_CONTENT")));
}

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
    QCOMPARE(runCommandLine({QStringLiteral("import-translation"), QStringLiteral("vie"), empty.path(),
                             QStringLiteral("--out"), dir.path()},
                            out, err, [](const QString &, qint64, qint64) {}),
             1);
    QCOMPARE(sutta(dir.path(), QStringLiteral("mn10")).vie, before.vie);
}

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
