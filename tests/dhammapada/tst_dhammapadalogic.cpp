// The slide show's sequencing, the popup's schedule and the verse reference: window-free rules.
#include "dhammapada/PopupSchedule.h"
#include "dhammapada/VerseData.h"
#include "dhammapada/VerseSequence.h"

#include <QSet>
#include <QtTest>

using namespace Dhammapada;

class TestDhammapadaLogic : public QObject {
    Q_OBJECT
private slots:
    void inOrderWrapsToTheFirstVerse();
    void randomStaysWithinFromAndTo_data();
    void randomStaysWithinFromAndTo();
    void everyVerseCanComeUp();
    void fromAndToCorrections_data();
    void fromAndToCorrections();
    void stopStartsOverAtTheFirstVerse();
    void pauseKeepsThePlace();
    void listViewPicksNoVerse();
    void playerImages_data();
    void playerImages();
    void intervalBounds_data();
    void intervalBounds();
    void popupSchedule_data();
    void popupSchedule();
    void reference_data();
    void reference();
};

void TestDhammapadaLogic::inOrderWrapsToTheFirstVerse() {
    VerseSequence s;
    s.setView(ViewMode::InOrder);
    s.setFrom(421);
    QCOMPARE(s.vNumPC(), 421);
    QList<int> shown;
    for (int i = 0; i < 5; ++i)
        shown << s.next();
    QCOMPARE(shown, (QList<int>{421, 422, 423, 1, 2}));
    // To plays no part in the in-order show.
    s.setTo(421);
    s.setFrom(421);
    QCOMPARE(s.next(), 421);
    QCOMPARE(s.next(), 422);
}

void TestDhammapadaLogic::randomStaysWithinFromAndTo_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("5-6") << 5 << 6;
    QTest::newRow("7-7") << 7 << 7;
    QTest::newRow("last two") << 422 << 423;
}

void TestDhammapadaLogic::randomStaysWithinFromAndTo() {
    QFETCH(int, from);
    QFETCH(int, to);
    VerseSequence s; // the program's own random source
    s.setView(ViewMode::Random);
    s.setTo(to);
    s.setFrom(from);
    QSet<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int n = s.next();
        QVERIFY2(n >= from && n <= to, qPrintable(QString::number(n)));
        seen << n;
    }
    QCOMPARE(seen.size(), to - from + 1); // both ends come up
    QCOMPARE(s.vNumPC(), 1);              // the random show leaves the in-order place alone
}

void TestDhammapadaLogic::everyVerseCanComeUp() {
    // Over many draws the slide show's defaults and the popup reach every verse, the last one included.
    VerseSequence s;
    s.setView(ViewMode::Random);
    QSet<int> show, popup;
    const Reader::RandomSource random = Reader::defaultRandomSource();
    for (int i = 0; i < 20000; ++i) {
        show << s.next();
        popup << randomVerse(random);
    }
    for (const QSet<int> &seen : {show, popup}) {
        QCOMPARE(seen.size(), kLastVerse);
        QVERIFY(seen.contains(1));
        QVERIFY(seen.contains(423));
        QVERIFY(!seen.contains(0) && !seen.contains(424));
    }
}

void TestDhammapadaLogic::fromAndToCorrections_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("steps"); // "f150 t100": set From 150, then To 100 ...
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("numPC");
    const int inOrder = int(ViewMode::InOrder), random = int(ViewMode::Random);
    QTest::newRow("From above To falls back to 1") << inOrder << "t100 f150" << 1 << 100 << 1;
    QTest::newRow("From up to To stays") << inOrder << "t100 f100" << 100 << 100 << 100;
    QTest::newRow("To below From is raised to From") << inOrder << "f50 t20" << 50 << 50 << 50;
    QTest::newRow("in order, From is where the show goes on") << inOrder << "f200" << 200 << 423 << 200;
    QTest::newRow("at random, From leaves the in-order place") << random << "f200" << 200 << 423 << 1;
    QTest::newRow("numbers outside the verses") << inOrder << "f0 t999" << 1 << 423 << 1;
    QTest::newRow("To below 1") << inOrder << "f3 t-4" << 3 << 3 << 3;
}

void TestDhammapadaLogic::fromAndToCorrections() {
    QFETCH(int, view);
    QFETCH(QString, steps);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, numPC);
    VerseSequence s;
    s.setView(ViewMode(view));
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const int value = step.mid(1).toInt();
        if (step.startsWith(QLatin1Char('f')))
            s.setFrom(value);
        else
            s.setTo(value);
    }
    QCOMPARE(s.from(), from);
    QCOMPARE(s.to(), to);
    QCOMPARE(s.vNumPC(), numPC);
}

void TestDhammapadaLogic::stopStartsOverAtTheFirstVerse() {
    VerseSequence s;
    s.setView(ViewMode::InOrder);
    s.setFrom(10);
    s.play();
    QCOMPARE(s.next(), 10);
    s.stop();
    QCOMPARE(s.state(), PlayerState::Stopped);
    s.play();
    QCOMPARE(s.next(), 1); // not From
    // Changing From after the stop moves the start again.
    s.stop();
    s.setFrom(20);
    s.play();
    QCOMPARE(s.next(), 20);
}

