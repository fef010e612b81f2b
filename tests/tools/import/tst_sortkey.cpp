// Dictionary order of headwords: Pali, Vietnamese and Latin sort keys.
#include "SortKey.h"

#include <QtTest>

using namespace Data;

// Declaring SortLanguage as a metatype lets it be used as a QTest data column.
Q_DECLARE_METATYPE(Data::SortLanguage)

class TestSortKey : public QObject {
    Q_OBJECT

private slots:
    void orders_data();
    void orders();
    void equalKeys_data();
    void equalKeys();
    void sortsAWordList();
    void keysFit250Bytes_data();
    void keysFit250Bytes();
    void pairLanguages();
};

// Each row gives a language and two words whose keys must compare strictly before < after as
// bytes.
void TestSortKey::orders_data() {
    QTest::addColumn<SortLanguage>("language");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const auto P = SortLanguage::Pali;
    const auto V = SortLanguage::Vietnamese;
    const auto L = SortLanguage::Latin;
    QTest::newRow("pali a before ā") << P << "ahaṃ"
                                     << "ākāsa";
    QTest::newRow("pali ā before i") << P << "āyu"
                                     << "iti";
    QTest::newRow("pali o before k") << P << "oka"
                                     << "kamma";
    // Compared letter by letter, "kh" would come before "ku" because h < u; Pali treats kh as one
    // letter after k, so the order flips.
    QTest::newRow("pali k before kh") << P << "kuṭi"
                                      << "khandha";
    // kh as a single letter falls between k and g, so "kho" comes before "gati".
    QTest::newRow("pali aspirate is one letter") << P << "kho"
                                                 << "gati";
    QTest::newRow("pali ṅ before c") << P << "aṅga"
                                     << "acala";
    QTest::newRow("pali ñ before ṭ") << P << "ñāṇa"
                                     << "ṭhāna";
    QTest::newRow("pali ḍh before ṇ") << P << "aḍḍha"
                                      << "aṇu";
    QTest::newRow("pali n before p") << P << "nibbāna"
                                     << "pañña";
    // In the Pali order s comes before h, unlike Latin.
    QTest::newRow("pali s before h") << P << "sati"
                                     << "hetu";
    QTest::newRow("pali h before ḷ") << P << "ah"
                                     << "aḷ";
    // ṃ sorts after ḷ, the last letter of the order.
    QTest::newRow("pali niggahita last") << P << "saḷ"
                                         << "saṃ";
    QTest::newRow("pali prefix first") << P << "dhamma"
                                       << "dhammapada";
    // A character outside the Pali alphabet sorts after all its letters.
    QTest::newRow("pali other characters after") << P << "buddhaṃ"
                                                 << "buddhaz";
    QTest::newRow("pali case-insensitive") << P << "Ānanda"
                                           << "bhikkhu";
    QTest::newRow("viet a ă â") << V << "an"
                                << "ăn";
    QTest::newRow("viet ă before â") << V << "ăn"
                                     << "ân";
    QTest::newRow("viet d before đ") << V << "dz"
                                     << "đa";
    QTest::newRow("viet o ô ơ") << V << "ôm"
                                << "ơn";
    QTest::newRow("viet u before ư") << V << "uy"
                                     << "ưa";
    // Base letters are compared first and tones only on a tie, so "mà" comes before "mb".
    QTest::newRow("viet base before tone") << V << "mà"
                                           << "mb";
    // This and the following rows fix the tone order: level, grave, hook, tilde, acute, dot below.
    QTest::newRow("viet level before grave") << V << "ma"
                                             << "mà";
    QTest::newRow("viet grave before hook") << V << "mà"
                                            << "mả";
    QTest::newRow("viet hook before tilde") << V << "mả"
                                            << "mã";
    QTest::newRow("viet tilde before acute") << V << "mã"
                                             << "má";
    QTest::newRow("viet acute before dot") << V << "má"
                                           << "mạ";
    // With the same base ô on ẩ and ấ, only the tones decide, and hook comes before acute.
    QTest::newRow("viet tone with vowel mark") << V << "ẩn"
                                               << "ấn";
    QTest::newRow("viet words before longer") << V << "bán"
                                              << "bán hàng";
    // A space sorts before any letter, so the shorter first word wins.
    QTest::newRow("viet blank before letter") << V << "ba ba"
                                              << "bab";
    QTest::newRow("viet capital đ") << V << "dz"
                                    << "Đa";
    QTest::newRow("latin case-folded") << L << "apple"
                                       << "Banana";
    // For Latin the accent is secondary: "cote" comes before "côte", but "côte" comes before
    // "cotf".
    QTest::newRow("latin accent secondary") << L << "cote"
                                            << "côte";
    QTest::newRow("latin accent after base") << L << "côte"
                                             << "cotf";
    // œ compares as "oe", so "oeil" comes before "œuf" because i < u.
    QTest::newRow("latin ligature") << L << "oeil"
                                    << "œuf";
    QTest::newRow("latin digits first") << L << "3d"
                                        << "a";
}

