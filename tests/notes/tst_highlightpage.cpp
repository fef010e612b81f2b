// The page a highlight keeps (bytes, lines, head and tail), its default title and plain text, and the export
// of highlights to Markdown and HTML.
#include "notes/HighlightList.h"
#include "notes/HighlightPage.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// Tests how a highlight page is stored and read back, and how highlights are exported.
// buildHighlightPage wraps a selection. highlightPageBytes turns the result into stored bytes with
// a byte order mark, CR LF breaks and a fixed head and tail, and highlightPageText turns those
// bytes back into the same text. defaultHighlightTitle and highlightPlainText read the stored
// bytes. exportHighlights is checked for content, order and labels in each language, and its
// Markdown is rendered with QTextDocument to show that typed text stays literal.
class TestHighlightPage : public QObject {
    Q_OBJECT
private slots:
    void pageBytes_data();
    void pageBytes();
    void defaultTitle_data();
    void defaultTitle();
    void plainText();
    void exportTwo_data();
    void exportTwo();
    void markdownShowsTheText_data();
    void markdownShowsTheText();
};

namespace {

// The head starts with the UTF-8 byte order mark, and the selection follows the font tag with no
// break between them.
const QByteArray kHead = "\xEF\xBB\xBF<HTML>\r\n<head>\r\n"
                         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
                         "<body>\r\n<blockquote>\r\n<font face = \"Segoe UI\">";
// The tail begins with its own CR LF, so a selection that ends in a break leaves an empty line
// before </font>.
const QByteArray kTail = "\r\n</font>\r\n</blockquote>\r\n</body>\r\n</head>\r\n</HTML>\r\n";

} // namespace

void TestHighlightPage::pageBytes_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QByteArray>("middle"); // the stored bytes between head and tail
    QTest::newRow("one line") << QString::fromUtf8("<p>Evaṃ me sutaṃ</p>") << QByteArray("<p>Evaṃ me sutaṃ</p>");
    QTest::newRow("line feeds") << QString::fromUtf8("<p>a</p>\n<p>b</p>") << QByteArray("<p>a</p>\r\n<p>b</p>");
    // A lone CR becomes CR LF, just as a lone LF does.
    QTest::newRow("carriage returns") << QString::fromUtf8("<p>a</p>\r<p>b</p>") << QByteArray("<p>a</p>\r\n<p>b</p>");
    // CR LF counts as one break, not two.
    QTest::newRow("CR LF stays one break") << QString::fromUtf8("a\r\nb") << QByteArray("a\r\nb");
    // '\n\n\r\r' counts as four breaks, giving four CR LF pairs; empty lines are not merged.
    QTest::newRow("empty lines kept") << QString::fromUtf8("a\n\n\r\rb") << QByteArray("a\r\n\r\n\r\n\r\nb");
    QTest::newRow("break at the end of the selection") << QString::fromUtf8("a\n") << QByteArray("a\r\n");
    // An empty selection leaves the head and tail back to back.
    QTest::newRow("empty selection") << QString() << QByteArray();
}

void TestHighlightPage::pageBytes() {
    QFETCH(QString, selection);
    QFETCH(QByteArray, middle);
    const QString text = Notes::buildHighlightPage(selection);
    const QByteArray bytes = Notes::highlightPageBytes(text);
    QCOMPARE(bytes, kHead + middle + kTail);
    // Decoding the stored bytes must give exactly the page text built from the selection.
    QCOMPARE(Notes::highlightPageText(bytes), text);
    // No bare CR or LF anywhere: every line ends with CR LF.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\r'));
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
}

void TestHighlightPage::defaultTitle_data() {
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("title");
    const QString longText = QString(200, QLatin1Char('x'));
    // A long text is cut to its first 63 characters.
    QTest::newRow("200 characters give 63") << longText << longText.left(63);
    QTest::newRow("10 characters give 10") << QString::fromUtf8("Tâm an lạc") << QString::fromUtf8("Tâm an lạc");
    const QString emoji = QString(62, QLatin1Char('a')) + QString::fromUtf8("🙏 rest");
    // The emoji takes two UTF-16 units, at positions 62 and 63, so cutting at 63 would split it;
    // the title stops at 62 instead.
    QTest::newRow("no half letter at the cut") << emoji << emoji.left(62);
    // The title is taken from the visible text, so entities are decoded.
    QTest::newRow("entities decoded") << QString::fromUtf8("a &amp; b &lt;c&gt;") << QString::fromUtf8("a & b <c>");
}

