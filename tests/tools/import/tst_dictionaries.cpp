// StarDict reading (plain, dictzip, 64-bit index, typed fields), markup conversion, reversing, merging.
#include "DataStore.h"
#include "Dictionaries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace Data;
using namespace Data::Import;

namespace {

// Fixture root. readsFixture appends "plain" or "dictzip", and both folders must yield the same
// three entries, so they hold one dictionary stored uncompressed and as dictzip.
const QString kFixture = QStringLiteral(VETHMORA_SOURCE_DIR "/tests/tools/import/fixtures/stardict");

// Joins expected lines with kLineBreak, the separator the converted content puts between markup
// lines, so each expectation can be written as one list item per line.
QString lines(const QStringList &l) {
    return l.join(kLineBreak);
}

// QVERIFY inside a helper returns from the helper only: a failed open is recorded as a test
// failure, but the calling slot carries on and its read then fails as well.
void writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// Exercises the StarDict reader end to end on real and hand-built files, then the conversions it
// feeds: plain text to markup, HTML style filtering, headwords for a reversed dictionary, and
// merging of duplicates.
class TestDictionaries : public QObject {
    Q_OBJECT

private slots:
    void readsFixture_data();
    void readsFixture();
    void readsSixtyFourBitIndexAndTypedFields();
    void refusesBrokenFiles();
    void keepsOnlyStylesInTheFlow_data();
    void keepsOnlyStylesInTheFlow();
    void plainTextToMarkup_data();
    void plainTextToMarkup();
    void meaningHeadwords_data();
    void meaningHeadwords();
    void reversesMeanings();
    void mergesDuplicatesAndSkipsLongHeadwords();
};

// Each row runs readsFixture once, with the folder name as its only column.
void TestDictionaries::readsFixture_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain .dict") << "plain";
    QTest::newRow("dictzip .dict.dz") << "dictzip";
}

void TestDictionaries::readsFixture() {
    QFETCH(QString, folder);
    DictReport report;
    const QList<DictEntry> entries = readStarDict(kFixture + QLatin1Char('/') + folder, VietnameseFrench, &report);
    // report.read counts every index record read, including the one that is not returned as an
    // entry.
    QCOMPARE(report.read, 4);
    QCOMPARE(entries.size(), 3); // the dictionary's own description is not a word
    QCOMPARE(entries[0].wordName, QStringLiteral("a"));
    QCOMPARE(entries[0].dictType, int(VietnameseFrench));
    // Expected markup uses one prefix per line: '-' for a meaning and '=' for an example, where
    // '+' separates the sentence from its translation, as plainTextToMarkup shows on its own.
    QCOMPARE(entries[0].content, lines({QStringLiteral("*excl"), QStringLiteral("-O; oh"),
                                        QStringLiteral("=a, đẹp quá!+Oh! How nice!"), QStringLiteral("-By the way")}));
    QCOMPARE(entries[1].wordName, QStringLiteral("a du"));
    QCOMPARE(entries[1].content, QStringLiteral("-xem a dua"));
    QCOMPARE(entries[2].wordName, QStringLiteral("năng động"));
    QCOMPARE(entries[2].content,
             lines({QStringLiteral("-dynamique"), QStringLiteral("=Một con người năng động+une personne dynamique"),
                    QStringLiteral("#đồng nghĩa"), QStringLiteral("=linh hoạt")}));
}

