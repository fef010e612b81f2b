// The sutta search without its window: the phrase, the fold rules (A-Z only; and the search without
// diacritics), what a hit holds, and the text cache against the plain scan on the sample texts.
#include "SampleData.h"
#include "scripture/SuttaSearch.h"
#include "scripture/TextFold.h"

#include <QtTest>

using namespace Scripture;

namespace {

// Builds a row whose ids are derived from idNic. For example, idNic 3 gives idNit 1003, numberNic
// 30 and the name "Kinh 3", which the hits test checks.
SearchRow row(int idNic, const QByteArray &html, int idNik = 1) {
    SearchRow r;
    r.idNik = idNik;
    r.idNit = 1000 + idNic;
    r.idNic = idNic;
    r.numberNic = idNic * 10;
    r.nameVie = QStringLiteral("Kinh %1").arg(idNic);
    r.content = html;
    return r;
}

// Reduces hits to their idNic values, in order, so tests can compare which rows were found and in
// what sequence.
QList<int> idNics(const QList<SearchHit> &hits) {
    QList<int> ids;
    for (const SearchHit &h : hits)
        ids << h.idNic;
    return ids;
}

// The rows of the sample in one language, as the search reads them.
QList<SearchRow> sampleRows(int lang) {
    QList<SearchRow> rows;
    for (const Data::SuttaRow &s : Data::sampleScripture().suttas) {
        // lang 0 reads the Pali content, 1 the Vietnamese and 2 the English. The other fields are
        // copied from the sample, so hits can be compared in full.
        SearchRow r = row(s.idNic, lang == 0 ? s.contentPal : lang == 1 ? s.contentVie : s.contentEng, s.idNik);
        r.idNit = s.idNit;
        r.numberNic = s.numberNic;
        r.nameVie = s.nameVie;
        rows << r;
    }
    return rows;
}

} // namespace

// Tests the search functions without a window. scanRows reads the rows directly, while
// SearchTextCache is built once with build and then queried with find, and the two must agree.
class TestSuttaSearch : public QObject {
    Q_OBJECT
private slots:
    void phrase_data();
    void phrase();
    void asciiFold_data();
    void asciiFold();
    void withoutDiacritics_data();
    void withoutDiacritics();
    void foldKeepsUtf8AndUtf16Apart();
    void writtenForms();
    void hits();
    void badRows();
    void cacheMatchesPlainScan_data();
    void cacheMatchesPlainScan();
    void cacheCountsProgress();
};

// searchPhrase trims blanks and control characters at both ends only.
void TestSuttaSearch::phrase_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("blanks at both ends") << "  Thế Tôn  "
                                         << "Thế Tôn";
    QTest::newRow("control characters at both ends") << "\t\x01word\r\n\x1f"
                                                     << "word";
    QTest::newRow("inner blanks stay") << "a  b"
                                       << "a  b";
    QTest::newRow("inner control characters stay") << "a\tb"
                                                   << "a\tb";
    QTest::newRow("only blanks") << " \t "
                                 << "";
    // U+00A0 is not trimmed: the no-break space counts as text.
    QTest::newRow("no-break space is no blank") << QString::fromUtf8("\u00a0x") << QString::fromUtf8("\u00a0x");
}

void TestSuttaSearch::phrase() {
    QFETCH(QString, edit);
    QFETCH(QString, phrase);
    QCOMPARE(searchPhrase(edit), phrase);
}

