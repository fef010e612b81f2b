// The verse statements on a small scripture database: chapters, one chapter's verses, one verse, and a gap.
#include "VerseFixture.h"
#include "dhammapada/VerseData.h"

#include <QtTest>

using namespace Dhammapada;

class TestVerseData : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once before the first test function, so every test below reads the
    // same fixture and none of them may change it.
    void initTestCase() { m_f = std::make_unique<VerseFixture::Database>(); } // read only: one for all
    void chapters();
    void chapterVerses_data();
    void chapterVerses();
    void oneVerse();
    void missingVerse();

private:
    // Owns the fixture; its db and tr members are handed to every fetch call below.
    std::unique_ptr<VerseFixture::Database> m_f;
};

void TestVerseData::chapters() {
    VerseFixture::Database &f = *m_f;
    const QList<Chapter> chapters = fetchChapters(f.db, f.tr);
    // One row per chapter, however many verses it holds.
    QCOMPARE(chapters.size(), 3);
    QCOMPARE(chapters[0].noChapter, 1);
    QCOMPARE(chapters[0].nameVie, QStringLiteral("Phẩm Song Yếu"));
    QCOMPARE(chapters[0].namePali, QStringLiteral("Yamakavagga"));
    QCOMPARE(chapters[0].nameEng, QStringLiteral("Pairs"));
    QCOMPARE(chapters[1].noChapter, 2);
    // The third entry is chapter 26, not 3, so the list keeps the stored chapter numbers across
    // the jump from 2 to 26.
    QCOMPARE(chapters[2].noChapter, 26);
    QCOMPARE(chapters[2].nameEng, QStringLiteral("The Brahmin"));
}

void TestVerseData::chapterVerses_data() {
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("first") << 1 << QList<int>{1, 2, 3};
    QTest::newRow("with a gap before it") << 2 << QList<int>{5};
    QTest::newRow("last") << 26 << QList<int>{421, 422, 423};
    // Chapter 9 holds no verses in the fixture, so the statement has to give an empty list rather
    // than fail.
    QTest::newRow("none") << 9 << QList<int>{};
}

void TestVerseData::chapterVerses() {
    QFETCH(int, chapter);
    QFETCH(QList<int>, numbers);
    VerseFixture::Database &f = *m_f;
    QList<int> got;
    // Numbers are collected in the order returned, so the comparison below checks the order as
    // well as the set, and each verse must carry the chapter it was asked for.
    for (const Verse &v : fetchChapterVerses(f.db, f.tr, chapter)) {
        got << v.noPhc;
        QCOMPARE(v.noChapter, chapter);
    }
    QCOMPARE(got, numbers);
}

void TestVerseData::oneVerse() {
    VerseFixture::Database &f = *m_f;
    const Verse v = fetchVerse(f.db, f.tr, 423);
    const Verse expected = VerseFixture::verses().last();
    QCOMPARE(v.noPhc, 423);
    QCOMPARE(v.noChapter, 26);
    // Lines stay lines.
    QCOMPARE(v.contentVie, expected.contentVie);
    // Six newlines mean the seven lines of the stored text come back unjoined.
    QCOMPARE(v.contentVie.count(QLatin1Char('\n')), 6);
    QCOMPARE(v.contentPali, expected.contentPali);
    QCOMPARE(v.contentEng, expected.contentEng);
    QCOMPARE(v.chapterVie, expected.chapterVie);
    QCOMPARE(v.chapterPali, expected.chapterPali);
    QCOMPARE(v.chapterEng, expected.chapterEng);
    // A null translation reads as no text.
    const Verse three = fetchVerse(f.db, f.tr, 3);
    QCOMPARE(three.noPhc, 3);
    QVERIFY(three.contentEng.isEmpty());
}

void TestVerseData::missingVerse() {
    VerseFixture::Database &f = *m_f;
    // 4 falls in the gap between chapters 1 and 2, 0 lies below the first verse and 424 lies past
    // the last, 423.
    for (int n : {4, 0, 424}) {
        const Verse v = fetchVerse(f.db, f.tr, n);
        // A miss yields a default verse: number 0 and every text empty, which referenceText turns
        // into "(Pháp cú 0, )".
        QCOMPARE(v.noPhc, 0);
        QVERIFY(v.contentVie.isEmpty() && v.contentPali.isEmpty() && v.contentEng.isEmpty());
        QVERIFY(v.chapterVie.isEmpty() && v.chapterEng.isEmpty());
        QCOMPARE(referenceText(v, 0), QStringLiteral("(Pháp cú 0, )"));
    }
    // The statement can be run again after a miss.
    QCOMPARE(fetchVerse(f.db, f.tr, 5).noPhc, 5);
}

QTEST_GUILESS_MAIN(TestVerseData)
#include "tst_versedata.moc"
