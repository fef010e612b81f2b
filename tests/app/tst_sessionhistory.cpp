// The reading session alone, over the sample scripture and without any window: which rows enter Back and Forward,
// where Back and Forward go from a row shown on the way or from a chapter, jumps to another collection, and
// requests it refuses.
#include "app/ReadingSession.h"
#include "app/ScriptureDatabase.h"
#include "common/Fixtures.h"
#include "firebird/Firebird.h"
#include "scripture/Scripture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

int collectionOf(int row) {
    for (int n = Scripture::kFirstCollection; n <= Scripture::kLastCollection; ++n)
        if (Scripture::randomStartRange(n).contains(row))
            return n;
    return 0;
}

// "1 [3] 5": the places of the history by sutta, the current one in brackets.
QString historyText(const Reader::ReadingHistory &h) {
    QStringList parts;
    for (int i = 0; i < h.places().size(); ++i) {
        const QString n = QString::number(h.places()[i].idNic);
        parts << (i == h.index() ? QLatin1Char('[') + n + QLatin1Char(']') : n);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestSessionHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void oneChangePerRequest();

private:
    QTemporaryDir m_dir;
};

void TestSessionHistory::initTestCase() {
    Fb::prepareEnvironment();
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    Fixtures::makeDatabases(m_dir.path(), Fixtures::Nikaya);
}

// Steps: "cN" the reader chooses row N of its collection's tree (chapters from 3000 up: "c1:4002" names the
// collection), "pN" row N is shown on the way (the filter's first row), "sK:N" a jump to sutta N of collection K
// (a tool window's), "b" Back, "f" Forward. A step the session refuses is marked "!" at its end in the trace.
void TestSessionHistory::requests_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("shown"); // the session's row afterwards
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("refused"); // the steps refused, in order
    QTest::addColumn<bool>("canGoBack");
    QTest::newRow("chosen rows enter, rows on the way do not") << QStringList{"c1", "c3", "p5"} << 5 << "1 [3]"
                                                               << "" << true;
    QTest::newRow("Back from a row on the way returns to the last chosen")
        << QStringList{"c1", "c3", "p5", "b"} << 3 << "1 [3]"
        << "" << true;
    QTest::newRow("and Back again goes on") << QStringList{"c1", "c3", "p5", "b", "b"} << 1 << "[1] 3"
                                            << "" << false;
    QTest::newRow("Forward from a row on the way") << QStringList{"c1", "c3", "b", "p5", "f"} << 3 << "1 [3]"
                                                   << "" << true;
    QTest::newRow("a row on the way, then chosen, is recorded") << QStringList{"c1", "p5", "c5"} << 5 << "1 [5]"
                                                                << "" << true;
    QTest::newRow("chapters are shown, never recorded") << QStringList{"c1", "c1:4002"} << 4002 << "[1]"
                                                        << "" << true;
    QTest::newRow("Back from a chapter") << QStringList{"c1", "c3", "c1:4002", "b"} << 3 << "1 [3]"
                                         << "" << true;
    QTest::newRow("a jump to another collection goes straight to its sutta")
        << QStringList{"c1", "s2:40", "b", "f"} << 40 << "1 [40]"
        << "" << true;
    QTest::newRow("a jump to a sutta the collection has not is refused")
        << QStringList{"c1", "s2:20", "s9:9999", "s1:4001"} << 1 << "[1]"
        << "s2:20 s9:9999 s1:4001" << false;
    QTest::newRow("a code outside 1-5 means the collection shown")
        << QStringList{"c1", "s0:20", "s0:40"} << 20 << "1 [20]"
        << "s0:40" << true;
    QTest::newRow("Back and Forward at the ends are refused") << QStringList{"c1", "b", "c2", "f"} << 2 << "1 [2]"
                                                              << "b f" << true;
    QTest::newRow("a new choice after Back drops what lay ahead")
        << QStringList{"c1", "c2", "c3", "b", "b", "s2:41", "f"} << 41 << "1 [41]"
        << "f" << true;
}

