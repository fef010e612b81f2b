// The page the reader shows: literal replacements, margin blocks, the notice page and the host style sheet.
#include "scripture/PageBuilder.h"
#include "scripture/PageValues.h"

#include <QtTest>

using namespace Scripture;

// Data-driven Qt Test cases for the page functions. Each slot ending in _data fills a table of
// rows, and Qt Test then runs the slot of the same name once per row, fetching the columns by
// name.
class TestPageBuilder : public QObject {
    Q_OBJECT
private slots:
    void buildPage_data();
    void buildPage();
    void placeholder_data();
    void placeholder();
    void placeholderShowsNameAsText_data();
    void placeholderShowsNameAsText();
    void placeholderLinks();
    void hostStyleSheet();
    void fontFamilyValue_data();
    void fontFamilyValue();
    void colourValue_data();
    void colourValue();
};

// These rows fix plain text replacements over the stored bytes: two background literals take the
// chosen colour, one font face takes the chosen font, one size becomes another, and a margin of 1
// to 3 wraps the page in that many blockquotes.
void TestPageBuilder::buildPage_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QByteArray>("expected");

    // Both #FFFFF0 and #FFFFFF, wherever they stand, take the background value from the settings.
    QTest::newRow("ivory and white take the page colour")
        << QByteArray("<body bgcolor=\"#FFFFF0\"><div style=\"background:#FFFFFF\">x</div>") << "#102030"
        << "Segoe UI" << 0 << QByteArray("<body bgcolor=\"#102030\"><div style=\"background:#102030\">x</div>");
    QTest::newRow("lower-case colours too") << QByteArray("a #ffffff b #fffff0 c #FfFfFf") << "#abcdef"
                                            << "Segoe UI" << 0 << QByteArray("a #abcdef b #abcdef c #abcdef");
    // Only those two exact literals change. Colours one digit away, such as #FFFFFE or #FFFFF1,
    // pass through unchanged.
    QTest::newRow("other colours stay") << QByteArray("#FFFFFE #FFFFF1 #EEEEEE") << "#000000"
                                        << "Segoe UI" << 0 << QByteArray("#FFFFFE #FFFFF1 #EEEEEE");
    // The face name is matched without regard to case, so a lower-case spelling inside a style
    // attribute is replaced as well.
    QTest::newRow("font in any case") << QByteArray("<font face=\"Segoe UI\"><p style=\"font-family:segoe ui\">")
                                      << "#ffffff"
                                      << "Noto Serif" << 0
                                      << QByteArray("<font face=\"Noto Serif\"><p style=\"font-family:Noto Serif\">");
    // An empty font name is written as it is, which leaves an empty face attribute rather than
    // removing the attribute.
    QTest::newRow("empty font name removes the face") << QByteArray("<font face=\"Segoe UI\">t</font>") << "#ffffff"
                                                      << "" << 0 << QByteArray("<font face=\"\">t</font>");
    // The font name enters the page as UTF-8 bytes, so letters outside ASCII arrive intact.
    QTest::newRow("font with non-ASCII name")
        << QByteArray("<font face=\"Segoe UI\">") << "#ffffff" << QString::fromUtf8("Phông Việt") << 0
        << QByteArray("<font face=\"Phông Việt\">");
    // The size replacement is a plain substring match, not a token match: "1150%" contains "150%"
    // and so turns into "1200%".
    QTest::newRow("text size") << QByteArray("font-size: 150%; x150%y 1150%") << "#ffffff"
                               << "Segoe UI" << 0 << QByteArray("font-size: 200%; x200%y 1200%");
    // Text that holds none of the searched literals comes back byte for byte, UTF-8 included.
    QTest::newRow("UTF-8 text untouched") << QByteArray("Như vầy tôi nghe — Evaṃ me sutaṃ") << "#ffffff"
                                          << "Segoe UI" << 0 << QByteArray("Như vầy tôi nghe — Evaṃ me sutaṃ");
    // With one margin level, the content sits inside a single blockquote, between two "\r" line
    // breaks.
    QTest::newRow("margin 1") << QByteArray("<p>t</p>") << "#ffffff"
                              << "Segoe UI" << 1 << QByteArray("<blockquote>\r<p>t</p>\r</blockquote>");
    // Nested levels put a blank between consecutive opening tags and between consecutive closing
    // tags. The "\r" breaks appear only next to the content.
    QTest::newRow("margin 2") << QByteArray("<p>t</p>") << "#ffffff"
                              << "Segoe UI" << 2
                              << QByteArray("<blockquote> <blockquote>\r<p>t</p>\r</blockquote> </blockquote>");
    QTest::newRow("margin 3") << QByteArray("<p>t</p>") << "#ffffff"
                              << "Segoe UI" << 3
                              << QByteArray("<blockquote> <blockquote> <blockquote>\r<p>t</p>\r"
                                            "</blockquote> </blockquote> </blockquote>");
    // Margins outside 1 to 3 in these rows (7 here and -1 below) give the bare content, just as 0
    // does.
    QTest::newRow("margin 7 counts as 0") << QByteArray("<p>t</p>") << "#ffffff"
                                          << "Segoe UI" << 7 << QByteArray("<p>t</p>");
    QTest::newRow("margin -1 counts as 0") << QByteArray("<p>t</p>") << "#ffffff"
                                           << "Segoe UI" << -1 << QByteArray("<p>t</p>");
    // Replacements and wrapping combine: the size and background inside the div are replaced, and
    // the result is wrapped once for margin 1.
    QTest::newRow("replaced and wrapped")
        << QByteArray("<div style=\"font-size:150%;background:#FFFFFF\">") << "#f0e0d0"
        << "DejaVu Serif" << 1
        << QByteArray("<blockquote>\r<div style=\"font-size:200%;background:#f0e0d0\">"
                      "\r</blockquote>");
}

