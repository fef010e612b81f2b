// Reading a bilara-data layout into scripture rows: joining, names, tree shape, numbering, grouping.
#include "Bilara.h"
#include "DataCheck.h"
#include "FlatJson.h"
#include "HtmlSanitizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Data;
using namespace Data::Import;

namespace {

const QString kFixture = QStringLiteral(VETHMORA_SOURCE_DIR "/tests/tools/import/fixtures/bilara");

void writeJson(const QString &path, const QList<std::pair<QString, QString>> &pairs) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QStringList items;
    auto quoted = [](QString s) {
        return s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    };
    for (const auto &[k, v] : pairs)
        items << QStringLiteral("\"%1\": \"%2\"").arg(quoted(k), quoted(v));
    f.write(("{\n" + items.join(QStringLiteral(",\n")) + "\n}").toUtf8());
}

// A numbered collection (AN, code 3) with chapters of small and large texts, in a temporary folder.
void writeNumberedCollection(const QString &dir, int chapters, int perChapter) {
    QList<std::pair<QString, QString>> names = {
        {QStringLiteral("an-name:1.an1"), QStringLiteral("The Book of the Ones")}};
    int pos = 2;
    for (int c = 1; c <= chapters; ++c) {
        names.append({QStringLiteral("an-name:%1.an1-vagga%2").arg(pos++).arg(c), QStringLiteral("Chapter %1").arg(c)});
        for (int t = 1; t <= perChapter; ++t) {
            const int n = (c - 1) * perChapter + t;
            const QString uid = QStringLiteral("an1.%1").arg(n);
            // Every third text is long; the others are tiny.
            const QString body = n % 3 == 0 ? QString(400, QLatin1Char('x')) : QStringLiteral("x");
            writeJson(dir + QStringLiteral("/root/pli/ms/sutta/an/an1/%1_root-pli-ms.json").arg(uid),
                      {{uid + QStringLiteral(":0.1"), QStringLiteral("Aṅguttara Nikāya 1.%1").arg(n)},
                       {uid + QStringLiteral(":0.2"), QStringLiteral("%1. Vagga%2").arg(c).arg(c)},
                       {uid + QStringLiteral(":0.3"), QStringLiteral("Sutta%1").arg(n)},
                       {uid + QStringLiteral(":1.1"), body}});
            pos++;
        }
    }
    writeJson(dir + QStringLiteral("/translation/en/sujato/name/sutta/an-name_translation-en-sujato.json"), names);
}

} // namespace

class TestBilara : public QObject {
    Q_OBJECT

private slots:
    void flatJsonKeepsOrderAndEscapes();
    void flatJsonRejectsBadInput_data();
    void flatJsonRejectsBadInput();
    void naturalOrder_data();
    void naturalOrder();
    void fixtureTreeAndNames();
    void fixturePagesJoinTemplates();
    void numberingFillsRangeThenFollows416();
    void groupsSmallTextsOnlyWhenNeeded();
    void refusesWhenTextsCannotFit();
    void groupedRowsKeepTheirFirstTextsNumber();
    void mendsVietnamese();
    void sanitizerKeepsOnlyPageMarkup_data();
    void sanitizerKeepsOnlyPageMarkup();
    void poisonedTemplatesAndSegmentsKeepOnlyText();
    void refusesAFifoInsteadOfWaiting();
};

void TestBilara::flatJsonKeepsOrderAndEscapes() {
    OrderedMap map;
    QVERIFY(parseFlatJson(R"(export const X={ "b:10": "z\u00e0\"q\\", "b:2": "đ\n", "a": "" })", map));
    QCOMPARE(map.size(), 3);
    QCOMPARE(map[0].first, QStringLiteral("b:10"));
    QCOMPARE(map[0].second, QStringLiteral("zà\"q\\"));
    QCOMPARE(map[1].first, QStringLiteral("b:2"));
    QCOMPARE(map[1].second, QStringLiteral("đ\n"));
    QCOMPARE(map[2].second, QString());
}

void TestBilara::flatJsonRejectsBadInput_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no object") << QByteArray("[1, 2]");
    QTest::newRow("number value") << QByteArray(R"({"a": 1})");
    QTest::newRow("unterminated string") << QByteArray(R"({"a": "b)");
    QTest::newRow("missing colon") << QByteArray(R"({"a" "b"})");
    QTest::newRow("bad escape") << QByteArray(R"({"a": "\q"})");
    QTest::newRow("unterminated object") << QByteArray(R"({"a": "b",)");
}