void TestDhammapadaLogic::pauseKeepsThePlace() {
    VerseSequence s;
    s.setView(ViewMode::InOrder);
    s.setFrom(7);
    s.play();
    QCOMPARE(s.next(), 7);
    s.pause();
    QCOMPARE(s.state(), PlayerState::Paused);
    s.play();
    QCOMPARE(s.next(), 8);
}

void TestDhammapadaLogic::listViewPicksNoVerse() {
    VerseSequence s;
    QCOMPARE(s.view(), ViewMode::All);
    QCOMPARE(s.next(), 0);
    QCOMPARE(s.vNumPC(), 1);
}

void TestDhammapadaLogic::playerImages_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("play");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("stop");
    QTest::newRow("at creation") << "" << 0 << 3 << 5;
    QTest::newRow("playing") << "play" << 1 << 2 << 4;
    QTest::newRow("paused") << "play pause" << 0 << 3 << 4;
    QTest::newRow("stopped") << "play stop" << 0 << 3 << 5;
    QTest::newRow("paused from stopped") << "pause" << 0 << 3 << 4;
    QTest::newRow("playing again") << "play pause play" << 1 << 2 << 4;
}

void TestDhammapadaLogic::playerImages() {
    QFETCH(QString, steps);
    QFETCH(int, play);
    QFETCH(int, pause);
    QFETCH(int, stop);
    VerseSequence s;
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("play"))
            s.play();
        else if (step == QLatin1String("pause"))
            s.pause();
        else
            s.stop();
    }
    QCOMPARE(s.images(), (PlayerImages{play, pause, stop}));
}

void TestDhammapadaLogic::intervalBounds_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("ms");
    QTest::newRow("default") << kDefaultInterval << 10000;
    QTest::newRow("shortest") << 3 << 3000;
    QTest::newRow("below") << 2 << 3000;
    QTest::newRow("longest") << 600 << 600000;
    QTest::newRow("above") << 601 << 600000;
}

void TestDhammapadaLogic::intervalBounds() {
    QFETCH(int, seconds);
    QFETCH(int, ms);
    VerseSequence s;
    s.setInterval(seconds);
    QCOMPARE(s.intervalMs(), ms);
}

void TestDhammapadaLogic::popupSchedule_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("popupTime");
    QTest::addColumn<QList<int>>("due"); // the minutes, over 100 ticks, at which a popup falls due
    QTest::newRow("every 30 minutes") << true << 30 << QList<int>{30, 60, 90};
    QTest::newRow("switched off") << false << 30 << QList<int>{};
    QTest::newRow("every 45 minutes") << true << 45 << QList<int>{45, 90};
    QTest::newRow("every minute, in the first five") << true << 1 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("stored 0 counts as 30") << true << 0 << QList<int>{30, 60, 90};
    QTest::newRow("stored below 0 counts as 30") << true << -7 << QList<int>{30, 60, 90};
}

void TestDhammapadaLogic::popupSchedule() {
    QFETCH(bool, active);
    QFETCH(int, popupTime);
    QFETCH(QList<int>, due);
    const QDateTime start(QDate(2024, 5, 1), QTime(23, 50, 17));
    QDateTime run = start;
    QList<int> seen;
    const int ticks = popupTime == 1 ? 5 : 100;
    for (int minute = 1; minute <= ticks; ++minute) {
        run = nextRunTime(run);
        if (popupDue(start, run, active, popupTime))
            seen << minute;
    }
    QCOMPARE(seen, due);
    // The run time counts ticks, not the clock: each one is a minute on from the last.
    QCOMPARE(start.secsTo(run), qint64(ticks) * 60);
}

void TestDhammapadaLogic::reference_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Vietnamese") << 0 << 421 << QStringLiteral("(Pháp cú 421, Phẩm Bà-la-môn)");
    QTest::newRow("English") << 1 << 421 << QStringLiteral("(Dhammapada 421, The Brahmin)");
    QTest::newRow("no such verse") << 0 << 0 << QStringLiteral("(Pháp cú 0, )");
    QTest::newRow("no such verse, English") << 1 << 0 << QStringLiteral("(Dhammapada 0, )");
}

void TestDhammapadaLogic::reference() {
    QFETCH(int, lang);
    QFETCH(int, number);
    QFETCH(QString, expected);
    Verse v; // a missing verse reads as the empty one
    if (number > 0) {
        v.noPhc = number;
        v.chapterVie = QStringLiteral("Phẩm Bà-la-môn");
        v.chapterEng = QStringLiteral("The Brahmin");
        v.chapterPali = QStringLiteral("Brāhmaṇavagga");
    }
    QCOMPARE(referenceText(v, lang), expected);
}

QTEST_GUILESS_MAIN(TestDhammapadaLogic)
#include "tst_dhammapadalogic.moc"