void TestPageBuilder::buildPage() {
    QFETCH(QByteArray, content);
    QFETCH(QString, background);
    QFETCH(QString, font);
    QFETCH(int, margin);
    QFETCH(QByteArray, expected);
    PageSettings s;
    s.backgroundHtml = background;
    s.fontName = font;
    s.marginWidth = margin;
    // The third argument is the notice heading. It only shows when the content is empty, so any
    // text serves here.
    QCOMPARE(Scripture::buildPage(content, s, QStringLiteral("unused")), expected);
}

// Rows for the notice page shown when a row has no content. The heading depends on whether the row
// is a node and on the interface language, 0 for Vietnamese and 1 for English.
void TestPageBuilder::placeholder_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isNode");
    QTest::addColumn<int>("interfaceLang");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("heading");

    const QString vie = QString::fromUtf8("Phẩm Pháp");
    const QString eng = QStringLiteral("The Chapter on the Teaching");
    // A row that is not a node gets a fixed "no data" line in the interface language, not a name.
    QTest::newRow("sutta, Vietnamese") << QByteArray() << false << 0 << 0 << QString::fromUtf8("Chưa có dữ liệu...");
    QTest::newRow("sutta, English") << QByteArray() << false << 1 << 0 << QStringLiteral("No data to display...");
    // An empty but non-null array also counts as no content, and the notice page gets no
    // blockquote even with margin 3.
    QTest::newRow("empty, margin ignored")
        << QByteArray("") << false << 1 << 3 << QStringLiteral("No data to display...");
    // A node row shows its own name, choosing the Vietnamese or the English one by the interface
    // language.
    QTest::newRow("node, Vietnamese") << QByteArray() << true << 0 << 0 << vie;
    QTest::newRow("node, English") << QByteArray() << true << 1 << 2 << eng;
}

void TestPageBuilder::placeholder() {
    QFETCH(QByteArray, content);
    QFETCH(bool, isNode);
    QFETCH(int, interfaceLang);
    QFETCH(int, margin);
    QFETCH(QString, heading);
    // placeholderHeading takes the Vietnamese name before the English one. Both are passed every
    // time, so the row's flags decide which one appears.
    const QString h = placeholderHeading(isNode, interfaceLang, QString::fromUtf8("Phẩm Pháp"),
                                         QStringLiteral("The Chapter on the Teaching"));
    QCOMPARE(h, heading);
    // The aggregate order is background, font name, margin.
    PageSettings s{QStringLiteral("#ffffff"), QStringLiteral("Arial"), margin};
    // The notice page is a fixed skeleton with the heading spliced in as UTF-8 between the
    // coloured font tags, and the margin adds nothing to it.
    const QByteArray expected =
        "<HTML>\r<head>\r<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" "
        "/>\r<font face = \"Segoe UI\">\r<h3> <p ALIGN=\"CENTER\"> <br> <font face=\"Times New "
        "Roman\" color=\"#800000\">" +
        heading.toUtf8() + "</font> </p> </h3></font>\r</head>\r</HTML>";
    // The notice keeps its own font: the replacements apply to stored content only.
    QCOMPARE(Scripture::buildPage(content, s, h), expected);
}

