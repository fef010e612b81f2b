// The markup stripper the search and the highlight dialog use.
#include "scripture/Functions.h"

#include <QtTest>

using namespace Scripture;

class TestFunctions : public QObject {
    Q_OBJECT

private slots:
    void stripTags_data();
    void stripTags();
};

// The cases show this order of work. Line breaks are removed first, even inside tags and entities.
// Tags are removed next: a lone > goes, and an unclosed < drops the rest. Last, the five
// lower-case entities are decoded in one pass. For blanks, a run of spaces and tabs keeps one
// blank, a blank before a tag or line break is dropped, and a trailing blank is kept.
void TestFunctions::stripTags_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain") << "Evaṃ me sutaṃ"
                           << "Evaṃ me sutaṃ";
    QTest::newRow("tags go") << "<p class=\"x\"><b>Evaṃ</b> me sutaṃ</p>"
                             << "Evaṃ me sutaṃ";
    QTest::newRow("line breaks joined, not replaced") << "word\r\nnext"
                                                      << "wordnext";
    QTest::newRow("last blank of a run stays") << "a   b"
                                               << "a b";
    QTest::newRow("tabs and blanks mixed") << "a \t b"
                                           << "a b";
    QTest::newRow("blank before a line break goes with it") << "a \r\nb"
                                                            << "ab";
    QTest::newRow("blank before a tag goes") << "a <i>b</i>"
                                             << "ab";
    QTest::newRow("blank after a tag stays") << "<i>a</i> b"
                                             << "a b";
    QTest::newRow("lone > dropped, blanks stay") << "a > b"
                                                 << "a  b";
    QTest::newRow("unclosed < drops the rest") << "a <b c d"
                                               << "a";
    QTest::newRow("five entities") << "&quot;&apos;&gt;&lt;&amp;"
                                   << "\"'><&";
    QTest::newRow("single level") << "&amp;lt;"
                                  << "&lt;";
    QTest::newRow("others and capitals kept") << "&nbsp;&AMP;&QUOT;&#39;"
                                              << "&nbsp;&AMP;&QUOT;&#39;";
    // Decoding runs after tags are gone, so "&am" and "p;" join into &amp; and become &.
    QTest::newRow("decoded after the tags are gone") << "&am<b>p;"
                                                     << "&";
    QTest::newRow("trailing blank kept") << "a "
                                         << "a ";
    // Line breaks are removed before decoding, so an entity split across one still decodes.
    QTest::newRow("entity joined across a line break") << "&am\r\np;x"
                                                       << "&x";
    // Decoded output is not scanned again: &amp;amp; gives &amp;, not &.
    QTest::newRow("decoded text not decoded again") << "&amp;amp;&amp;quot;"
                                                    << "&amp;&quot;";
    // An entity needs its semicolon and is otherwise left as written.
    QTest::newRow("entity without its semicolon") << "&quot &lt"
                                                  << "&quot &lt";
    QTest::newRow("ampersand at the end") << "a &"
                                          << "a &";
    QTest::newRow("tag inside an entity's place") << "&l<br>t;"
                                                  << "<";
    QTest::newRow("line breaks inside a tag") << "<p\r\nclass=x>a</p>"
                                              << "a";
}

void TestFunctions::stripTags() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(StripTags(html), text);
}

// The tests need no application object, so the appless main is used.
QTEST_APPLESS_MAIN(TestFunctions)
#include "tst_functions.moc"