// Default matching folds only A-Z. It works on the text after tags are stripped and entities are
// decoded, and it takes the phrase literally.
void TestSuttaSearch::asciiFold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("found");
    QTest::newRow("A-Z either way") << "The DHAMMA taught"
                                    << "dhamma TAUGHT" << true;
    // Letters with marks are not case-folded, so Đ and đ differ.
    QTest::newRow("capital with mark is not folded") << "Đức Thế Tôn"
                                                     << "đức thế tôn" << false;
    QTest::newRow("same capitals with marks") << "Đức Thế Tôn"
                                              << "Đức Thế Tôn" << true;
    // In this mode, d with stroke is a letter of its own, not d with a mark.
    QTest::newRow("d with stroke is no d") << "đức"
                                           << "duc" << false;
    QTest::newRow("no diacritics typed") << "bhagavā"
                                         << "bhagava" << false;
    QTest::newRow("Ä and ä differ") << "Äpfel"
                                    << "äpfel" << false;
    // Tags are removed before matching, so a word split by markup is still found.
    QTest::newRow("split by a tag") << "<b>dham</b>ma"
                                    << "dhamma" << true;
    // Entities are decoded, so the phrase is matched against "&" rather than "&amp;".
    QTest::newRow("entity decoded first") << "a &amp; b"
                                          << "a & b" << true;
    // Phrase characters have no special meaning; "(a.b)*" is looked for exactly as written.
    QTest::newRow("regular expression characters are letters") << "see (a.b)* here"
                                                               << "(a.b)*" << true;
    QTest::newRow("dot is no wildcard") << "axb"
                                        << "a.b" << false;
    QTest::newRow("SQL characters") << "it's 100% o'clock"
                                    << "'s 100%" << true;
    // Line breaks are dropped from the text, so the words on either side run together.
    QTest::newRow("line break joins words") << "word\r\nnext"
                                            << "wordnext" << true;
    QTest::newRow("longer than the text") << "short"
                                          << "short but longer" << false;
}

void TestSuttaSearch::asciiFold() {
    QFETCH(QString, text);
    QFETCH(QString, phrase);
    QFETCH(bool, found);
    // Each case runs through both the plain scan and the cache, and both must give the same number
    // of hits.
    const QList<SearchRow> rows{row(1, text.toUtf8())};
    QCOMPARE(scanRows(rows, phrase).size(), found ? 1 : 0);
    SearchTextCache cache;
    cache.build(rows);
    QCOMPARE(cache.find(phrase).size(), found ? 1 : 0);
}

// In this mode, marks are dropped from the text and the phrase alike. The matched column holds the
// text as written, and is empty when nothing is found.
void TestSuttaSearch::withoutDiacritics_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("matched"); // empty: not found
    // ṭ and ā fold to t and a.
    QTest::newRow("Pali") << "the satipaṭṭhāna sutta"
                          << "satipatthana"
                          << "satipaṭṭhāna";
    // In this mode đ and Đ fold to d, unlike in the default mode, and letter case folds too.
    QTest::newRow("Vietnamese with d with stroke") << "Khi ấy Đức Thế Tôn nói"
                                                   << "duc the ton"
                                                   << "Đức Thế Tôn";
    // The phrase is folded as well, so a phrase with marks finds text without them.
    QTest::newRow("phrase with marks too") << "DUC THE TON"
                                           << "Đức Thế Tôn"
                                           << "DUC THE TON";
    // U+00D0 folds to d, the same as Đ.
    QTest::newRow("eth written for D with stroke")
        << QString::fromUtf8("\u00d0ức") << "duc" << QString::fromUtf8("\u00d0ức");
    // Both forms of the niggahita fold to m.
    QTest::newRow("both niggahita") << "evaṃ evaṁ"
                                    << "evam evam"
                                    << "evaṃ evaṁ";
    // When text carries a separate combining mark, the matched span extends over the mark after
    // the last letter.
    QTest::newRow("decomposed text keeps its marks")
        << QString::fromUtf8("bhagava\u0304 ca") << "bhagava" << QString::fromUtf8("bhagava\u0304");
    QTest::newRow("horn and breve") << "người ăn"
                                    << "nguoi an"
                                    << "người ăn";
    // Letters that are not a base letter plus a mark, such as ø and æ, stay as they are, so "o
    // and" is not found.
    QTest::newRow("other letters stay") << "ø and æ"
                                        << "o and"
                                        << "";
    // A phrase made only of a mark folds to nothing and finds no row.
    QTest::newRow("a phrase of marks alone") << "bhagavā" << QString::fromUtf8("\u0304") << "";
}