void TestHighlightPage::defaultTitle() {
    QFETCH(QString, visible);
    QFETCH(QString, title);
    // Both steps are applied, so the title is read from stored bytes the way saved highlights are.
    const QByteArray bytes =
        Notes::highlightPageBytes(Notes::buildHighlightPage(QStringLiteral("<p>") + visible + "</p>"));
    QCOMPARE(Notes::defaultHighlightTitle(bytes), title);
    QVERIFY(Notes::defaultHighlightTitle(bytes).size() <= Notes::kDefaultTitleLength);
}

void TestHighlightPage::plainText() {
    const QByteArray bytes = Notes::highlightPageBytes(
        Notes::buildHighlightPage(QString::fromUtf8("<p>Evaṃ me <b>sutaṃ</b>.</p>\n<p>Ekaṃ &amp; samayaṃ</p>")));
    // Empty lines are skipped, so only the two paragraph texts are compared; the inline bold tag
    // disappears and &amp; becomes &.
    const QStringList lines = Notes::highlightPlainText(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList({QString::fromUtf8("Evaṃ me sutaṃ."), QString::fromUtf8("Ekaṃ & samayaṃ")}));
}

void TestHighlightPage::exportTwo_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("lang");
    // lang 0 is Vietnamese and 1 is English, as the label checks below confirm.
    QTest::newRow("Markdown, Vietnamese") << int(Notes::ExportFormat::Markdown) << 0;
    QTest::newRow("Markdown, English") << int(Notes::ExportFormat::Markdown) << 1;
    QTest::newRow("HTML, Vietnamese") << int(Notes::ExportFormat::Html) << 0;
    QTest::newRow("HTML, English") << int(Notes::ExportFormat::Html) << 1;
}

void TestHighlightPage::exportTwo() {
    QFETCH(int, format);
    QFETCH(int, lang);
    const bool html = format == int(Notes::ExportFormat::Html);
    Notes::ExportItem a;
    a.suttaLabel = QString::fromUtf8("(Trung Bộ - Kinh Tâm)");
    a.title = QString::fromUtf8("Con đường <b>giữa</b>");
    a.priority = 1;
    a.keywords = QString::fromUtf8("tâm, đạo");
    a.date = QDateTime(QDate(2024, 5, 1), QTime(10, 22));
    a.passage = QString::fromUtf8("Evaṃ me sutaṃ.\nEkaṃ samayaṃ 🙏");
    a.note = QString::fromUtf8("Ghi chú *một*\ndòng hai");
    Notes::ExportItem b;
    b.suttaLabel = QStringLiteral("(Digha Nikaya - Brahmajala Sutta)");
    b.title = QStringLiteral("Second");
    b.priority = 3;
    b.passage = QStringLiteral("Only passage");

    const QString out = QString::fromUtf8(Notes::exportHighlights({a, b}, Notes::ExportFormat(format), lang));
    // Both, in order, each with every part.
    QVERIFY(out.indexOf(QStringLiteral("Second")) > out.indexOf(QString::fromUtf8("Con đường")));
    for (const QString &part :
         {QString::fromUtf8("(Trung Bộ - Kinh Tâm)"), QString::fromUtf8("tâm, đạo"), QStringLiteral("2024-05-01 10:22"),
          QString::fromUtf8("Evaṃ me sutaṃ."), QString::fromUtf8("Ekaṃ samayaṃ 🙏"), QString::fromUtf8("dòng hai"),
          QStringLiteral("(Digha Nikaya - Brahmajala Sutta)"), QStringLiteral("Only passage")})
        QVERIFY2(out.contains(part), qPrintable(part));
    QVERIFY(out.contains(Notes::priorityName(1, lang)));
    QVERIFY(out.contains(Notes::priorityName(3, lang)));
    // The labels follow lang: 'Priority' appears only in English output and 'Từ khóa' only in
    // Vietnamese.
    QCOMPARE(out.contains(QStringLiteral("Priority")), lang == 1);
    QCOMPARE(out.contains(QString::fromUtf8("Từ khóa")), lang == 0);
    // The user's text never turns into markup or formatting.
    QVERIFY(!out.contains(QStringLiteral("<b>giữa")));
    if (html) {
        QVERIFY(out.startsWith(QStringLiteral("<!DOCTYPE html>")));
        // HTML output turns the title's tags into entities and gives each highlight its own
        // section.
        QVERIFY(out.contains(QString::fromUtf8("Con đường &lt;b&gt;giữa&lt;/b&gt;")));
        QCOMPARE(out.count(QStringLiteral("<section>")), 2);
    } else {
        // Markdown output puts each title in a level-two heading and backslash-escapes characters
        // that would otherwise start markup.
        QVERIFY(out.contains(QString::fromUtf8("## Con đường \\<b\\>giữa\\</b\\>")));
        QVERIFY(out.contains(QString::fromUtf8("Ghi chú \\*một\\*")));
        // The passage becomes a block quote, with '> ' before each of its lines.
        QVERIFY(out.contains(QString::fromUtf8("> Evaṃ me sutaṃ.\n> Ekaṃ samayaṃ 🙏\n")));
        // One '\n## ' per highlight means each title heading starts on a line of its own.
        QCOMPARE(out.count(QStringLiteral("\n## ")), 2);
    }
}

