// Pali beside its translation: segments read from stored pages, rows paired by id, and the page's fallbacks.
#include "scripture/PageBuilder.h"
#include "scripture/ParallelPage.h"

#include <QtTest>

using namespace Scripture;

namespace {

// A page as the importer writes it, with one segment per (id, text); ids starting with '#' stand in a heading.
QByteArray storedPage(const QList<std::pair<QByteArray, QByteArray>> &segments) {
    QByteArray body;
    for (auto [id, text] : segments) {
        const bool heading = id.startsWith('#');
        if (heading)
            id = id.mid(1);
        body += heading ? "<h1 class=\"sutta-title\">" : "<p>";
        body += "<span data-seg=\"" + id + "\">" + text + "</span>";
        body += heading ? "</h1>" : "</p>";
    }
    return "<html><head><meta charset=\"utf-8\"></head><body bgcolor=\"#FFFFF0\"><div style=\"font-family: "
           "'Segoe UI'; font-size: 150%\">" +
           body + "</div></body></html>";
}

// Rows written as "left|right" (with "#" before a heading row) to compare whole pairings at a glance.
QStringList rowsOf(const QList<ParallelRow> &rows) {
    QStringList out;
    for (const ParallelRow &r : rows)
        out << QString::fromUtf8((r.heading ? "#" : "") + r.left + "|" + r.right);
    return out;
}

using Segments = QList<std::pair<QByteArray, QByteArray>>;

} // namespace

class TestParallelPage : public QObject {
    Q_OBJECT
private slots:
    void pairing_data();
    void pairing();
    void segmentsTakeOnlyText();
    void pageWithIds();
    void pageFallbacks();
    void followsReadingSettings();
};

void TestParallelPage::pairing_data() {
    QTest::addColumn<Segments>("pali");
    QTest::addColumn<Segments>("translation");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("every segment on both sides")
        << Segments{{"#mn10:0.1", "Satipaṭṭhānasutta"}, {"mn10:1.1", "Evaṁ me sutaṁ"}, {"mn10:1.2", "ekaṁ samayaṁ"}}
        << Segments{{"#mn10:0.1", "Mindfulness Meditation"},
                    {"mn10:1.1", "So I have heard."},
                    {"mn10:1.2", "At one time"}}
        << QStringList{"#Satipaṭṭhānasutta|Mindfulness Meditation", "Evaṁ me sutaṁ|So I have heard.",
                       "ekaṁ samayaṁ|At one time"};
    QTest::newRow("translation lacks a segment")
        << Segments{{"a:1", "one"}, {"a:2", "two"}, {"a:3", "three"}} << Segments{{"a:1", "I"}, {"a:3", "III"}}
        << QStringList{"one|I", "two|", "three|III"};
    QTest::newRow("translation has an extra segment, kept in its place")
        << Segments{{"a:1", "one"}, {"a:3", "three"}} << Segments{{"a:1", "I"}, {"a:2", "II"}, {"a:3", "III"}}
        << QStringList{"one|I", "|II", "three|III"};
    QTest::newRow("extra segments at the very start")
        << Segments{{"a:2", "two"}} << Segments{{"a:0", "zero"}, {"a:1", "I"}, {"a:2", "II"}}
        << QStringList{"|zero", "|I", "two|II"};
    QTest::newRow("translation in another order follows the Pali")
        << Segments{{"a:1", "one"}, {"a:2", "two"}} << Segments{{"a:2", "II"}, {"a:1", "I"}}
        << QStringList{"one|I", "two|II"};
    QTest::newRow("repeated id joins its row")
        << Segments{{"a:1", "one"}, {"a:1", "more"}} << Segments{{"a:1", "I"}, {"a:1", "again"}}
        << QStringList{"one more|I again"};
    QTest::newRow("rows empty on both sides are left out")
        << Segments{{"a:1", "one"}, {"a:2", ""}, {"a:3", " "}} << Segments{{"a:1", "I"}, {"a:2", ""}}
        << QStringList{"one|I"};
    QTest::newRow("no common ids at all")
        << Segments{{"a:1", "one"}} << Segments{{"b:1", "I"}} << QStringList{"|I", "one|"};
}