// A name placed in the notice must read as text, so the markup characters in it become entities.
void TestPageBuilder::placeholderShowsNameAsText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("shown"); // the heading as it must stand in the page
    // Angle brackets become &lt; and &gt;, so a tag inside a name never opens an element.
    QTest::newRow("picture tag") << QStringLiteral("Kinh <img src=http://127.0.0.1:9/x>")
                                 << QByteArray("Kinh &lt;img src=http://127.0.0.1:9/x&gt;");
    // Even closing tags that would end the heading's own elements are turned into text.
    QTest::newRow("closing the heading") << QStringLiteral("</font></h3><iframe src=file:///etc/passwd>")
                                         << QByteArray("&lt;/font&gt;&lt;/h3&gt;&lt;iframe src=file:///etc/passwd&gt;");
    // Every ampersand is escaped, including one that already starts an entity, so "&amp;" shows as
    // written and becomes "&amp;amp;" in the page.
    QTest::newRow("ampersand and entity")
        << QString::fromUtf8("Phẩm A & B &amp;") << QString::fromUtf8("Phẩm A &amp; B &amp;amp;").toUtf8();
    // Double quotes become &quot;, while single quotes are left as they are.
    QTest::newRow("quotes") << QStringLiteral("\"Sagāthā\" 'x'")
                            << QString::fromUtf8("&quot;Sagāthā&quot; 'x'").toUtf8();
}

void TestPageBuilder::placeholderShowsNameAsText() {
    QFETCH(QString, name);
    QFETCH(QByteArray, shown);
    const PageSettings s{QStringLiteral("#ffffff"), QStringLiteral("Arial"), 0};
    // This is a node row with an English interface, so the heading is the English name and the
    // null Vietnamese name is never used.
    const QByteArray page = Scripture::buildPage(QByteArray(), s, placeholderHeading(true, 1, QString(), name));
    QCOMPARE(page, "<HTML>\r<head>\r<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" "
                   "/>\r<font face = \"Segoe UI\">\r<h3> <p ALIGN=\"CENTER\"> <br> <font face=\"Times New "
                   "Roman\" color=\"#800000\">" +
                       shown + "</font> </p> </h3></font>\r</head>\r</HTML>");
}

void TestPageBuilder::placeholderLinks() {
    // Links under the notice: labels and addresses are text, whatever they hold; none with content.
    const PageSettings s{QStringLiteral("#ffffff"), QStringLiteral("Arial"), 0};
    // Each link is a label followed by an address. The second link carries markup and a quote in
    // both parts, to show that both are escaped.
    const QList<PageLink> links = {{QStringLiteral("Pāli"), QStringLiteral("vethmora-page:command/content/0")},
                                   {QStringLiteral("A <b>&</b>"), QStringLiteral("x:\"><script>")}};
    const QByteArray page = Scripture::buildPage(QByteArray(), s, QStringLiteral("No data to display..."), links);
    // Links follow the heading in a centred paragraph, joined by a middle dot between non-breaking
    // spaces. The quote and brackets in the address become entities inside href.
    QVERIFY(page.contains("No data to display...</font> </p> </h3><p ALIGN=\"CENTER\"> <font face=\"Times New Roman\">"
                          "<a href=\"vethmora-page:command/content/0\">Pāli</a> &nbsp;&middot;&nbsp; "
                          "<a href=\"x:&quot;&gt;&lt;script&gt;\">A &lt;b&gt;&amp;&lt;/b&gt;</a></font> </p></font>"));
    // When content is present the links are dropped. With margin 0 and no literal to replace, the
    // content then comes back unchanged.
    QCOMPARE(Scripture::buildPage(QByteArray("<p>text</p>"), s, QStringLiteral("h"), links), QByteArray("<p>text</p>"));
}

void TestPageBuilder::hostStyleSheet() {
    // The host style sheet sets the body background to the given colour and a 175% line height for
    // paragraphs, with each line ended by "\r\n".
    QCOMPARE(Scripture::hostStyleSheet(QStringLiteral("#fffff0")),
             QStringLiteral("body {background-color: #fffff0}\r\np {\r\nline-height: 175%\r\n}\r\n"));
}