void TestBilara::flatJsonRejectsBadInput() {
    QFETCH(QByteArray, json);
    OrderedMap map;
    QString error;
    QVERIFY(!parseFlatJson(json, map, &error));
    QVERIFY(!error.isEmpty());
}

void TestBilara::naturalOrder_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("number value") << "sn1.2"
                                  << "sn1.10";
    QTest::newRow("first number") << "sn2.50"
                                  << "sn10.1";
    QTest::newRow("range start") << "an1.98-139"
                                 << "an1.140-149";
    QTest::newRow("prefix") << "dn1"
                            << "dn1.1";
    QTest::newRow("file names") << "dhp21-32_root-pli-ms.json"
                                << "dhp100-115_root-pli-ms.json";
}

void TestBilara::naturalOrder() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QVERIFY(naturalLess(a, b));
    QVERIFY(!naturalLess(b, a));
}

void TestBilara::fixtureTreeAndNames() {
    BilaraReport report;
    const ScriptureRows s = readBilara(kFixture, {}, &report);
    QCOMPARE(checkScripture(s), QStringList());
    QCOMPARE(report.texts, 3);

    // One chapter node, top-level, named by the name file (English) and its id (Pali).
    QCOMPARE(s.tree.size(), 1);
    const TreeRow &node = s.tree.first();
    QCOMPARE(node.idNik, 1);
    QVERIFY(!node.parentNik && !node.parentNit);
    QCOMPARE(node.nameEng, QStringLiteral("The Chapter on the Entire Spectrum of Ethics"));
    QCOMPARE(node.namePal, QStringLiteral("Silakkhandhavagga"));

    // Suttas in reading order (dn10 after dn2) on the first numbers of the Digha range.
    QCOMPARE(s.suttas.size(), 3);
    const int ids[] = {1, 2, 3};
    const int numbers[] = {1, 2, 10};
    const char *pali[] = {"Brahmajālasutta", "Sāmaññaphalasutta", "Subhasutta"};
    const char *english[] = {"The Prime Net", "The Fruits of the Ascetic Life", "With Subha"};
    for (int i = 0; i < 3; ++i) {
        const SuttaRow &r = s.suttas[i];
        QCOMPARE(r.idNic, ids[i]);
        QCOMPARE(r.idNik, 1);
        QCOMPARE(r.idNit, node.idNit);
        QCOMPARE(r.numberNic, numbers[i]);
        QCOMPARE(r.namePal, QString::fromUtf8(pali[i]));
        QCOMPARE(r.nameEng, QString::fromUtf8(english[i]));
        QCOMPARE(r.nameVie, r.namePal); // no Vietnamese names in the data
        QVERIFY(r.contentVie.isNull());
        QVERIFY(r.contentVieOther.isNull());
    }
    QVERIFY(s.verses.isEmpty());
}

void TestBilara::fixturePagesJoinTemplates() {
    const ScriptureRows s = readBilara(kFixture);
    const SuttaRow &dn1 = s.suttas[0];
    const QByteArray body =
        "<article id=\"dn1\"><header><ul><li class=\"division\"><span data-seg=\"dn1:0.1\">Dīgha Nikāya 1 </span>"
        "</li></ul><h1 class=\"sutta-title\"><span data-seg=\"dn1:0.2\">Brahmajālasutta </span></h1></header>"
        "<p><span class=\"evam\"><span data-seg=\"dn1:1.1\">Evaṁ me sutaṁ—</span></span>"
        "<span data-seg=\"dn1:1.2\">ekaṁ samayaṁ &lt;bhagavā&gt;. </span></p></article>";
    QCOMPARE(dn1.contentPal, wrapPage(body));
    // The translation carries the same segment ids around its own text, so the two pair up line by line.
    QVERIFY(dn1.contentEng.contains(
        "<span data-seg=\"dn1:1.2\">At one time the Buddha &amp; his monks. </span></p></article>"));
    QVERIFY(dn1.contentEng.contains("<span data-seg=\"dn1:0.2\">The Prime Net </span>"));

    // The page carries the literals the reader swaps for the user's colour, font and size.
    for (const char *literal : {"#FFFFF0", "Segoe UI", "150%", "charset=\"utf-8\""})
        QVERIFY2(dn1.contentPal.contains(literal), literal);

    // A segment the translation lacks leaves its template in place, empty.
    const SuttaRow &dn2 = s.suttas[1];
    QVERIFY(dn2.contentEng.contains("<p><span class=\"evam\"><span data-seg=\"dn2:1.1\"></span></span><span "
                                    "data-seg=\"dn2:1.2\">Second. </span></p>"));
    QVERIFY(dn2.contentPal.contains("<p><span class=\"evam\"><span data-seg=\"dn2:1.1\">Evaṁ me sutaṁ—</span></span>"
                                    "<span data-seg=\"dn2:1.2\">Dutiyaṁ. </span></p>"));
}