void TestParallelPage::pairing() {
    QFETCH(Segments, pali);
    QFETCH(Segments, translation);
    QFETCH(QStringList, rows);
    QCOMPARE(rowsOf(pairSegments(segmentsOf(storedPage(pali)), segmentsOf(storedPage(translation)))), rows);
}

void TestParallelPage::segmentsTakeOnlyText() {
    // Whatever markup a stored page hides inside a segment stops the segment's text: no tag reaches the pair.
    const QByteArray page = "<h2><span data-seg='x:1'>Title</span></h2>"
                            "<p><span class=\"evam\"><span data-seg=\"x:2\">Evaṁ &amp; me<img src=http://h/i>"
                            "<script>alert(1)</script></span></span>"
                            "<span data-seg=\"x:&quot;3\">tail</span> <span>not a segment</span>"
                            "<span data-seg=\"x:4\">unclosed";
    const QList<Segment> s = segmentsOf(page);
    QCOMPARE(s.size(), 4);
    QCOMPARE(s[0].id, QByteArray("x:1"));
    QCOMPARE(s[0].heading, 2);
    QCOMPARE(s[1].text, QByteArray("Evaṁ &amp; me"));
    QCOMPARE(s[1].heading, 0);
    QCOMPARE(s[2].id, QByteArray("x:&quot;3"));
    QCOMPARE(s[3].text, QByteArray("unclosed"));
}

void TestParallelPage::pageWithIds() {
    const QByteArray pali = storedPage({{"#a:0", "Nāma"}, {"a:1", "Evaṁ me sutaṁ"}});
    const QByteArray english = storedPage({{"#a:0", "Name"}, {"a:1", "So I have heard."}});
    const QByteArray page = parallelPage(pali, english);
    QVERIFY(page.contains("<div class=\"vm-row\"><div class=\"vm-pli\"><p>Evaṁ me sutaṁ</p></div>"
                          "<div class=\"vm-tr\"><p>So I have heard.</p></div></div>"));
    QVERIFY(page.contains("<div class=\"vm-pli\"><h1>Nāma</h1></div><div class=\"vm-tr\"><h1>Name</h1></div>"));
    QVERIFY(page.contains("@media (max-width: 40em)")); // rows stack on a narrow window
    QCOMPARE(page.count("class=\"vm-row\""), 2);
}

void TestParallelPage::pageFallbacks() {
    const QByteArray pali = storedPage({{"a:1", "Evaṁ me sutaṁ"}});
    const QByteArray plain = "<html><body bgcolor=\"#FFFFF0\"><p>A sample text without ids.</p></body></html>";
    // No ids on one side: the two texts one after the other, each without its own document around it.
    const QByteArray page = parallelPage(pali, plain);
    QVERIFY(!page.contains("class=\"vm-row\""));
    const qsizetype first = page.indexOf("Evaṁ me sutaṁ"), second = page.indexOf("A sample text without ids.");
    QVERIFY(first > 0 && second > first);
    QCOMPARE(page.count("<body"), 1);
    QCOMPARE(page.count("</html>"), 1);
    // An empty side: the other alone, unchanged; both empty: nothing, so the reader shows its notice.
    QCOMPARE(parallelPage(pali, QByteArray()), pali);
    QCOMPARE(parallelPage(QByteArray(), plain), plain);
    QVERIFY(parallelPage(QByteArray(), QByteArray()).isEmpty());
}

void TestParallelPage::followsReadingSettings() {
    // The paired page takes the reader's colour, font, size and margin like a stored page.
    PageSettings settings;
    settings.backgroundHtml = QStringLiteral("#223344");
    settings.fontName = QStringLiteral("Noto Serif");
    settings.marginWidth = 1;
    const QByteArray page = buildPage(parallelPage(storedPage({{"a:1", "x"}}), storedPage({{"a:1", "y"}})), settings,
                                      QStringLiteral("unused"));
    QVERIFY(page.contains("bgcolor=\"#223344\""));
    QVERIFY(page.contains("font-family: 'Noto Serif'; font-size: 200%"));
    QVERIFY(page.startsWith("<blockquote>"));
    QVERIFY(!page.contains("#FFFFF0") && !page.contains("Segoe UI"));
}

QTEST_GUILESS_MAIN(TestParallelPage)
#include "tst_parallelpage.moc"
