// The content modes a sutta offers on its notice page, and the page of the Pali beside its translation.
#include "reader/ReaderData.h"

#include <QtTest>

using namespace Reader;

using Modes = QList<int>;

class TestContentModes : public QObject {
    Q_OBJECT
private slots:
    void offered_data();
    void offered();
    void parallelPairsWithVietnameseFirst();
};

// Each row gives the stored Pali, Vietnamese and English texts, the mode now shown, and the modes
// the notice page should offer. The rows show the rule: mode 0 needs Pali, 1 needs Vietnamese, 2
// needs English, and 3 needs Pali plus at least one translation. The shown mode is always left
// out.
void TestContentModes::offered_data() {
    QTest::addColumn<QByteArray>("pali");
    QTest::addColumn<QByteArray>("vie");
    QTest::addColumn<QByteArray>("eng");
    QTest::addColumn<int>("shown");
    QTest::addColumn<Modes>("modes");
    const QByteArray p = "<p>pali</p>", v = "<p>viet</p>", e = "<p>eng</p>";
    // Shown mode 1 has no Vietnamese text here, yet the list is still 0, 2, 3.
    QTest::newRow("real canon on a first start: no Vietnamese") << p << QByteArray() << e << 1 << Modes{0, 2, 3};
    QTest::newRow("Pali only: no parallel") << p << QByteArray() << QByteArray() << 1 << Modes{0};
    QTest::newRow("translation only: no parallel") << QByteArray() << v << QByteArray() << 0 << Modes{1};
    // With all three texts present, only the shown mode drops out: shown 0 leaves 1, 2, 3, and
    // shown 3 leaves 0, 1, 2.
    QTest::newRow("everything, Pali shown") << p << v << e << 0 << Modes{1, 2, 3};
    QTest::newRow("everything, parallel shown") << p << v << e << 3 << Modes{0, 1, 2};
    QTest::newRow("nothing at all") << QByteArray() << QByteArray() << QByteArray() << 1 << Modes{};
}

void TestContentModes::offered() {
    QFETCH(QByteArray, pali);
    QFETCH(QByteArray, vie);
    QFETCH(QByteArray, eng);
    QFETCH(int, shown);
    QFETCH(Modes, modes);
    ContentRow row;
    row.valid = true;
    row.contentPal = pali;
    row.contentVie = vie;
    row.contentEng = eng;
    // Every offered mode must also yield a non-empty page and a link text for both values 0 and 1
    // of modeLinkText's second argument. A mode with no text behind it would fail here.
    QCOMPARE(availableModes(row, shown), modes);
    for (const int m : modes) {
        QVERIFY(!row.content(m).isEmpty());
        QVERIFY(!modeLinkText(m, 0).isEmpty() && !modeLinkText(m, 1).isEmpty());
    }
    row.valid = false; // a chapter row offers nothing
    QCOMPARE(availableModes(row, shown), Modes{});
}

// Both spans carry the same data-seg key, a:1. With only English beside the Pali, the parallel
// page takes English (2). Once Vietnamese is added, it takes Vietnamese (1) and leaves English out
// entirely.
void TestContentModes::parallelPairsWithVietnameseFirst() {
    ContentRow row;
    row.valid = true;
    row.contentPal = "<p><span data-seg=\"a:1\">Evaṁ me sutaṁ</span></p>";
    row.contentEng = "<p><span data-seg=\"a:1\">So I have heard.</span></p>";
    QCOMPARE(row.parallelTranslation(), 2);
    QVERIFY(row.content(kParallel).contains("So I have heard."));
    row.contentVie = "<p><span data-seg=\"a:1\">Tôi nghe như vầy.</span></p>";
    QCOMPARE(row.parallelTranslation(), 1);
    const QByteArray page = row.content(kParallel);
    QVERIFY(page.contains("Tôi nghe như vầy.") && !page.contains("So I have heard."));
    QVERIFY(page.contains("Evaṁ me sutaṁ"));
}

QTEST_GUILESS_MAIN(TestContentModes)
#include "tst_contentmodes.moc"
