// Where the reader has been: Back and Forward across collections (commands, keys, the mouse's side buttons) and
// the place in a page each sutta was left at, kept in the user database from one run to the next.
#include "ReaderTestSupport.h"

#include <QMouseEvent>
#include <QToolButton>
#include <QTreeView>

using namespace ReaderTest;

namespace {

struct Shown {
    int nikaya;
    int sutta;
    bool operator==(const Shown &) const = default;
};

Shown shown(MainWindow *w) {
    return {shownNikaya(w), shownSutta(w)};
}

// The collection that holds sutta idNic in the sample, found by asking each collection.
int showAnywhere(MainWindow *w, int idNic) {
    for (int n = 1; n <= 5; ++n)
        if (w->session().showSutta(n, idNic))
            return n;
    return 0;
}

} // namespace

class TestReadingPlaces : public QObject {
    Q_OBJECT
private slots:
    void backAndForwardAcrossCollections();
    void keysAndSideButtonsWalk();
    void placeInPageSurvivesRestart();
    void parallelModeFromTheBar();
};

void TestReadingPlaces::backAndForwardAcrossCollections() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QList<Shown> read{shown(w)};
    auto step = [&](auto &&action) {
        action();
        if (shown(w) != read.last())
            read << shown(w);
    };
    step([&] { w->acMN->trigger(); });
    step([&] { QVERIFY(w->treePane()->LocateSutta(40)); });
    step([&] { QVERIFY(w->treePane()->LocateSutta(41)); });
    step([&] { w->acDN->trigger(); });
    step([&] {
        w->suttaTree->setFocus();
        QTest::keyClick(w->suttaTree, Qt::Key_Down);
    });
    QVERIFY(read.size() >= 5);
    QCOMPARE(w->session().history().places().size(), read.size());
    w->updateActions();
    QVERIFY(w->acBack->isEnabled() && !w->acForward->isEnabled());

    // Back walks the same suttas the other way, switching the tree's collection as it goes.
    for (qsizetype i = read.size() - 2; i >= 0; --i) {
        QVERIFY(w->session().goBack());
        QCOMPARE(shown(w), read[i]);
        QCOMPARE(w->session().collection(), read[i].nikaya);
        QCOMPARE(w->treePane()->currentTreeRow()->idNic, read[i].sutta);
    }
    QVERIFY(!w->session().goBack());
    QCOMPARE(shown(w), read.first());
    // Forward again, twice; then a new sutta drops what lay ahead.
    QVERIFY(w->session().goForward());
    QVERIFY(w->session().goForward());
    QCOMPARE(shown(w), read[2]);
    w->updateActions();
    QVERIFY(w->acBack->isEnabled() && w->acForward->isEnabled());
    QVERIFY(w->treePane()->LocateSutta(45));
    QVERIFY(!w->session().goForward());
    QCOMPARE(w->session().history().places().size(), 4);
    QVERIFY(w->session().goBack());
    QCOMPARE(shown(w), read[2]);
}

