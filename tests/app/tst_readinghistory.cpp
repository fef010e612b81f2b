// Back and Forward through the suttas read in this run, and the place each sutta was left at, kept in the user
// database across a reopen.
#include "app/ReadingHistory.h"
#include "firebird/Firebird.h"

#include <QtTest>

using namespace Reader;

class TestReadingHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Fb::prepareEnvironment(); }
    void walk_data();
    void walk();
    void positionsSurviveReopen();
    void positionsKeepTheLast500();

private:
    QTemporaryDir m_dir;
};

// Steps: "v<n>" visits sutta n (collection n / 100 + 1), "b" goes back, "f" forward. The result: the places in
// the list, the current one in brackets, and what the last back or forward returned ("-" for nothing).
void TestReadingHistory::walk_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("visits in order") << QStringList{"v1", "v2", "v3"} << "1 2 [3]";
    QTest::newRow("back twice") << QStringList{"v1", "v2", "v3", "b", "b"} << "[1] 2 3 ->1";
    QTest::newRow("back at the start gives nothing") << QStringList{"v1", "b", "b"} << "[1] ->-";
    QTest::newRow("forward after back") << QStringList{"v1", "v2", "v3", "b", "b", "f"} << "1 [2] 3 ->2";
    QTest::newRow("forward at the end gives nothing") << QStringList{"v1", "v2", "f"} << "1 [2] ->-";
    QTest::newRow("a new sutta cuts the forward part") << QStringList{"v1", "v2", "v3", "b", "b", "v7"} << "1 [7] ->1";
    QTest::newRow("the place gone back to, shown, changes nothing")
        << QStringList{"v1", "v2", "v3", "b", "v2"} << "1 [2] 3 ->2";
    QTest::newRow("the same sutta twice is one step") << QStringList{"v1", "v1", "v2", "v2"} << "1 [2]";
    QTest::newRow("a sutta read again later is a new step") << QStringList{"v1", "v2", "v1"} << "1 2 [1]";
    QTest::newRow("other collections") << QStringList{"v1", "v250", "v401", "b"} << "1 [250] 401 ->250";
    QTest::newRow("invalid places are ignored") << QStringList{"v1", "v0", "v-3"} << "[1]";
}

void TestReadingHistory::walk() {
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    ReadingHistory h;
    QString moved;
    for (const QString &s : steps) {
        if (s.startsWith(QLatin1Char('v'))) {
            const int n = s.mid(1).toInt();
            h.visit({n > 0 ? n / 100 + 1 : 0, n});
        } else {
            const Place p = s == QLatin1String("b") ? h.back() : h.forward();
            moved = p.isValid() ? QString::number(p.idNic) : QStringLiteral("-");
            if (p.isValid())
                QCOMPARE(p.idNik, p.idNic / 100 + 1);
        }
    }
    QStringList parts;
    const int currentIndex = h.index();
    for (int i = 0; i < h.places().size(); ++i) {
        const QString n = QString::number(h.places()[i].idNic);
        parts << (i == currentIndex ? QLatin1Char('[') + n + QLatin1Char(']') : n);
    }
    QString got = parts.join(QLatin1Char(' '));
    if (!moved.isEmpty())
        got += QStringLiteral(" ->") + moved;
    QCOMPARE(got, expected);
    QCOMPARE(h.canGoBack(), currentIndex > 0);
}

void TestReadingHistory::positionsSurviveReopen() {
    QVERIFY(m_dir.isValid());
    Fb::ConnectParams params;
    params.path = m_dir.filePath(QStringLiteral("client.fdb"));
    {
        Fb::Database db;
        db.create(params);
        ReadingPositions positions(db); // a user database from before: the table comes on first use
        QCOMPARE(positions.load(39), std::nullopt);
        positions.store(39, 0.42);
        positions.store(40, 1.5); // out of range: kept at the end
        positions.store(41, -1);
        positions.store(39, 0.5); // read again: the newer place counts
    }
    Fb::Database db;
    db.attach(params);
    ReadingPositions positions(db);
    QCOMPARE(positions.load(39), std::optional<double>(0.5));
    QCOMPARE(positions.load(40), std::optional<double>(1.0));
    QCOMPARE(positions.load(41), std::optional<double>(0.0));
    QCOMPARE(positions.load(42), std::nullopt);
    QCOMPARE(positions.count(), 3);
}

void TestReadingHistory::positionsKeepTheLast500() {
    Fb::ConnectParams params;
    params.path = m_dir.filePath(QStringLiteral("many.fdb"));
    Fb::Database db;
    db.create(params);
    ReadingPositions positions(db);
    for (int id = 1; id <= 505; ++id)
        positions.store(id, 0.25);
    positions.store(3, 0.75); // read again: now among the newest
    for (int id = 506; id <= 510; ++id)
        positions.store(id, 0.25);
    QCOMPARE(positions.count(), ReadingPositions::kKept);
    // Out went the oldest: 1, 2 and 4..11; 3 stays as it was read again.
    QCOMPARE(positions.load(1), std::nullopt);
    QCOMPARE(positions.load(11), std::nullopt);
    QCOMPARE(positions.load(3), std::optional<double>(0.75));
    QCOMPARE(positions.load(12), std::optional<double>(0.25));
    QCOMPARE(positions.load(510), std::optional<double>(0.25));
}

QTEST_GUILESS_MAIN(TestReadingHistory)
#include "tst_readinghistory.moc"