void TestBilara::numberingFillsRangeThenFollows416() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeNumberedCollection(dir.path(), 4, 10); // 40 texts: more than the 35 numbers of the AN range
    const ScriptureRows s = readBilara(dir.path());
    QCOMPARE(checkScripture(s), QStringList());
    QCOMPARE(s.suttas.size(), 40);
    for (int i = 0; i < 40; ++i) {
        const SuttaRow &r = s.suttas[i];
        QCOMPARE(r.numberNic, i + 1);
        QCOMPARE(r.idNic, i < 35 ? 187 + i : kFirstFreeIdNic + (i - 35));
    }
    // Four chapters under one top-level numbered chapter, in reading order.
    QCOMPARE(s.tree.size(), 5);
    QVERIFY(!s.tree[0].parentNit);
    for (int c = 1; c <= 4; ++c) {
        QCOMPARE(s.tree[c].parentNit, std::optional<int>(s.tree[0].idNit));
        QVERIFY(s.tree[c].idNit > s.tree[c - 1].idNit);
        QCOMPARE(s.tree[c].namePal, QStringLiteral("Vagga%1").arg(c)); // from the texts' headings
    }
    QCOMPARE(s.suttas[10].idNit, s.tree[2].idNit);
}

void TestBilara::groupsSmallTextsOnlyWhenNeeded() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeNumberedCollection(dir.path(), 4, 10);
    BilaraOptions options;
    options.maxIdNic = kFirstFreeIdNic - 1 + 2; // room for 37 rows
    BilaraReport report;
    const ScriptureRows s = readBilara(dir.path(), options, &report);
    QCOMPARE(checkScripture(s), QStringList());
    QVERIFY(s.suttas.size() <= 37);
    QVERIFY(report.groupedTexts > 0);
    QVERIFY(report.groupBelowBytes > 0);

    // Rows keep reading order, never span two chapters, and the long texts keep rows of their own.
    static const QRegularExpression chapter(QStringLiteral("\\d+\\. Vagga(\\d+)"));
    int longRows = 0;
    int previous = 0;
    for (const SuttaRow &r : s.suttas) {
        QVERIFY(r.numberNic > previous);
        previous = r.numberNic;
        const QString page = QString::fromUtf8(r.contentPal);
        QSet<QString> chapters;
        for (auto it = chapter.globalMatch(page); it.hasNext();)
            chapters.insert(it.next().captured(1));
        QCOMPARE(chapters.size(), 1);
        if (r.contentPal.contains(QByteArray(400, 'x'))) {
            QCOMPARE(r.contentPal.count("Aṅguttara Nikāya"), 1);
            ++longRows;
        }
    }
    QCOMPARE(longRows, 13);
    // A grouped row keeps its texts' pages in order, headings included.
    const SuttaRow &firstRow = s.suttas.first();
    QVERIFY(firstRow.contentPal.indexOf("Sutta1") < firstRow.contentPal.indexOf("Sutta2"));
}

void TestBilara::refusesWhenTextsCannotFit() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeNumberedCollection(dir.path(), 4, 10);
    BilaraOptions options;
    options.maxIdNic = 200; // not even the range's first rows fit
    QVERIFY_THROWS_EXCEPTION(Data::Error, readBilara(dir.path(), options));
    QVERIFY_THROWS_EXCEPTION(Data::Error, readBilara(dir.path() + QStringLiteral("/missing")));
}

void TestBilara::groupedRowsKeepTheirFirstTextsNumber() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeNumberedCollection(dir.path(), 4, 10);
    BilaraOptions options;
    for (const SuttaRow &r : readBilara(dir.path()).suttas) {
        QCOMPARE(r.uids.size(), 1);
        options.previousNumbers.insert(r.uids.first(), r.idNic);
    }
    // Fewer numbers than texts now: small texts share rows, and a row keeps its first text's number.
    options.maxIdNic = kFirstFreeIdNic - 1 + 3;
    const ScriptureRows s = readBilara(dir.path(), options);
    QCOMPARE(checkScripture(s), QStringList());
    QVERIFY(s.suttas.size() < 40);
    int grouped = 0;
    for (const SuttaRow &r : s.suttas) {
        QVERIFY(!r.uids.isEmpty());
        grouped += r.uids.size() > 1 ? 1 : 0;
        const int before = options.previousNumbers.value(r.uids.first());
        if (before <= options.maxIdNic)
            QCOMPARE(r.idNic, before);
    }
    QVERIFY(grouped > 0);
}