// A font name from the settings, as every page takes it: a quoted name names its family, and nothing in it can end
// the string, declaration, style sheet or attribute it stands in.
void TestPageBuilder::fontFamilyValue_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("family"); // the value itself, where it must be plain text; null: escapes only
    const QString serif = QStringLiteral("DejaVu Serif");
    QTest::newRow("plain name") << serif << serif;
    QTest::newRow("Vietnamese letters") << QString::fromUtf8("Phông Việt") << QString::fromUtf8("Phông Việt");
    // Enclosing double quotes are stripped, leaving the bare family name.
    QTest::newRow("double quotes") << "\"DejaVu Serif\"" << serif;
    // Blanks outside the quotes are removed, and single quotes are stripped like double ones.
    QTest::newRow("single quotes, blanks") << " 'DejaVu Serif' " << serif;
    QTest::newRow("empty") << ""
                           << "";
    // A name made of quotes alone ends up empty, the same as an empty name.
    QTest::newRow("only quotes") << "\"\""
                                 << "";
    // A null family leaves the exact output open; only the character and first-letter checks in
    // fontFamilyValue apply to this row.
    QTest::newRow("one quote") << "\"DejaVu Serif" << QString();
    QTest::newRow("markup") << "\"><h1>x</h1>" << QString();
    QTest::newRow("style end") << "}</style><script>" << QString();
    QTest::newRow("backslash") << "\\" << QString();
    QTest::newRow("line breaks and tab") << "a\nb\rc\td" << QString();
    // A word may not start with a digit, so cssFontFamily has to change or escape this name.
    QTest::newRow("digit first") << "3D Font" << QString();
}

void TestPageBuilder::fontFamilyValue() {
    QFETCH(QString, font);
    QFETCH(QString, family);
    const QString value = cssFontFamily(font);
    // A null QString skips the exact comparison. The "" of the empty rows is not null, so those
    // rows are still compared.
    if (!family.isNull())
        QCOMPARE(value, family);
    // None of these characters may survive, since any of them could close a quoted string, a
    // declaration, a rule or the attribute the value stands in.
    for (const QChar c : QStringLiteral("\"'<>&;:{}()\r\n\t"))
        QVERIFY2(!value.contains(c), qPrintable(value));
    // Each word is a CSS name: nothing but a letter, "_" or an escape starts one.
    for (const QString &word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QVERIFY2(word.front().isLetter() || word.front() == u'_' || word.front() == u'\\', qPrintable(value));
    // Through the page, the same.
    PageSettings s{QStringLiteral("#ffffff"), font, 0};
    // buildPage writes into the face attribute the same value that cssFontFamily returns, so the
    // page gets the cleaned name, not the raw setting.
    QCOMPARE(Scripture::buildPage("<font face=\"Segoe UI\">t</font>", s, QString()),
             "<font face=\"" + value.toUtf8() + "\">t</font>");
}

// Kept values are hex colours of 3, 6 or 8 digits and a colour name. Rejected values include
// markup, a semicolon, 5 digits, non-hex digits, a length, two words, an empty string and a brace.
void TestPageBuilder::colourValue_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("kept");
    for (const char *c : {"#fff", "#fdf6e3", "#fdf6e3ff", "Yellow"})
        QTest::newRow(c) << QString::fromLatin1(c) << true;
    for (const char *c : {"#fff\"><h1>", "red;x", "#12345", "#ggg", "1px", "red blue", "", "red}body{"})
        QTest::newRow(c) << QString::fromLatin1(c) << false;
}

void TestPageBuilder::colourValue() {
    QFETCH(QString, colour);
    QFETCH(bool, kept);
    const QString value = cssColor(colour);
    // A rejected colour gives an empty string, which passes the comparison with QString().
    QCOMPARE(value, kept ? colour : QString());
    // Whatever the colour, the host sheet keeps exactly two rules, body and p, so no colour value
    // can open a rule of its own.
    QCOMPARE(Scripture::hostStyleSheet(colour).count(QLatin1Char('{')), 2);
    PageSettings s{colour, QStringLiteral("Segoe UI"), 0};
    // The page's bgcolor takes the value that cssColor returns, so a rejected colour leaves the
    // attribute empty.
    QCOMPARE(Scripture::buildPage("<body bgcolor=\"#FFFFF0\">", s, QString()),
             "<body bgcolor=\"" + value.toUtf8() + "\">");
}

// No application object is created; the page functions run without one.
QTEST_APPLESS_MAIN(TestPageBuilder)
#include "tst_pagebuilder.moc"