void TestSessionHistory::requests() {
    QFETCH(QStringList, steps);
    QFETCH(int, shown);
    QFETCH(QString, history);
    QFETCH(QString, refused);
    QFETCH(bool, canGoBack);
    ScriptureDatabase scripture(nullptr, m_dir.path());
    QVERIFY(scripture.vIsOKNikaya);
    ReadingSession session(scripture, nullptr);
    QStringList refusals;
    for (const QString &step : steps) {
        bool ok = true;
        if (step == QLatin1String("b")) {
            ok = session.goBack();
        } else if (step == QLatin1String("f")) {
            ok = session.goForward();
        } else if (step.startsWith(QLatin1Char('s'))) {
            const QStringList parts = step.mid(1).split(QLatin1Char(':'));
            ok = session.showSutta(parts[0].toInt(), parts[1].toInt());
        } else {
            const QStringList parts = step.mid(1).split(QLatin1Char(':'));
            const int row = parts.last().toInt();
            const int collection = parts.size() > 1 ? parts[0].toInt() : collectionOf(row);
            const auto choice =
                step.startsWith(QLatin1Char('c')) ? ReadingSession::Choice::Chosen : ReadingSession::Choice::Passing;
            ok = session.showRow(collection, row, choice);
        }
        if (!ok)
            refusals << step;
    }
    QCOMPARE(session.row(), shown);
    if (shown < Scripture::kFirstNodeRow) {
        QVERIFY(session.content().valid);
        QCOMPARE(session.content().idNic, shown);
        QCOMPARE(session.collection(), collectionOf(shown));
    } else {
        QVERIFY(!session.content().valid);
        QVERIFY(!session.names().vie.isEmpty());
    }
    QCOMPARE(historyText(session.history()), history);
    QCOMPARE(refusals.join(QLatin1Char(' ')), refused);
    QCOMPARE(session.canGoBack(), canGoBack);
}

void TestSessionHistory::oneChangePerRequest() {
    ScriptureDatabase scripture(nullptr, m_dir.path());
    ReadingSession session(scripture, nullptr);
    QSignalSpy changes(&session, &ReadingSession::changed);
    auto last = [&changes] { return changes.last().at(0).value<ReadingSession::Changes>(); };
    QVERIFY(session.showRow(1, 3, ReadingSession::Choice::Chosen));
    QCOMPARE(changes.size(), 1);

    // A jump to another collection is one change, so the tree and the page are redrawn once.
    QVERIFY(session.showSutta(2, 40));
    QCOMPARE(changes.size(), 2);
    QCOMPARE(last(), ReadingSession::CollectionChanged | ReadingSession::RowChanged | ReadingSession::HistoryChanged);
    session.addMark(QStringLiteral("Như vầy"), QStringLiteral("Yellow"));
    session.addMark(QStringLiteral("Như vầy"), QStringLiteral("Yellow")); // the same mark once
    QCOMPARE(changes.size(), 3);
    QCOMPARE(session.marks().size(), 1);

    // The row shown asked for again changes nothing, and keeps its marks.
    QVERIFY(session.showSutta(2, 40));
    QCOMPARE(changes.size(), 3);
    QCOMPARE(session.marks().size(), 1);
    // Back is one change too; the marks belonged to the page left.
    QVERIFY(session.goBack());
    QCOMPARE(changes.size(), 4);
    QCOMPARE(last(), ReadingSession::CollectionChanged | ReadingSession::RowChanged | ReadingSession::MarksChanged |
                         ReadingSession::HistoryChanged);
    QVERIFY(session.marks().isEmpty());
    // A refused request says nothing.
    QVERIFY(!session.showSutta(2, 9999));
    QCOMPARE(changes.size(), 4);
}

QTEST_MAIN(TestSessionHistory)
#include "tst_sessionhistory.moc"