void TestBilara::mendsVietnamese() {
    QCOMPARE(mendVietnamese(QStringLiteral("Phẩm Ðạo, ðường")), QStringLiteral("Phẩm Đạo, đường"));
}

void TestBilara::sanitizerKeepsOnlyPageMarkup_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("clean");
    QTest::newRow("template markup") << QByteArray("<article id='dn1'><header><ul><li class='division'>x</li></ul>")
                                     << QByteArray(
                                            "<article id=\"dn1\"><header><ul><li class=\"division\">x</li></ul>");
    QTest::newRow("counter, upper case") << QByteArray("<P DATA-COUNTER=2 ONCLICK=f()>t</P><br/>")
                                         << QByteArray("<p data-counter=\"2\">t</p><br>");
    QTest::newRow("quote left open") << QByteArray("<p data-counter='13>text")
                                     << QByteArray("<p data-counter=\"13\">text");
    QTest::newRow("script and its code") << QByteArray("<p>a<script>x('</p>')</script>b</p>")
                                         << QByteArray("<p>ab</p>");
    QTest::newRow("style element") << QByteArray("<style>body{background:url(http://e/a)}</style>t") << QByteArray("t");
    QTest::newRow("picture") << QByteArray("<img src=http://e/p.png onerror=alert(1)>t") << QByteArray("t");
    QTest::newRow("frame") << QByteArray("<iframe src='http://e/'>fallback</iframe>t") << QByteArray("t");
    QTest::newRow("event handler") << QByteArray("<span class=x onmouseover=\"f()\">t</span>")
                                   << QByteArray("<span class=\"x\">t</span>");
    QTest::newRow("script link") << QByteArray("<a href='javascript:alert(1)'>t</a>") << QByteArray("<a>t</a>");
    QTest::newRow("hidden script link") << QByteArray("<a href='&#106;ava&#x09;script:x'>t</a>")
                                        << QByteArray("<a>t</a>");
    QTest::newRow("outside link") << QByteArray("<a href=//e/x name=n>t</a>") << QByteArray("<a name=\"n\">t</a>");
    QTest::newRow("in-page link") << QByteArray("<a href=' #note&#49;' target=_blank>t</a>")
                                  << QByteArray("<a href=\"#note1\">t</a>");
    QTest::newRow("meta, link, base") << QByteArray("<meta http-equiv=refresh content='0;url=http://e/'>"
                                                    "<link rel=stylesheet href=http://e/s.css><base href=http://e/>t")
                                      << QByteArray("t");
    QTest::newRow("svg") << QByteArray("<svg onload=f()><use xlink:href='http://e/#a'/><text>t</text></svg>")
                         << QByteArray("t");
    QTest::newRow("css url") << QByteArray("<p style='background: URL(http://e/a.png)'>t</p>")
                             << QByteArray("<p>t</p>");
    QTest::newRow("css escape") << QByteArray("<p style='background: u\\72l(http://e/a.png)'>t</p>")
                                << QByteArray("<p>t</p>");
    QTest::newRow("css reference") << QByteArray("<p style='background: url&#40;http://e/)'>t</p>")
                                   << QByteArray("<p>t</p>");
    QTest::newRow("plain css") << QByteArray("<p style='color: red'>t</p>")
                               << QByteArray("<p style=\"color: red\">t</p>");
    QTest::newRow("objects and forms")
        << QByteArray("<object data=http://e/a.swf>t</object><form action=http://e/><button formaction=http://e/>u"
                      "</button></form><video poster=http://e/p.png><source srcset='http://e/a 1x'>v</video>")
        << QByteArray("tuv");
    QTest::newRow("table background") << QByteArray(
                                             "<table background=http://e/a.png><tr><td colspan=2>t</td></tr></table>")
                                      << QByteArray("<table><tr><td colspan=\"2\">t</td></tr></table>");
    QTest::newRow("comment") << QByteArray("a<!-- <script>x()</script> -->b<!doctype html>c") << QByteArray("abc");
    QTest::newRow("stray signs") << QByteArray("1 < 2 & 3 > 2 &amp; &#233; <3")
                                 << QByteArray("1 &lt; 2 &amp; 3 &gt; 2 &amp; &#233; &lt;3");
    QTest::newRow("quote in a value") << QByteArray("<span title='a\" onclick=\"x'>t</span>")
                                      << QByteArray("<span title=\"a&quot; onclick=&quot;x\">t</span>");
    QTest::newRow("tag that never ends") << QByteArray("t<p class=x") << QByteArray("t");
}

