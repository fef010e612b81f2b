// The dictionary window's window-free rules: the search parameters made from the box, the check spellings, the
// pair captions, remembered texts, the typing delay tick by tick, and the search box's keys.
#include "dictionary/DictionaryQueries.h"
#include "dictionary/WordListLogic.h"

#include <QtTest>

using namespace Dictionary;

// Runs under QTEST_APPLESS_MAIN, so no application object exists and every case calls plain
// functions or value types directly. Each `_data` slot fills a table that QtTest feeds row by row
// to the slot of the same name without the suffix.
class TestDictionaryLogic : public QObject {
    Q_OBJECT

private slots:
    void searchParameters_data();
    void searchParameters();
    void checkSpellings_data();
    void checkSpellings();
    void inflectionKeysFoldTheNiggahita();
    void captions();
    void rememberedTexts();
    void typingDelayReadsOnceAfterTheLastKey();
    void typingDelayHeldKey();
    void searchKeys_data();
    void searchKeys();
    void statementTexts();
};

// The box is searched three ways. `trimmed` has blanks cut from both ends. `searchText` is that
// trimmed text with only A to Z lowered. `mixer` is the untrimmed box with its first character
// upper-cased. For example, "buddha \t" gives "buddha", "buddha" and "Buddha \t".
void TestDictionaryLogic::searchParameters_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QString>("mixer");
    QTest::newRow("buddha") << "buddha"
                            << "buddha"
                            << "buddha"
                            << "Buddha";
    QTest::newRow("Buddha") << "Buddha"
                            << "Buddha"
                            << "buddha"
                            << "Buddha";
    QTest::newRow("BUDDHA") << "BUDDHA"
                            << "BUDDHA"
                            << "buddha"
                            << "BUDDHA";
    // The mixer starts from the untrimmed box, so its first character here is the blank, and
    // upper-casing a blank changes nothing.
    QTest::newRow("leading blank stays in the mixer") << " buddha"
                                                      << "buddha"
                                                      << "buddha"
                                                      << " buddha";
    QTest::newRow("trailing blank and tab trimmed only from the first") << "buddha \t"
                                                                        << "buddha"
                                                                        << "buddha"
                                                                        << "Buddha \t";
    // Only ASCII letters are lowered for the search text, so Đ and Ā keep their case. The mixer's
    // upper-casing reaches non-ASCII letters, as the next row shows.
    QTest::newRow("capital D with stroke is not lowered")
        << QStringLiteral("Đà") << QStringLiteral("Đà") << QStringLiteral("Đà") << QStringLiteral("Đà");
    QTest::newRow("small d with stroke upper-cased in the mixer")
        << QStringLiteral("đà") << QStringLiteral("đà") << QStringLiteral("đà") << QStringLiteral("Đà");
    QTest::newRow("Pali capital long a") << QStringLiteral("Ānanda") << QStringLiteral("Ānanda")
                                         << QStringLiteral("Ānanda") << QStringLiteral("Ānanda");
    QTest::newRow("percent and underscore as typed") << "100% A_b"
                                                     << "100% A_b"
                                                     << "100% a_b"
                                                     << "100% A_b";
    // An all-blank box empties all three fields, the mixer included, even though the box itself
    // was not empty.
    QTest::newRow("blanks only: no search") << "   "
                                            << ""
                                            << ""
                                            << "";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
}

// One row per call: the three fields of a single SearchParams are checked together, so a row fails
// if any one of them differs.
void TestDictionaryLogic::searchParameters() {
    QFETCH(QString, box);
    QFETCH(QString, trimmed);
    QFETCH(QString, searchText);
    QFETCH(QString, mixer);
    const SearchParams p = searchParams(box);
    QCOMPARE(p.trimmed, trimmed);
    QCOMPARE(p.searchText, searchText);
    QCOMPARE(p.mixer, mixer);
}

// Pair 1 lowers only A to Z, so in "ĐoBuddha" the Đ stays and only the B is lowered. Pairs 2, 5
// and 8 upper-case every letter, accented ones included.
void TestDictionaryLogic::checkSpellings_data() {
    QTest::addColumn<int>("pair");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("spelled");
    QTest::newRow("1 lowers A-Z only") << 1 << QStringLiteral("ĐoBuddha") << QStringLiteral("Đobuddha");
    QTest::newRow("2 upper case, Vietnamese letters too") << 2 << QStringLiteral("đà lạt") << QStringLiteral("ĐÀ LẠT");
    QTest::newRow("5 upper case, Pali letters too") << 5 << QStringLiteral("ñāṇa") << QStringLiteral("ÑĀṆA");
    QTest::newRow("8 upper case") << 8 << QStringLiteral("dhammaṁ") << QStringLiteral("DHAMMAṀ");
}

