// Entry markup to page: the rules per line kind with their next-line effects, the sub-list flag, the worked
// sample entry, the style sheet, and random line mixtures.
#include "dictionary/EntryMarkup.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using Dictionary::entryPageStrings;

namespace {

// Checks the entry markup converter by comparing the strings it emits for an entry with expected
// lists. body() checks and strips the fixed frame that wraps every page, so most tests compare
// only what the entry's own lines produce. Table rows pin each line kind: the markers *, -, =, !,
// # and @, plain lines, and the list openings and closings that depend on the next line and on a
// sub-list flag set by a bang line. A worked entry checks these rules together. Other tests cover
// CR LF joining, font name escaping, the style sheet template and its filling, and a timed random
// run that checks every line's text survives; kHead is the six strings before the body, and the
// font tag is the last of them.
const QStringList kHead = {
    QStringLiteral("<HTML>"),
    QStringLiteral("<BODY>"),
    QStringLiteral("<head>"),
    QStringLiteral("<title></title>"),
    QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"),
    QStringLiteral("<font face=\"Segoe UI\">"),
};
// The tail starts with </ul> even for an empty entry, where the body opens no list, so it is part
// of the fixed frame and not of any entry's nesting.
const QStringList kTail = {QStringLiteral("</ul>"), QStringLiteral("</FONT>"), QStringLiteral("</BODY>"),
                           QStringLiteral("</HTML>")};

// What the lines of an entry emit, without the fixed head and tail.
QStringList body(const QString &entry) {
    // The font name passed here must be the one written in kHead's font tag, or every page is
    // reported as malformed.
    const QStringList all = entryPageStrings(entry, QStringLiteral("Segoe UI"));
    // A page shorter than head plus tail, or with a different frame, returns one marker string, so
    // the caller's QCOMPARE shows a visible mismatch instead of a silently shortened body.
    if (all.size() < kHead.size() + kTail.size() || all.mid(0, kHead.size()) != kHead ||
        all.mid(all.size() - kTail.size()) != kTail)
        return {QStringLiteral("<malformed page>")};
    // Example: a page of 6 head, 2 body and 4 tail strings has size 12, and mid(6, 12 - 6 - 4)
    // returns the 2 body strings.
    return all.mid(kHead.size(), all.size() - kHead.size() - kTail.size());
}

// Opening of a red item, used by both dash lines and bang lines; the next string closes it with
// </font>.
const QString kRed = QStringLiteral("<li><font color=\"#cc0000\">");
// Opening of a sense paragraph for star lines; the next string closes it with </P>.
const QString kSense = QStringLiteral("<li><P STYLE=\"margin-top: 0.2in\">");

} // namespace

class TestEntryMarkup : public QObject {
    Q_OBJECT

private slots:
    void workedExample();
    // Supplies one entry and its expected body per row; lineRules runs once for each row.
    void lineRules_data();
    void lineRules();
    void pageIsJoinedWithLineBreaks();
    void fontNameIsEscaped();
    void styleSheet();
    void randomMixturesKeepEveryText();
};

void TestEntryMarkup::workedExample() {
    // Uses CR LF breaks and no final break, and covers every marker: @ for the word class, *
    // senses, - words and = examples with a plus split, ! for an idiom whose following lines form
    // a sub-list, and # for the extra note.
    const QString entry = QStringLiteral("@n.\r\n*first sense\r\n-dhamma+teaching\r\n"
                                         "=dhammaṃ deseti+preaches the teaching\r\n!idiom\r\n-phrase one\r\n"
                                         "=example+translation\r\n*second sense\r\n-word\r\n#Extra");
    // A dash line turns its plus into ': ' inside the bold run, while an equals line puts only the
    // head in bold. The phrase under the idiom is a plain <li> with no red font. The three </ul>
    // before the second sense follow from an example line in the sub-list being followed by a star
    // line.
    const QStringList expected = {
        QStringLiteral("<em>n.<br /></em>"),
        QStringLiteral("<ul>"),
        kSense,
        QStringLiteral("<b><i>first sense<br /></b></i></P>"),
        QStringLiteral("<ul>"),
        kRed,
        QStringLiteral("<b>dhamma: teaching<br /></b></font>"),
        QStringLiteral("<ul>"),
        QStringLiteral("<li>"),
        QStringLiteral("<b>dhammaṃ deseti: </b>preaches the teaching<br />"),
        QStringLiteral("</ul>"),
        kRed,
        QStringLiteral("<b><i>idiom<br /></i></b></font>"),
        QStringLiteral("<ul>"),
        QStringLiteral("<li><b>phrase one<br /></b>"),
        QStringLiteral("<ul>"),
        QStringLiteral("<li>"),
        QStringLiteral("<b>example: </b>translation<br />"),
        QStringLiteral("</ul>"),
        QStringLiteral("</ul>"),
        QStringLiteral("</ul>"),
        kSense,
        QStringLiteral("<b><i>second sense<br /></b></i></P>"),
        QStringLiteral("<ul>"),
        kRed,
        QStringLiteral("<b>word<br /></b></font>"),
        QStringLiteral("<font color=\"#004586\">"),
        QStringLiteral("<br><b><i><u>Extra: </u><br/></i></b></font>"),
    };
    QCOMPARE(body(entry), expected);
}