// Builds a one-word dictionary in a temporary folder, so the 64-bit index layout and per-field
// types are tested without a fixture.
void TestDictionaries::readsSixtyFourBitIndexAndTypedFields() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No sametypesequence: each field carries its type; 't' is a pronunciation, 'h' HTML and 'x' XDXF, both cleaned.
    QByteArray data;
    // Each field is one type byte followed by its text and a NUL; the four fields together form
    // the single entry's data block.
    data += 't';
    data += QByteArray("bɑ̃");
    data += '\0';
    data += 'm';
    data += QByteArray("- first\n- second");
    data += '\0';
    data += 'h';
    data += QByteArray("<b onclick=f()>bold</b>\nline<script>x()</script><img src=http://e/a.png>");
    data += '\0';
    data += 'x';
    data += QByteArray("<k>banc</k>\n<dtrn><a href=http://e/>bench</a></dtrn>");
    data += '\0';
    // A 64-bit index record is the NUL-terminated headword, an 8-byte big-endian offset and a
    // 4-byte big-endian size: 12 bytes, where a 32-bit record takes 8 (see refusesBrokenFiles).
    QByteArray idx = QByteArray("banc") + '\0';
    char buf[12];
    qToBigEndian<quint64>(0, buf);
    qToBigEndian<quint32>(quint32(data.size()), buf + 8);
    idx.append(buf, 12);
    // idxoffsetbits=64 makes the reader take the 8-byte offset; with no sametypesequence line it
    // reads the type byte in front of each field.
    writeFile(dir.filePath(QStringLiteral("t.ifo")),
              "StarDict's dict ifo file\nversion=3.0.0\nwordcount=1\nidxoffsetbits=64\nbookname=T\n");
    writeFile(dir.filePath(QStringLiteral("t.idx")), idx);
    writeFile(dir.filePath(QStringLiteral("t.dict")), data);
    const QList<DictEntry> entries = readStarDict(dir.path(), FrenchVietnamese);
    QCOMPARE(entries.size(), 1);
    // Expected: 't' becomes an '@' line; the "- " items of 'm' become '-' lines; the HTML loses
    // onclick, the script and the image, and its newline turns into a space; the XDXF becomes a
    // div with <br>, and its link keeps no href.
    QCOMPARE(entries[0].content,
             lines({QStringLiteral("@bɑ̃"), QStringLiteral("-first"), QStringLiteral("-second"),
                    QStringLiteral("<b>bold</b> line"), QStringLiteral("<div>banc<br><a>bench</a></div>")}));
}

// Each broken input must throw Data::Error rather than return a partial list.
void TestDictionaries::refusesBrokenFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY_THROWS_EXCEPTION(Data::Error, readStarDict(dir.path(), 2)); // no .ifo
    writeFile(dir.filePath(QStringLiteral("t.ifo")), "StarDict's dict ifo file\nsametypesequence=m\n");
    // A 32-bit record: headword, 4-byte offset 0 and 4-byte size 100, while the data file holds
    // only the 5 bytes of "short".
    QByteArray idx = QByteArray("w") + '\0';
    char buf[8];
    qToBigEndian<quint32>(0, buf);
    qToBigEndian<quint32>(100, buf + 4); // past the end of the data
    idx.append(buf, 8);
    writeFile(dir.filePath(QStringLiteral("t.idx")), idx);
    writeFile(dir.filePath(QStringLiteral("t.dict")), "short");
    QVERIFY_THROWS_EXCEPTION(Data::Error, readStarDict(dir.path(), 2));
    // After the headword only 3 bytes follow, fewer than the 8 a 32-bit record needs, so the index
    // ends inside a record.
    writeFile(dir.filePath(QStringLiteral("t.idx")), QByteArray("w") + '\0' + QByteArray(3, '\0')); // cut short
    QVERIFY_THROWS_EXCEPTION(Data::Error, readStarDict(dir.path(), 2));
    // gunzip must also throw on bytes that are not gzip data.
    QVERIFY_THROWS_EXCEPTION(Data::Error, gunzip("not gzip at all", 1 << 20));
}