void TestSuttaSearch::withoutDiacritics() {
    QFETCH(QString, text);
    QFETCH(QString, phrase);
    QFETCH(QString, matched);
    // Text on both sides puts the match in mid-paragraph, and the sample runs on to the closing "
    // y".
    const QString html = "<p>x " + text + " y</p>";
    const QList<SearchRow> rows{row(7, html.toUtf8())};
    SearchTextCache cache;
    cache.build(rows);
    // The scan and the cache are checked against the same expectations.
    for (const QList<SearchHit> &hits :
         {scanRows(rows, phrase, MatchMode::IgnoreDiacritics), cache.find(phrase, MatchMode::IgnoreDiacritics)}) {
        QCOMPARE(hits.size(), matched.isEmpty() ? 0 : 1);
        if (matched.isEmpty())
            continue;
        QCOMPARE(hits[0].matchedText, matched);
        QVERIFY(hits[0].sampleText.startsWith(matched)); // the sample shows the text as written
        QVERIFY(hits[0].sampleText.endsWith(" y"));
    }
}

void TestSuttaSearch::writtenForms() {
    // Each spelling once (letter case aside), in the order of the text, also after marks written apart and a
    // tag inside a word; other rows do not count.
    const QList<SearchRow> rows{
        row(1, "<p>satipatthana</p>"),
        row(2, "<p>Mahā<b>sati</b>paṭṭhāna; cattāro satipaṭṭhānā, SATIPAṬṬHĀNA, satipaṭṭhānā, "
               "satipat\u0323t\u0323ha\u0304na\u0304.</p>"),
    };
    SearchTextCache cache;
    cache.build(rows);
    // writtenForms lists each spelling of the phrase found in the row at that position. The
    // all-capitals form repeats the first spelling and is dropped, while the decomposed form
    // counts as a spelling of its own.
    QCOMPARE(cache.writtenForms(1, QStringLiteral("satipatthana")),
             QStringList({QString::fromUtf8("satipaṭṭhāna"), QString::fromUtf8("satipaṭṭhānā"),
                          QString::fromUtf8("satipat\u0323t\u0323ha\u0304na\u0304")}));
    // The third argument caps how many forms are returned.
    QCOMPARE(cache.writtenForms(1, QStringLiteral("satipatthana"), 1).size(), 1);
    QCOMPARE(cache.writtenForms(0, QStringLiteral("satipatthana")), QStringList{"satipatthana"});
    QVERIFY(cache.writtenForms(0, QStringLiteral("vedana")).isEmpty());
    // A position beyond the built rows gives an empty list.
    QVERIFY(cache.writtenForms(2, QStringLiteral("sati")).isEmpty());
    // An empty phrase gives no forms.
    QVERIFY(cache.writtenForms(1, QString()).isEmpty());
}

void TestSuttaSearch::foldKeepsUtf8AndUtf16Apart() {
    // Every character of the first plane folds the same way in both forms, and a span found in one maps back
    // to the same characters.
    QString all;
    // Every printable character from 0x20 up to 0x2FFF, skipping surrogates, goes into one string.
    for (char32_t c = 0x20; c < 0x3000; ++c)
        if (!QChar::isSurrogate(c) && QChar(c).isPrint())
            all += QChar(char16_t(c));
    // A character beyond the first plane adds a surrogate pair in UTF-16 and a four-byte sequence
    // in UTF-8.
    all += QString::fromUcs4(U"\U0001F600 x");
    const QByteArray plain = all.toUtf8();
    std::string folded;
    foldDiacriticsUtf8(std::string_view(plain.constData(), std::size_t(plain.size())), folded);
    // Folding the UTF-8 bytes directly must give the same bytes as folding the UTF-16 string and
    // then encoding the result.
    QCOMPARE(QByteArray::fromStdString(folded), foldDiacritics(all).toUtf8());

    const QString text = QString::fromUtf8("Ở đây, Tôn giả Ānanda");
    const QByteArray bytes = text.toUtf8();
    const QString needle = foldDiacritics(QStringLiteral("ananda"));
    // The offset counts bytes of the folded text, which match neither original's offsets. In the
    // original, for example, Ở takes three UTF-8 bytes but one UTF-16 unit.
    const qsizetype at = foldDiacritics(text).toUtf8().indexOf(needle.toUtf8());
    // The UTF-16 variant maps a folded byte offset and byte length back to a span of the original
    // QString.
    const TextSpan inUtf16 = spanOfDiacriticMatch(text, at, needle.toUtf8().size());
    // The UTF-8 variant gives a byte span of the original. Here needle.size() equals its byte
    // length, because the folded needle "ananda" is plain ASCII.
    const TextSpan inUtf8 =
        spanOfDiacriticMatchUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())), at, needle.size());
    // "Ānanda" spans 6 UTF-16 units but 7 UTF-8 bytes, since Ā takes two bytes. The two spans
    // therefore differ in length while covering the same characters.
    QCOMPARE(text.mid(inUtf16.start, inUtf16.length), QString::fromUtf8("Ānanda"));
    QCOMPARE(QString::fromUtf8(bytes.mid(inUtf8.start, inUtf8.length)), QString::fromUtf8("Ānanda"));
    // An offset past the end of the folded text gives start -1.
    QCOMPARE(spanOfDiacriticMatch(text, 1000, 3).start, -1);
}