void TestDictionaryLogic::checkSpellings() {
    QFETCH(int, pair);
    QFETCH(QString, word);
    QFETCH(QString, spelled);
    QCOMPARE(checkSpelling(pair, word), spelled);
}

// The key is trimmed and lowered, and m with a dot below becomes m with a dot above. For example,
// " DHAMMAṂ " becomes "dhammaṁ".
void TestDictionaryLogic::inflectionKeysFoldTheNiggahita() {
    QCOMPARE(inflectionKey(QStringLiteral("dhammaṃ")), QStringLiteral("dhammaṁ"));
    QCOMPARE(inflectionKey(QStringLiteral(" DHAMMAṂ ")), QStringLiteral("dhammaṁ"));
    // Decomposed input (m with a dot below as two code points) folds the same way.
    QCOMPARE(inflectionKey(QStringLiteral("dhamma") + QStringLiteral("m\u0323")), QStringLiteral("dhammaṁ"));
}

// The second argument picks the caption's language: 0 gives Vietnamese names and 1 gives English
// ones. Codes with no pair, such as 0 and 99, give a null string. With the multi view on, the
// caption is "+ " and the other dictionary's language. With it off, it is the toggle's own label
// for any code.
void TestDictionaryLogic::captions() {
    QCOMPARE(pairCaption(5, 0), QStringLiteral("Pāli-Việt"));
    QCOMPARE(pairCaption(5, 1), QStringLiteral("Pāli-Vietnamese"));
    QCOMPARE(pairCaption(3, 1), QStringLiteral("French-Vietnamese"));
    QCOMPARE(pairCaption(0, 0), QString());
    QCOMPARE(pairCaption(99, 1), QString());
    QCOMPARE(multiDictionaryCaption(1, true, 1), QStringLiteral("+ Pāli"));
    QCOMPARE(multiDictionaryCaption(6, true, 0), QStringLiteral("+ Anh"));
    QCOMPARE(multiDictionaryCaption(8, true, 1), QStringLiteral("+ Vietnamese"));
    QCOMPARE(multiDictionaryCaption(3, true, 0), QString()); // unchanged
    QCOMPARE(multiDictionaryCaption(3, false, 0), QStringLiteral("Hiển thị nhiều từ điển"));
    QCOMPARE(multiDictionaryCaption(99, false, 1), QStringLiteral("Multi Dictionary"));
}

// Pairs 7 and 8 share pair 1's text. So the "lost" stored under 7 never comes back, and command 7
// returns "go". A text stored under 3 is not returned by any command checked here.
void TestDictionaryLogic::rememberedTexts() {
    RememberedTexts t;
    t.store(1, QStringLiteral("go"));
    t.store(2, QStringLiteral("đi"));
    t.store(5, QStringLiteral("gacch"));
    t.store(6, QStringLiteral("pháp"));
    t.store(7, QStringLiteral("lost"));
    t.store(3, QStringLiteral("lost"));
    QCOMPARE(t.forPairCommand(1), QStringLiteral("go"));
    QCOMPARE(t.forPairCommand(7), QStringLiteral("go"));
    QCOMPARE(t.forPairCommand(8), QStringLiteral("go"));
    QCOMPARE(t.forPairCommand(2), QStringLiteral("đi"));
    QCOMPARE(t.forPairCommand(5), QStringLiteral("gacch"));
    QCOMPARE(t.forPairCommand(6), QStringLiteral("pháp"));
}

// Each tick adds 20 to the counter, and tick() reports a read only on the tick where the counter
// reaches exactly 200. keyPressed() restarts the count, so ten quiet ticks, that is 200 ms, must
// follow the last key.
void TestDictionaryLogic::typingDelayReadsOnceAfterTheLastKey() {
    TypingDelay d;
    QVERIFY(!d.running());
    d.keyPressed();
    QVERIFY(d.running());
    // Nine ticks after the key: nothing yet; the tenth (200 ms) reads the list.
    for (int tick = 1; tick < 10; ++tick) {
        QVERIFY2(!d.tick(), qPrintable(QString::number(tick)));
        QCOMPARE(d.value(), tick * 20);
    }
    QVERIFY(d.tick());
    QCOMPARE(d.value(), 200);
    // Then never again while no key comes: the counter climbs past 400 and wraps to 220, above 200.
    int reads = 0;
    // A thousand extra ticks show the wrap keeps the counter between 220 and 400. Because it never
    // lands on 200 again, a second read cannot happen.
    for (int tick = 0; tick < 1000; ++tick) {
        reads += d.tick() ? 1 : 0;
        QVERIFY(d.value() >= 220 && d.value() <= 400);
    }
    QCOMPARE(reads, 0);
    // A key in the middle of the pause starts it again.
    d.keyPressed();
    for (int tick = 1; tick <= 5; ++tick)
        QVERIFY(!d.tick());
    // This second key comes five ticks in, at a counter of 100. The count starts over, so a full
    // ten ticks are needed again, not five.
    d.keyPressed();
    for (int tick = 1; tick < 10; ++tick)
        QVERIFY(!d.tick());
    QVERIFY(d.tick());
}