// Each row gives the style attribute an HTML entry carries and the style left on its div.
// Declarations that take text out of the page flow, hide it, or grow it past the view are dropped,
// and the rest are normalised.
void TestDictionaries::keepsOnlyStylesInTheFlow_data() {
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QByteArray>("kept"); // the style attribute the entry keeps; empty: none
    // Only background survives: position, the offsets, the view-unit sizes and z-index all go, so
    // the cover becomes an ordinary block.
    QTest::newRow("a black cover over the view")
        << QByteArray("position: fixed; top: 0; left: 0; width: 100vw; height: 100vh; background: black; z-index: 9")
        << QByteArray("background: black");
    // A kept declaration is rewritten as "name: value" with one space, so "color:red" comes back
    // as "color: red".
    QTest::newRow("absolute, with a colour") << QByteArray("position:absolute;color:red") << QByteArray("color: red");
    QTest::newRow("sticky") << QByteArray("position: sticky; top: 0") << QByteArray();
    QTest::newRow("stacking") << QByteArray("z-index: 2147483647") << QByteArray();
    QTest::newRow("transform") << QByteArray("transform: translate(-50%, -50%) scale(50)") << QByteArray();
    QTest::newRow("negative margin") << QByteArray("margin-top: -2000px") << QByteArray();
    QTest::newRow("negative margin in a shorthand") << QByteArray("margin: 0 -1em") << QByteArray();
    QTest::newRow("negative indent") << QByteArray("text-indent: -9999px") << QByteArray();
    QTest::newRow("wider than the view") << QByteArray("width: 5000px") << QByteArray();
    QTest::newRow("view units") << QByteArray("min-height: 100vh") << QByteArray();
    QTest::newRow("computed size") << QByteArray("width: calc(100vw + 1px)") << QByteArray();
    QTest::newRow("huge letters") << QByteArray("font-size: 60em") << QByteArray();
    QTest::newRow("huge lines") << QByteArray("line-height: 900px") << QByteArray();
    QTest::newRow("shadow over the page") << QByteArray("box-shadow: 0 0 0 9999px black") << QByteArray();
    QTest::newRow("outline over the page") << QByteArray("outline: 9999px solid black") << QByteArray();
    QTest::newRow("thick border") << QByteArray("border: 3000px solid black") << QByteArray();
    QTest::newRow("float") << QByteArray("float: left") << QByteArray();
    QTest::newRow("inset and clip") << QByteArray("inset: 0; clip-path: inset(0)") << QByteArray();
    QTest::newRow("hidden") << QByteArray("display: none; visibility: hidden; opacity: 0") << QByteArray();
    // Property names are lowercased, values keep their case, !important is removed, and kept
    // declarations are joined with "; ".
    QTest::newRow("text styles stay") << QByteArray("Color: RED !important; font-weight: bold; font-style: italic")
                                      << QByteArray("color: RED; font-weight: bold; font-style: italic");
    // Non-negative margins, small padding and a 1px border pass unchanged, which separates this
    // row from the negative-margin and 3000px-border rows above.
    QTest::newRow("small spacing and borders stay")
        << QByteArray("margin: 0 auto; padding: 0.5em 1em; border: 1px solid #ccc; text-align: center")
        << QByteArray("margin: 0 auto; padding: 0.5em 1em; border: 1px solid #ccc; text-align: center");
}

// Through the reader of a StarDict entry in HTML, as a dictionary brings it.
void TestDictionaries::keepsOnlyStylesInTheFlow() {
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, kept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The whole 'h' field is one div with the style in a double-quoted attribute.
    const QByteArray data = "<div style=\"" + style + "\">t</div>";
    QByteArray idx = QByteArray("w") + '\0';
    char buf[8];
    qToBigEndian<quint32>(0, buf);
    qToBigEndian<quint32>(quint32(data.size()), buf + 4);
    idx.append(buf, 8);
    // sametypesequence=h declares the single field as HTML, so the data needs no type byte in
    // front of it.
    writeFile(dir.filePath(QStringLiteral("t.ifo")), "StarDict's dict ifo file\nsametypesequence=h\n");
    writeFile(dir.filePath(QStringLiteral("t.idx")), idx);
    writeFile(dir.filePath(QStringLiteral("t.dict")), data);
    const QList<DictEntry> entries = readStarDict(dir.path(), PaliVietnamese);
    QCOMPARE(entries.size(), 1);
    // When nothing is kept, the style attribute disappears entirely rather than staying with an
    // empty value.
    QCOMPARE(entries[0].content.toUtf8(),
             kept.isEmpty() ? QByteArray("<div>t</div>") : "<div style=\"" + kept + "\">t</div>");
}