void TestSuttaSearch::hits() {
    QString longText;
    // Forty words, "word00" to "word39", each with a trailing blank, make 280 characters, longer
    // than one sample.
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("word%1 ").arg(i, 2, 10, QLatin1Char('0'));
    const QList<SearchRow> rows{
        row(3, ("<p>" + longText + "</p>").toUtf8()),
        row(5, "<p>nothing there</p>"),
        row(9, "<p>Tail: the hit is near the <i>END</i></p>", 4),
    };
    SearchTextCache cache;
    // The second argument is the number of threads used for building.
    cache.build(rows, 2);
    for (const QList<SearchHit> &found : {scanRows(rows, "word12"), cache.find("word12")}) {
        QCOMPARE(idNics(found), QList<int>{3});
        const SearchHit &h = found[0];
        // Every field of the hit comes from the row built for idNic 3.
        QCOMPARE(h.idNik, 1);
        QCOMPARE(h.idNit, 1003);
        QCOMPARE(h.numberNic, 30);
        QCOMPARE(h.nameVie, QStringLiteral("Kinh 3"));
        QCOMPARE(h.sampleText.size(), kSampleLength); // 127 characters from the hit on, nothing before it
        QVERIFY(h.sampleText.startsWith("word12 word13"));
        QCOMPARE(h.matchedText, QStringLiteral("word12"));
    }
    // Only the first occurrence counts; a hit near the end gives the rest of the text.
    for (const QList<SearchHit> &found : {scanRows(rows, "the"), cache.find("the")}) {
        QCOMPARE(idNics(found), (QList<int>{5, 9}));
        QCOMPARE(found[0].sampleText, QStringLiteral("there"));
        QCOMPARE(found[1].sampleText, QStringLiteral("the hit is near theEND")); // the blank before a tag goes
    }
    // The scan is given lower case and the cache upper case, and A-Z folding lets both find "END".
    for (const QList<SearchHit> &found : {scanRows(rows, "end"), cache.find("END")})
        QCOMPARE(found.at(0).sampleText, QStringLiteral("END"));
    // Rows keep the order given; a one-letter phrase finds nearly every row.
    QCOMPARE(idNics(cache.find("H")), (QList<int>{5, 9}));
    QVERIFY(cache.find(QString()).isEmpty());
    QVERIFY(scanRows(rows, QString()).isEmpty());
    // rowOfIdNic gives the position in the built list, or -1 for an idNic that is not there.
    QCOMPARE(cache.rowOfIdNic(9), 2);
    QCOMPARE(cache.rowOfIdNic(4), -1);
}