// What the user typed reads the same in a Markdown viewer, in every place the export puts it: no entity decoded,
// no list, heading, rule, code, quote, link, picture or emphasis made of it.
void TestHighlightPage::markdownShowsTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("typed entities") << QStringLiteral("&lt;script&gt; &amp;amp; &#65;");
    QTest::newRow("ampersand") << QStringLiteral("A & B");
    QTest::newRow("markup") << QStringLiteral("<img src=\"/tmp/p.png\"> <b>b</b> <x:y>");
    QTest::newRow("dash list") << QStringLiteral("- not a list");
    QTest::newRow("plus list") << QStringLiteral("+ not a list");
    QTest::newRow("numbered list") << QStringLiteral("1. not a list\n2) nor this");
    QTest::newRow("heading underline") << QStringLiteral("a line\n---\nanother\n===");
    QTest::newRow("indented code") << QStringLiteral("first\n\n    not code");
    QTest::newRow("fence") << QStringLiteral("```\nnot code\n```\n~~~");
    QTest::newRow("heading and quote") << QStringLiteral("# not a heading\n> not a quote");
    QTest::newRow("emphasis") << QStringLiteral("*a* _b_ **c** ~~d~~ `e`");
    QTest::newRow("link and picture") << QStringLiteral("[x](y) ![i](p.png) [r]: z");
    QTest::newRow("table") << QStringLiteral("a | b\n--|--\nc | d");
    QTest::newRow("backslashes") << QStringLiteral("a\\ b \\* c\\");
}

void TestHighlightPage::markdownShowsTheText() {
    QFETCH(QString, text);
    Notes::ExportItem item;
    // The same text goes into every field the export writes, so each place where it appears must
    // escape it.
    item.suttaLabel = item.title = item.keywords = item.passage = item.note = text;
    item.priority = 2;
    item.date = QDateTime(QDate(2024, 5, 1), QTime(10, 22));
    QTextDocument doc;
    // Qt's Markdown reader renders the export, so the checks are on what a viewer shows rather
    // than on the escape characters.
    doc.setMarkdown(QString::fromUtf8(Notes::exportHighlights({item}, Notes::ExportFormat::Markdown, 1)));

    const QString shown = doc.toPlainText();
    // Lines are compared trimmed, since rendering drops leading and trailing spaces.
    for (const QString &line : text.split(QLatin1Char('\n')))
        QVERIFY2(shown.contains(line.trimmed()), qPrintable(line + QStringLiteral(" not in:\n") + shown));
    int headings = 0;
    int listItems = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const bool heading = b.blockFormat().headingLevel() > 0;
        headings += heading;
        listItems += b.textList() != nullptr;
        // A fenced code block would set one of these block properties.
        QVERIFY2(!b.blockFormat().hasProperty(QTextFormat::BlockCodeFence) &&
                     !b.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage),
                 qPrintable(b.text()));
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextCharFormat c = f.fragment().charFormat();
            // Heading text may be bold by its format, so weight is checked only outside headings;
            // no fragment anywhere may be a link, picture, italic, struck out or fixed pitch.
            QVERIFY2(!c.isAnchor() && !c.isImageFormat() && !c.fontItalic() && !c.fontStrikeOut() &&
                         !c.fontFixedPitch() && (heading || c.fontWeight() <= QFont::Normal),
                     qPrintable(f.fragment().text()));
        }
    }
    QCOMPARE(headings, 2);  // the file's own heading and the highlight's title
    QCOMPARE(listItems, 3); // priority, keywords, date
}

QTEST_MAIN(TestHighlightPage)
#include "tst_highlightpage.moc"