// Each row gives a headword, the plain text of an 'm' field, and the markup expected from it.
void TestDictionaries::plainTextToMarkup_data() {
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("markup");
    // A leading '@' line holding only the headword is dropped.
    QTest::newRow("headword line dropped") << "bán"
                                           << "@bán\n- to sell"
                                           << "-to sell";
    // When the '@' line holds the headword and more, only the rest stays, here "@/kæt/".
    QTest::newRow("pronunciation kept") << "cat"
                                        << "@cat /kæt/\n- mèo" << lines({"@/kæt/", "-mèo"});
    QTest::newRow("spaces around plus") << "x"
                                        << "= ví dụ +example "
                                        << "=ví dụ+example";
    // The text is HTML-escaped, so '<' and '&' in a meaning cannot open tags or entities in the
    // markup.
    QTest::newRow("html escaped") << "x"
                                  << "- a < b & c"
                                  << "-a &lt; b &amp; c";
    // A line with no markup prefix becomes a '-' meaning, and its '+' is written as &#43; so it is
    // not read as the example separator.
    QTest::newRow("leading plain line") << "x"
                                        << "1+1 is two"
                                        << "-1&#43;1 is two";
    // CR characters are removed and empty lines, including the trailing one, are dropped.
    QTest::newRow("blank lines and CR") << "x"
                                        << "- one\r\n\r\n- two\r\n"
                                        << lines({"-one", "-two"});
    QTest::newRow("idiom kept") << "x"
                                << "! thành ngữ\n- nghĩa" << lines({"!thành ngữ", "-nghĩa"});
}

void TestDictionaries::plainTextToMarkup() {
    QFETCH(QString, headword);
    QFETCH(QString, text);
    QFETCH(QString, markup);
    // The field list holds one (type byte, bytes) pair of type 'm'.
    QCOMPARE(starDictToMarkup(headword, {{'m', text.toUtf8()}}), markup);
}

// Each row gives one meaning line and the headwords a reversed dictionary takes from it, in order.
void TestDictionaries::meaningHeadwords_data() {
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QStringList>("words");
    // The line is split on ';' and ','. A leading "to " is removed, and the double space before
    // "sales" leaves no trace.
    QTest::newRow("split and to") << "to sell goods; selling,  sales" << QStringList{"sell goods", "selling", "sales"};
    // Parenthesised and bracketed notes are removed before splitting.
    QTest::newRow("notes dropped") << "(gram) letter a; vowel [rare]" << QStringList{"letter a", "vowel"};
    // An initial capital followed by lowercase is lowered, while "UN" in the next row shows that
    // an all-capital word is kept.
    QTest::newRow("capital lowered") << "Half-civilized" << QStringList{"half-civilized"};
    QTest::newRow("acronym kept") << "UN member" << QStringList{"UN member"};
    // The eight-word part is dropped as a phrase, while the one-word part after the ';' stays.
    QTest::newRow("long phrase dropped") << "one who is always going about begging; beggar" << QStringList{"beggar"};
    // Trailing '!' and the curly quotes are trimmed from the parts.
    QTest::newRow("punctuation trimmed") << "leave!; “quote”" << QStringList{"leave", "quote"};
    QTest::newRow("duplicates once") << "go; go" << QStringList{"go"};
    // A meaning that is only a note yields an empty list.
    QTest::newRow("nothing") << "(only a note)" << QStringList{};
}