void TestEntryMarkup::lineRules_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("expected");
    const QString ul = QStringLiteral("<ul>"), end = QStringLiteral("</ul>");

    // An empty entry produces no body strings at all, not a single empty string.
    QTest::newRow("empty entry") << QString() << QStringList();
    // Two lines, one empty and one of blanks only, each give an empty string; blank lines are
    // kept, not dropped.
    QTest::newRow("blank lines become empty strings")
        << QStringLiteral("\r\n   \t\r\n") << QStringList{QString(), QString()};
    // A lone LF or a lone CR ends a line just as CR LF does, so this entry has three lines.
    QTest::newRow("LF and CR alone also break lines")
        << QStringLiteral("a\nb\rc") << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Only characters up to U+0020 are trimmed from the ends, so the leading space and control
    // character go, but the trailing no-break space stays.
    QTest::newRow("ends trimmed of blanks and controls, not of other spaces")
        << QStringLiteral(" \x01plain\u00a0 ") << QStringList{QStringLiteral("plain\u00a0")};
    // Marker lines with no text still emit their full markup, here an empty bold run.
    QTest::newRow("lone dash") << QStringLiteral("-") << QStringList{kRed, QStringLiteral("<b><br /></b></font>")};
    // An @ line is followed by <ul> even when it is the last line of the entry.
    QTest::newRow("lone at") << QStringLiteral("@") << QStringList{QStringLiteral("<em><br /></em>"), ul};
    QTest::newRow("lone star, last line still opens a list")
        << QStringLiteral("*") << QStringList{kSense, QStringLiteral("<b><i><br /></b></i></P>"), ul};
    // The hash line puts its text in an underlined label followed by ': ', even when there is no
    // text.
    QTest::newRow("lone hash") << QStringLiteral("#")
                               << QStringList{QStringLiteral("<font color=\"#004586\">"),
                                              QStringLiteral("<br><b><i><u>: </u><br/></i></b></font>")};
    // A lone = gives an empty bold head and no colon; compare the sub-list row, where '=a' with no
    // plus still gets ': '.
    QTest::newRow("lone equals") << QStringLiteral("=")
                                 << QStringList{QStringLiteral("<li>"), QStringLiteral("<b></b><br />")};
    // Only the first plus becomes ': ', and later ones stay in the explanation: 'a+b+c' renders as
    // 'a: b+c'.
    QTest::newRow("dash split at the first plus only")
        << QStringLiteral("-a+b+c") << QStringList{kRed, QStringLiteral("<b>a: b+c<br /></b></font>")};
    QTest::newRow("equals split at the first plus only")
        << QStringLiteral("=a+b+c") << QStringList{QStringLiteral("<li>"), QStringLiteral("<b>a: </b>b+c<br />")};
    // A plus with nothing after it is dropped together with the colon, so 'word+' renders as
    // 'word'.
    QTest::newRow("dash ending in plus has no colon")
        << QStringLiteral("-word+") << QStringList{kRed, QStringLiteral("<b>word<br /></b></font>")};
    // An empty head before the plus still gets the colon, so the bold text starts with ': '.
    QTest::newRow("plus at the start: empty head")
        << QStringLiteral("-+meaning") << QStringList{kRed, QStringLiteral("<b>: meaning<br /></b></font>")};
    // Equals with an empty explanation puts the head in bold with no colon.
    QTest::newRow("equals ending in plus")
        << QStringLiteral("=word+") << QStringList{QStringLiteral("<li>"), QStringLiteral("<b>word</b><br />")};
    // A star followed by another star emits no <ul> between them; only the last star, with no line
    // after it, opens one.
    QTest::newRow("consecutive stars open no list between them")
        << QStringLiteral("*a\r\n*b")
        << QStringList{kSense, QStringLiteral("<b><i>a<br /></b></i></P>"), kSense,
                       QStringLiteral("<b><i>b<br /></b></i></P>"), ul};
    // After a bang line, a dash line is a sub-list item. It has no red font, its plus is kept as
    // written in '<li><b>a+b', and as the last line it closes two lists.
    QTest::newRow("sub-list dash is not split and a final one closes twice")
        << QStringLiteral("!x\r\n-a+b") << QStringList{kRed, QStringLiteral("<b><i>x<br /></i></b></font>"),
                                                       ul,   QStringLiteral("<li><b>a+b<br /></b>"),
                                                       end,  end};
    // An equals line right after a bang gets ': ' after its head even when there is nothing to
    // split.
    QTest::newRow("sub-list equals without plus still gets the colon")
        << QStringLiteral("!x\r\n=a")
        << QStringList{kRed, QStringLiteral("<b><i>x<br /></i></b></font>"), ul, QStringLiteral("<li>"),
                       QStringLiteral("<b>a: </b><br />")};
    // A second bang after a sub-list dash gets one </ul> before it. The star after that bang is
    // preceded by one more </ul> and then opens its own list.
    QTest::newRow("sub-list dash then bang closes one list and leaves the sub-list")
        << QStringLiteral("!x\r\n-a\r\n!y\r\n*z")
        << QStringList{kRed,
                       QStringLiteral("<b><i>x<br /></i></b></font>"),
                       ul,
                       QStringLiteral("<li><b>a<br /></b>"),
                       end,
                       kRed,
                       QStringLiteral("<b><i>y<br /></i></b></font>"),
                       end,
                       kSense,
                       QStringLiteral("<b><i>z<br /></b></i></P>"),
                       ul};
    // Inside the sub-list, an equals line followed by a dash closes one list. The dash then opens
    // a <ul> for the next equals, and an equals line followed by a bang closes two lists.
    QTest::newRow("sub-list equals before dash and bang")
        << QStringLiteral("!x\r\n=a\r\n-b\r\n=c\r\n!d")
        << QStringList{kRed,
                       QStringLiteral("<b><i>x<br /></i></b></font>"),
                       ul,
                       QStringLiteral("<li>"),
                       QStringLiteral("<b>a: </b><br />"),
                       end,
                       QStringLiteral("<li><b>b<br /></b>"),
                       ul,
                       QStringLiteral("<li>"),
                       QStringLiteral("<b>c: </b><br />"),
                       end,
                       end,
                       kRed,
                       QStringLiteral("<b><i>d<br /></i></b></font>")};
    // The dash after the bang is rendered as a sub-list item, with the plus kept and no red font,
    // and because an @ line follows it, it closes two lists.
    QTest::newRow("dash right after bang counts as sub-list even when the bang opened nothing")
        << QStringLiteral("*s\r\n!x\r\n-a+b\r\n@e") << QStringList{kSense,
                                                                   QStringLiteral("<b><i>s<br /></b></i></P>"),
                                                                   ul,
                                                                   kRed,
                                                                   QStringLiteral("<b><i>x<br /></i></b></font>"),
                                                                   ul,
                                                                   QStringLiteral("<li><b>a+b<br /></b>"),
                                                                   end,
                                                                   end,
                                                                   QStringLiteral("<em>e<br /></em>"),
                                                                   ul};
    // A dash line followed by a bang affects what follows: the bang here emits no <ul>, unlike
    // '!a' before a star, and the @ line after it opens one.
    QTest::newRow("dash before bang turns the flag on for the lines after")
        << QStringLiteral("-a\r\n!b\r\n@c\r\n=d+e")
        << QStringList{kRed,
                       QStringLiteral("<b>a<br /></b></font>"),
                       kRed,
                       QStringLiteral("<b><i>b<br /></i></b></font>"),
                       QStringLiteral("<em>c<br /></em>"),
                       ul,
                       QStringLiteral("<li>"),
                       QStringLiteral("<b>d: </b>e<br />")};
    // A top-level equals line followed by a star closes two lists before the sense paragraph.
    QTest::newRow("top-level equals before star closes twice")
        << QStringLiteral("=a+b\r\n*c")
        << QStringList{QStringLiteral("<li>"),
                       QStringLiteral("<b>a: </b>b<br />"),
                       end,
                       end,
                       kSense,
                       QStringLiteral("<b><i>c<br /></b></i></P>"),
                       ul};
    // A bang followed by a star emits one </ul> instead of opening a list, and then the star opens
    // its own.
    QTest::newRow("bang before star closes the list")
        << QStringLiteral("!a\r\n*b") << QStringList{kRed,   QStringLiteral("<b><i>a<br /></i></b></font>"), end,
                                                     kSense, QStringLiteral("<b><i>b<br /></b></i></P>"),    ul};
    // Lines without a marker are copied as written with no escaping, so markup in an entry reaches
    // the page as markup.
    QTest::newRow("raw HTML passes unchanged")
        << QStringLiteral("<script>alert(1)</script>") << QStringList{QStringLiteral("<script>alert(1)</script>")};
    // Only marker lines split at a plus; a plain line keeps its plus signs at both ends.
    QTest::newRow("plus signs at the ends of plain lines stay")
        << QStringLiteral("+a+") << QStringList{QStringLiteral("+a+")};
}