// Ticks are 20 ms apart and a key comes at every multiple of 60 ms. At most three ticks, a counter
// of 60, pass between keys, so nothing is read during the 2000 ms. The last key falls at 1980 ms.
// Nine of the following 40 ticks bring the counter to 200, giving exactly one read.
void TestDictionaryLogic::typingDelayHeldKey() {
    // A key held down repeats every 30 ms: the counter never reaches 200 until the repeats stop.
    TypingDelay d;
    int reads = 0;
    for (int ms = 0; ms < 2000; ms += 20) {
        if (ms % 60 == 0)
            d.keyPressed();
        reads += d.tick() ? 1 : 0;
    }
    QCOMPARE(reads, 0);
    for (int tick = 0; tick < 40; ++tick)
        reads += d.tick() ? 1 : 0;
    QCOMPARE(reads, 1);
}

// Keys that change the box's text are TextKey: letters, digits, punctuation, accented letters,
// Backspace, Space and Delete. Up, down and the page keys have their own kinds. Other keys,
// including Return and Left, are Ignored. The keypad flag does not change a digit's kind.
void TestDictionaryLogic::searchKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("kind");
    const int text = int(SearchKey::TextKey), ignored = int(SearchKey::Ignored);
    QTest::newRow("letter") << int(Qt::Key_B) << false << text;
    QTest::newRow("digit") << int(Qt::Key_7) << false << text;
    QTest::newRow("keypad digit") << int(Qt::Key_7) << true << text;
    QTest::newRow("punctuation") << int(Qt::Key_Comma) << false << text;
    QTest::newRow("accented letter") << int(Qt::Key_Agrave) << false << text;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << false << text;
    QTest::newRow("space") << int(Qt::Key_Space) << false << text;
    QTest::newRow("delete") << int(Qt::Key_Delete) << false << text;
    QTest::newRow("down") << int(Qt::Key_Down) << false << int(SearchKey::Down);
    QTest::newRow("up") << int(Qt::Key_Up) << false << int(SearchKey::Up);
    QTest::newRow("page down") << int(Qt::Key_PageDown) << false << int(SearchKey::PageDown);
    QTest::newRow("page up") << int(Qt::Key_PageUp) << false << int(SearchKey::PageUp);
    QTest::newRow("left") << int(Qt::Key_Left) << false << ignored;
    QTest::newRow("home") << int(Qt::Key_Home) << false << ignored;
    QTest::newRow("shift") << int(Qt::Key_Shift) << false << ignored;
    QTest::newRow("return") << int(Qt::Key_Return) << false << ignored;
    QTest::newRow("F5") << int(Qt::Key_F5) << false << ignored;
}

// Both sides are compared as int because the table stores the kind as int.
void TestDictionaryLogic::searchKeys() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, kind);
    QCOMPARE(int(classifySearchKey(key, keypad)), kind);
}

// The statement is compared as exact text, including the double blank after "or". Any reformatting
// of the SQL therefore fails here. The filtered form compares the word name with two named
// parameters, one per starting text.
void TestDictionaryLogic::statementTexts() {
    QCOMPARE(wordListSql(false), QStringLiteral("SELECT\n    e.WORD_NAME,\n    e.DICT_TYPE\nFROM\n"
                                                "    SP_GET_LIST_WORDS(:A_DICT) e"));
    QVERIFY(wordListSql(true).endsWith(QStringLiteral(
        "WHERE (e.WORD_NAME starting with :SEARCHTEXT) or  (e.WORD_NAME starting with :SEARCHTEXT_MIXER)")));
}

QTEST_APPLESS_MAIN(TestDictionaryLogic)
#include "tst_dictionarylogic.moc"