void TestSortKey::orders() {
    QFETCH(SortLanguage, language);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QByteArray a = sortKey(language, before);
    const QByteArray b = sortKey(language, after);
    QVERIFY2(a < b, qPrintable(QStringLiteral("%1 !< %2").arg(before, after)));
}

// Pairs whose keys must be byte-identical: variant letters, case, and decomposed against
// precomposed forms.
void TestSortKey::equalKeys_data() {
    QTest::addColumn<SortLanguage>("language");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("pali ṁ and ṃ") << SortLanguage::Pali << "saṁgha"
                                  << "saṃgha";
    QTest::newRow("pali case") << SortLanguage::Pali << "Dhamma"
                               << "dhamma";
    // A plus combining macron must match the precomposed ā, so input is normalised before keying.
    QTest::newRow("pali decomposed") << SortLanguage::Pali << QString::fromUtf8("a\u0304") << "ā";
    QTest::newRow("viet case") << SortLanguage::Vietnamese << "Việt"
                               << "việt";
    QTest::newRow("viet decomposed") << SortLanguage::Vietnamese << QString::fromUtf8("vie\u0302\u0323t") << "việt";
    QTest::newRow("latin case") << SortLanguage::Latin << "Paris"
                                << "paris";
}

void TestSortKey::equalKeys() {
    QFETCH(SortLanguage, language);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QCOMPARE(sortKey(language, a), sortKey(language, b));
}

// Sorting by key must give the Pali alphabet order. For example, "ka" comes before "khandha" (k
// before kh), "aṭṭha" before "ahaṁ" (ṭ before h), and ṁ is read as ṃ.
void TestSortKey::sortsAWordList() {
    QStringList words = {"saṃ", "kho", "Ākāsa", "aṭṭha", "khandha", "ka", "ṭhāna", "akkha", "dhamma", "ahaṁ"};
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        return sortKey(SortLanguage::Pali, a) < sortKey(SortLanguage::Pali, b);
    });
    QCOMPARE(words, QStringList({"akkha", "aṭṭha", "ahaṁ", "Ākāsa", "ka", "khandha", "kho", "ṭhāna", "dhamma", "saṃ"}));
}

// 63 copies of one character, for Pali, Vietnamese and a character outside these alphabets, plus
// 300 z's beyond any headword length.
void TestSortKey::keysFit250Bytes_data() {
    QTest::addColumn<SortLanguage>("language");
    QTest::addColumn<QString>("word");
    QTest::newRow("pali long") << SortLanguage::Pali << QString(63, QChar(0x1E43));
    QTest::newRow("viet long") << SortLanguage::Vietnamese << QString(63, QChar(0x1EAD));
    QTest::newRow("others take four bytes") << SortLanguage::Latin << QString(63, QChar(0x4E2D));
    QTest::newRow("beyond headword length") << SortLanguage::Latin << QString(300, QLatin1Char('z'));
}

// A key must be non-empty and fit in 250 bytes, even when the word has to be cut.
void TestSortKey::keysFit250Bytes() {
    QFETCH(SortLanguage, language);
    QFETCH(QString, word);
    const QByteArray key = sortKey(language, word);
    QVERIFY(!key.isEmpty());
    QVERIFY(key.size() <= 250);
    // Cut at a letter boundary: a shorter word is still a prefix and sorts first.
    QVERIFY(sortKey(language, word.left(10)) < key);
}

// headwordLanguage maps a dictionary type number to the language used to sort its headwords.
void TestSortKey::pairLanguages() {
    QCOMPARE(headwordLanguage(8), SortLanguage::Pali);
    QCOMPARE(headwordLanguage(5), SortLanguage::Pali);
    QCOMPARE(headwordLanguage(2), SortLanguage::Vietnamese);
    QCOMPARE(headwordLanguage(6), SortLanguage::Vietnamese);
    QCOMPARE(headwordLanguage(7), SortLanguage::Latin);
    QCOMPARE(headwordLanguage(3), SortLanguage::Latin);
}

QTEST_GUILESS_MAIN(TestSortKey)
#include "tst_sortkey.moc"