void TestEntryMarkup::lineRules() {
    QFETCH(QString, entry);
    QFETCH(QStringList, expected);
    QCOMPARE(body(entry), expected);
}

// SaveHTMLFormatted joins the same strings as entryPageStrings, putting CR LF after each one.
void TestEntryMarkup::pageIsJoinedWithLineBreaks() {
    const QString page = Dictionary::SaveHTMLFormatted(QStringLiteral("-a"), QStringLiteral("DejaVu Sans"));
    QVERIFY(page.startsWith(QStringLiteral("<HTML>\r\n<BODY>\r\n")));
    QVERIFY(page.contains(QStringLiteral("<font face=\"DejaVu Sans\">\r\n")));
    // The page ends with CR LF after </HTML>, so each CR LF ends a line and is not just a
    // separator between lines.
    QVERIFY(page.endsWith(QStringLiteral("</ul>\r\n</FONT>\r\n</BODY>\r\n</HTML>\r\n")));
    // A final line break ends the last line; it does not add an empty one.
    QCOMPARE(Dictionary::SaveHTMLFormatted(QStringLiteral("-a\r\n"), QStringLiteral("DejaVu Sans")), page);
}

void TestEntryMarkup::fontNameIsEscaped() {
    // The name stays inside its attribute: the line is the font tag and nothing else.
    const QString line = entryPageStrings(QString(), QStringLiteral("A\"><b>")).at(5);
    // Index 5 is the font tag, the sixth head string. The name given contains a quote and angle
    // brackets that would otherwise end the attribute and open a bold tag.
    QVERIFY(line.startsWith(QStringLiteral("<font face=\"A")));
    QVERIFY(line.endsWith(QStringLiteral("\">")));
    // Exactly two quotes, one < and one > show that the name's own quote and brackets did not
    // reach the line as written, whatever form the escape takes.
    QCOMPARE(line.count(QLatin1Char('"')), 2);
    QCOMPARE(line.count(QLatin1Char('<')), 1);
    QCOMPARE(line.count(QLatin1Char('>')), 1);
}