void TestBilara::sanitizerKeepsOnlyPageMarkup() {
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, clean);
    QCOMPARE(sanitizeHtml(html), clean);
}

// A text whose templates and segments carry everything a page must not: only the words reach the rows.
void TestBilara::poisonedTemplatesAndSegmentsKeepOnlyText() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<std::pair<QString, QString>> templates = {
        {"dn1:0.1", "<article id='dn1'><header><h1 class='sutta-title' onclick='steal()'>{}</h1></header>"},
        {"dn1:1.1", "<p><script src='http://evil/a.js'>document.location='http://evil/'</script>{}"},
        {"dn1:1.2", "<img src='http://evil/p.png' onerror='alert(1)'><iframe src='http://evil/'></iframe>{}"},
        {"dn1:1.3", "<a href='javascript:alert(1)'>{}</a> <a href='#dn1:1.1'>back</a>"},
        {"dn1:1.4", "<meta http-equiv='refresh' content='0;url=http://evil/'><link rel='stylesheet' "
                    "href='http://evil/s.css'><base href='http://evil/'>{}"},
        {"dn1:1.5", "<svg onload='alert(1)'><image xlink:href='http://evil/i.png'/><text>{}</text></svg>"},
        {"dn1:1.6", "<span style='background: url(http://evil/t.png)'>{}</span><script>"},
        {"dn1:1.7", "{}</script></p></article>"},
    };
    const QList<std::pair<QString, QString>> root = {
        {"dn1:0.1", "Brahmajālasutta"},        {"dn1:1.1", "Evaṁ <script>alert(1)</script> me sutaṁ"},
        {"dn1:1.2", "ekaṁ samayaṁ"},           {"dn1:1.3", "bhagavā"},
        {"dn1:1.4", "antarā ca rājagahaṁ"},    {"dn1:1.5", "antarā ca nāḷandaṁ"},
        {"dn1:1.6", "addhānamaggappaṭipanno"}, {"dn1:1.7", "inside a script"},
    };
    writeJson(dir.filePath("html/pli/ms/sutta/dn/dn1_html.json"), templates);
    writeJson(dir.filePath("root/pli/ms/sutta/dn/dn1_root-pli-ms.json"), root);
    const ScriptureRows s = readBilara(dir.path());
    QCOMPARE(s.suttas.size(), 1);
    const QByteArray page = s.suttas.first().contentPal;
    for (const char *gone : {"<script", "<img", "<iframe", "<svg", "<link", "<base", "refresh", "onclick", "onerror",
                             "onload", "javascript:", "url(", "evil", "http", "inside a script"})
        QVERIFY2(!page.contains(gone), gone);
    for (int i = 0; i < root.size() - 1; ++i)
        QVERIFY2(page.contains(root[i].second.toHtmlEscaped().toUtf8()), qPrintable(root[i].second));
    QVERIFY(page.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    QVERIFY(page.contains("<a href=\"#dn1:1.1\">back</a>"));
    QVERIFY(page.contains("<h1 class=\"sutta-title\"><span data-seg=\"dn1:0.1\">Brahmajālasutta</span></h1>"));
}

// A data file that is a FIFO (nothing ever writes to it) is refused at once instead of holding the import.
void TestBilara::refusesAFifoInsteadOfWaiting() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeJson(dir.filePath("root/pli/ms/sutta/dn/dn1_root-pli-ms.json"), {{"dn1:0.1", "Brahmajālasutta"}});
    QDir().mkpath(dir.filePath("html/pli/ms/sutta/dn"));
    const QString fifo = dir.filePath("html/pli/ms/sutta/dn/dn1_html.json");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    try {
        readBilara(dir.path());
        QFAIL("a FIFO was read");
    } catch (const Data::Error &e) {
        QVERIFY2(e.message().contains(QLatin1String("not a regular file")), qPrintable(e.message()));
    }
#else
    QSKIP("FIFOs are a Unix thing");
#endif
}

QTEST_GUILESS_MAIN(TestBilara)
#include "tst_bilara.moc"