void TestReadingPlaces::keysAndSideButtonsWalk() {
    Session s;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->acMN->trigger();
    QVERIFY(w->treePane()->LocateSutta(40));
    QVERIFY(w->treePane()->LocateSutta(41));
    w->suttaView->setFocus();
    QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(shownSutta(w), 40);
    QTest::keyClick(w, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(shownSutta(w), 41);
    // The side buttons, on the window and on the page.
    QMouseEvent back(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::BackButton,
                     Qt::BackButton, Qt::NoModifier);
    QApplication::sendEvent(w, &back);
    QCOMPARE(shownSutta(w), 40);
    emit w->suttaView->mouseClicked(Qt::ForwardButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(shownSutta(w), 41);
}

void TestReadingPlaces::placeInPageSurvivesRestart() {
    constexpr int kLong = 100; // the sample's long Vietnamese page
    const int databases = Fixtures::Nikaya | Fixtures::Client;
    int collection = 0;
    {
        Session s(databases);
        QVERIFY(s.ok);
        MainWindow *w = s.openShown();
        QVERIFY(w);
        w->resize(800, 600);
        QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
        collection = showAnywhere(w, kLong);
        QVERIFY(collection);
        QVERIFY(done.wait(kTimeout) || !done.isEmpty());
        QTest::qWait(300); // placed (nothing stored yet: the top)
        QCOMPARE(w->suttaView->scrollFraction(), 0.0);
        bool scrolled = false;
        w->suttaView->scrollToFraction(0.6, [&scrolled] { scrolled = true; });
        QTRY_VERIFY_WITH_TIMEOUT(scrolled && qAbs(w->suttaView->scrollFraction() - 0.6) < 0.03, kTimeout);

        // Away and back in the same run: the page comes back where it was left.
        done.clear();
        QVERIFY(w->treePane()->LocateSutta(kLong + 1));
        QVERIFY(done.wait(kTimeout) || !done.isEmpty());
        done.clear();
        QVERIFY(w->treePane()->LocateSutta(kLong));
        QVERIFY(done.wait(kTimeout) || !done.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(w->suttaView->scrollFraction() - 0.6) < 0.03, kTimeout);
        w->suttaView->scrollToFraction(0.3, [&scrolled] { scrolled = true; });
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(w->suttaView->scrollFraction() - 0.3) < 0.03, kTimeout);
        w->suttaPane()->storeReadingPosition(); // as a confirmed close does
    }
    // A new run over the same user database.
    Session s(databases);
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->resize(800, 600);
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    QVERIFY(w->session().showSutta(collection, kLong));
    QVERIFY(done.wait(kTimeout) || !done.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(w->suttaView->scrollFraction() - 0.3) < 0.03, kTimeout);
    // With a search phrase the marks decide: the page is not moved to the stored place.
    w->session().setSearchPhrase(QStringLiteral("zzzz-not-in-the-page"));
    done.clear();
    QVERIFY(w->treePane()->LocateSutta(kLong + 1));
    QVERIFY(done.wait(kTimeout) || !done.isEmpty());
    done.clear();
    QVERIFY(w->treePane()->LocateSutta(kLong));
    QVERIFY(done.wait(kTimeout) || !done.isEmpty());
    QTest::qWait(500);
    QCOMPARE(w->suttaView->scrollFraction(), 0.0);
}

void TestReadingPlaces::parallelModeFromTheBar() {
    Session s;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->acMN->trigger();
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    QVERIFY(w->treePane()->LocateSutta(40));
    QVERIFY(done.wait(kTimeout) || !done.isEmpty());
    done.clear();
    w->btnParallel->click();
    QCOMPARE(s.dm()->vLanguageSutta, Reader::kParallel);
    QVERIFY(w->btnParallel->isChecked() && !w->btnViet->isChecked());
    QCOMPARE(storedOption(QStringLiteral("LanguageSutta")).toInt(), Reader::kParallel);
    QVERIFY(done.wait(kTimeout) || !done.isEmpty());
    // The sample's pages have no segment ids: the Pali, then its Vietnamese translation, on one page.
    const QString text = plainText(w->suttaView);
    const Reader::ContentRow &row = w->session().content();
    const qsizetype pali = text.indexOf(row.namePal), vie = text.indexOf(row.nameVie);
    QVERIFY2(pali >= 0 && vie > pali, qPrintable(text.left(300)));
    // The next start opens in the same mode, the tree naming the suttas in Pali.
    s.window.reset();
    s.dm()->vLanguageSutta = storedOption(QStringLiteral("LanguageSutta")).toInt();
    w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->btnParallel->isChecked());
    QVERIFY(w->treePane()->nameColumnShown(Reader::NamePali));
}

QTEST_MAIN(TestReadingPlaces)
#include "tst_readingplaces.moc"