// The template has numbered %N:s placeholders that entryStyleSheet fills from an EntryStyle; the
// test checks both the raw text and the filled result.
void TestEntryMarkup::styleSheet() {
    const QString css = Dictionary::entryStyleSheetTemplate();
    const QStringList lines = css.split(QStringLiteral("\r\n"));
    // Splitting on CR LF gives 21 parts only when the text has no final break, and the check below
    // makes sure of that as well.
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines.at(3), QStringLiteral("    font-family: \"%2:s\";"));
    QCOMPARE(lines.at(18), QStringLiteral("    border-bottom: %4:s solid 2px;"));
    QVERIFY(!css.endsWith(QStringLiteral("\n")));

    // The family contains ; and }, which could end a CSS declaration or rule. Background comes
    // first, then a second colour, the family, the size in points and the border colour, as the
    // checks below confirm for four of them.
    Dictionary::EntryStyle style{QStringLiteral("#ffffff"), QStringLiteral("#000000"), QStringLiteral("Seg;oe}"), 11,
                                 QStringLiteral("#808080")};
    const QString filled = Dictionary::entryStyleSheet(style);
    QVERIFY(filled.contains(QStringLiteral("background-color: #ffffff;")));
    // The family keeps its name and stays inside its string: no declaration or rule more than with a plain name.
    style.fontFamily = QStringLiteral("Segoe");
    // The same style with a harmless family gives the reference counts of CSS punctuation.
    const QString plain = Dictionary::entryStyleSheet(style);
    QVERIFY(plain.contains(QStringLiteral("font-family: \"Segoe\";")));
    // Equal counts of ; { } and quote in both sheets show that the special characters in the
    // family did not become CSS syntax.
    for (const QChar c : {u';', u'{', u'}', u'"'})
        QCOMPARE(filled.count(c), plain.count(c));
    // Only the start of the family is checked, since the test does not fix how the rest is
    // escaped.
    QVERIFY(filled.contains(QStringLiteral("font-family: \"Seg")));
    QVERIFY(filled.contains(QStringLiteral("font-size: 11pt;")));
    QVERIFY(filled.contains(QStringLiteral("border-bottom: #808080 solid 2px;")));
    // No % left means every placeholder in the template was filled.
    QVERIFY(!filled.contains(QLatin1Char('%')));
}