void TestSuttaSearch::badRows() {
    // Contains invalid UTF-8 bytes and a truncated sequence in the middle of a paragraph.
    const QByteArray broken("<p>ab\xff\xfe cd \xc3</p>");
    const QList<SearchRow> rows{
        row(1, QByteArray()),                 // SQL null
        row(2, QByteArray("")),               // stored empty
        row(3, broken),                       // not UTF-8
        row(4, "<p>half a tag <b class=\"x"), // never closed
        row(5, QByteArray("x\0y cd", 6)),     // a NUL inside
        row(6, "<p>cd</p>"),
    };
    SearchTextCache cache;
    cache.build(rows);
    // A null or empty row gives no hit. Invalid bytes and a NUL do not stop the text after them
    // from being searched.
    QCOMPARE(idNics(cache.find("cd")), (QList<int>{3, 5, 6}));
    QCOMPARE(idNics(scanRows(rows, "cd")), (QList<int>{3, 5, 6}));
    // Bad bytes read as U+FFFD, which a phrase may even look for; a lone surrogate matches nothing.
    QCOMPARE(idNics(cache.find(QString(QChar(0xFFFD)))), QList<int>{3});
    QVERIFY(cache.find(QString(QChar(0xD800))).isEmpty());
    QVERIFY(scanRows(rows, QString(QChar(0xD800))).isEmpty());
    // With an unclosed tag, the text before it still counts and everything from the tag on is
    // dropped, so "class" is not found.
    QCOMPARE(cache.find("half").size(), 1);
    QVERIFY(cache.find("class").isEmpty());
    // plainText takes the position in the list, here the fourth row, and the blank before the tag
    // is removed.
    QCOMPARE(cache.plainText(3), QByteArray("half a tag"));
}

void TestSuttaSearch::cacheMatchesPlainScan_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("noDiacritics");
    for (int lang : {0, 1, 2}) {
        const QString l = QString::number(lang);
        // Every phrase, including one of blanks only and one found nowhere, runs against the
        // sample in all three languages, once in each mode.
        for (const char *p : {"a", "the", "Dham", "bhagavā", "Thế Tôn", "đức", "(Mẫu số 1", "zzz", "e.", "  "}) {
            QTest::addRow("lang %d %s", lang, p) << lang << QString::fromUtf8(p) << false;
            QTest::addRow("lang %d %s without diacritics", lang, p) << lang << QString::fromUtf8(p) << true;
        }
        Q_UNUSED(l);
    }
}

void TestSuttaSearch::cacheMatchesPlainScan() {
    QFETCH(int, lang);
    QFETCH(QString, phrase);
    QFETCH(bool, noDiacritics);
    // Kept across data rows, so each language's sample rows are read only once.
    static QHash<int, QList<SearchRow>> rowsOf;
    if (!rowsOf.contains(lang))
        rowsOf.insert(lang, sampleRows(lang));
    const QList<SearchRow> &rows = rowsOf[lang];
    const MatchMode mode = noDiacritics ? MatchMode::IgnoreDiacritics : MatchMode::AsciiCase;
    const QList<SearchHit> plain = scanRows(rows, phrase, mode);
    // One, two and three threads must all give the plain scan's hits, in the same order and with
    // the same fields.
    for (int threads : {1, 2, 3}) {
        SearchTextCache cache;
        cache.build(rows, threads);
        QCOMPARE(cache.rowCount(), rows.size());
        const QList<SearchHit> cached = cache.find(phrase, mode, threads);
        QCOMPARE(idNics(cached), idNics(plain));
        for (qsizetype i = 0; i < plain.size(); ++i) {
            QCOMPARE(cached[i].sampleText, plain[i].sampleText);
            QCOMPARE(cached[i].matchedText, plain[i].matchedText);
            QCOMPARE(cached[i].nameVie, plain[i].nameVie);
            QCOMPARE(cached[i].idNit, plain[i].idNit);
        }
    }
}

void TestSuttaSearch::cacheCountsProgress() {
    const QList<SearchRow> rows = sampleRows(2);
    SearchTextCache cache;
    // build and find each advance their counter once per row.
    std::atomic<int> built{0}, searched{0}, none{0};
    cache.build(rows, 2, &built);
    QCOMPARE(built.load(), int(rows.size()));
    cache.find("the", MatchMode::AsciiCase, 2, &searched);
    QCOMPARE(searched.load(), int(rows.size()));
    cache.find(QString(), MatchMode::AsciiCase, 2, &none); // nothing to look for is done at once
    QCOMPARE(none.load(), int(rows.size()));
}

// Runs without an application object.
QTEST_APPLESS_MAIN(TestSuttaSearch)
#include "tst_suttasearch.moc"