void TestDictionaries::meaningHeadwords() {
    QFETCH(QString, meaning);
    QFETCH(QStringList, words);
    QCOMPARE(Import::meaningHeadwords(meaning), words);
}

// Two PaliEnglish entries are reversed into EnglishPali. Each headword taken from a '-' line gets
// a '-' line of "source word+whole meaning".
void TestDictionaries::reversesMeanings() {
    QList<DictEntry> source;
    source.append({PaliEnglish,
                   QStringLiteral("dhamma"),
                   lines({"*masculine noun", "-teaching; nature", "=construction+√dhar+ma"}),
                   {}});
    source.append({PaliEnglish, QStringLiteral("desanā"), lines({"*feminine noun", "-teaching&#43;preaching"}), {}});
    const QList<DictEntry> reversed = reverseEntries(source, EnglishPali);
    QHash<QString, QString> byWord;
    for (const DictEntry &e : reversed) {
        QCOMPARE(e.dictType, int(EnglishPali));
        byWord.insert(e.wordName, e.content);
    }
    // Both headwords split from "teaching; nature" receive the same line, which keeps the unsplit
    // meaning after the '+'.
    QCOMPARE(byWord.value(QStringLiteral("teaching")), lines({"-dhamma+teaching; nature"}));
    QCOMPARE(byWord.value(QStringLiteral("nature")), lines({"-dhamma+teaching; nature"}));
    // The escaped "+" of a meaning stays part of the meaning (and of no headword split).
    QCOMPARE(byWord.value(QStringLiteral("teaching preaching")), lines({"-desanā+teaching preaching"}));
    // The '=' example line of "dhamma" yields no headword; the existing comment notes why.
    QVERIFY(!byWord.contains(QStringLiteral("construction"))); // "=" lines are not meanings
}

// mergeEntries trims headwords and joins entries that share dict type and headword. It drops
// over-long and empty entries and counts each case in the report.
void TestDictionaries::mergesDuplicatesAndSkipsLongHeadwords() {
    // One character past kMaxHeadwordLength is rejected while exactly that length is kept, so the
    // limit is inclusive.
    const QString longWord(kMaxHeadwordLength + 1, QLatin1Char('a'));
    const QString maxWord(kMaxHeadwordLength, QLatin1Char('b'));
    // " nhà " and "nhà" of type 2 meet after trimming, "nhà" of type 4 stays apart because the
    // type is part of the key, and "trống" has empty content.
    QList<DictEntry> in = {{2, QStringLiteral(" nhà "), QStringLiteral("-house"), {}},
                           {2, QStringLiteral("nhà"), QStringLiteral("-home"), {}},
                           {4, QStringLiteral("nhà"), QStringLiteral("-maison"), {}},
                           {2, longWord, QStringLiteral("-x"), {}},
                           {2, maxWord, QStringLiteral("-y"), {}},
                           {2, QStringLiteral("trống"), QString(), {}}};
    DictReport report;
    const QList<DictEntry> out = mergeEntries(in, &report);
    // Six entries in: two merge into one, one is too long and one is empty, which leaves 3.
    QCOMPARE(out.size(), 3);
    QCOMPARE(out[0].wordName, QStringLiteral("nhà"));
    // A merged entry gains an h1 of class "ruled" with the headword, followed by the contents in
    // input order.
    QCOMPARE(out[0].content, lines({"<h1 class=\"ruled\">nhà</h1>", "-house", "-home"}));
    // The expected order, nhà(2), nhà(4), then maxWord, matches first appearance in the input, not
    // type or headword order.
    QCOMPARE(out[1].dictType, 4);
    QCOMPARE(out[2].wordName, maxWord);
    QCOMPARE(report.merged, 1);
    QCOMPARE(report.tooLong, 1);
    QCOMPARE(report.empty, 1);
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDictionaries)
#include "tst_dictionaries.moc"