void TestEntryMarkup::randomMixturesKeepEveryText() {
    // Lines of every kind, with and without "+", blanks, markers alone, HTML and stray characters, in random
    // order for a few seconds: the page always has its frame, and the text of every line reaches it.
    const QStringList pieces = {QStringLiteral("*"),     QStringLiteral("-"),  QStringLiteral("="),
                                QStringLiteral("!"),     QStringLiteral("#"),  QStringLiteral("@"),
                                QStringLiteral(""),      QStringLiteral(" "),  QStringLiteral("+"),
                                QStringLiteral("<i>"),   QStringLiteral("ṃ"),  QStringLiteral("word"),
                                QStringLiteral("a+b+c"), QStringLiteral("\t"), QStringLiteral("\x01")};
    // A fixed seed makes every run build the same entries in the same order; how many get built
    // within the time limit still depends on machine speed.
    QRandomGenerator rng(20240613);
    QElapsedTimer timer;
    timer.start();
    int entries = 0;
    while (timer.elapsed() < 3000) {
        QStringList lines;
        // Gives 0 to 11 lines of 0 to 4 pieces each, so empty entries and empty lines both occur.
        const int count = int(rng.bounded(12));
        for (int i = 0; i < count; ++i) {
            QString line;
            const int parts = int(rng.bounded(5));
            for (int p = 0; p < parts; ++p)
                line += pieces.at(int(rng.bounded(pieces.size())));
            lines << line;
        }
        const QString breaks[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
        // Each entry uses one break style, picked from the three that the converter splits on.
        const QString entry = lines.join(breaks[rng.bounded(3)]);
        const QStringList page = entryPageStrings(entry, QStringLiteral("Segoe UI"));
        QCOMPARE(page.mid(0, kHead.size()), kHead);
        QCOMPARE(page.mid(page.size() - kTail.size()), kTail);
        // The strings are joined with nothing between them, so a text the converter split across
        // several strings can still be found.
        const QString joined = page.join(QString());
        for (const QString &raw : lines) {
            // The text after the marker, with "+" read as the head/explanation split, is somewhere in the page.
            QString text = raw;
            // Applies the converter's trim rule, removing characters up to U+0020: tab and \x01
            // go, but 'ṃ' stays.
            while (!text.isEmpty() && text.front().unicode() <= 0x20)
                text.remove(0, 1);
            while (!text.isEmpty() && text.back().unicode() <= 0x20)
                text.chop(1);
            // Only one leading marker is removed, because only the first character decides the
            // line kind.
            if (!text.isEmpty() && QStringLiteral("*-=!#@").contains(text.front()))
                text.remove(0, 1);
            // Each non-empty part between pluses must appear. This holds for lines that split at
            // the first plus and for lines that keep their plus, such as sub-list dashes and plain
            // lines.
            for (const QString &part : text.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
                QString core = part;
                while (!core.isEmpty() && core.back().unicode() <= 0x20)
                    core.chop(1);
                while (!core.isEmpty() && core.front().unicode() <= 0x20)
                    core.remove(0, 1);
                // Parts made only of blanks are skipped, since trimming may leave nothing to look
                // for.
                if (!core.isEmpty() && !joined.contains(core))
                    QFAIL(qPrintable(QStringLiteral("text \"%1\" of entry \"%2\" is missing").arg(core, entry)));
            }
        }
        ++entries;
    }
    // Fails if the loop was too slow to check more than a handful of mixtures.
    QVERIFY(entries > 100);
}

QTEST_APPLESS_MAIN(TestEntryMarkup)
#include "tst_entrymarkup.moc"
