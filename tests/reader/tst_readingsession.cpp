// What tool windows ask of the reading session, with the main window showing it: a sutta of any collection, the
// search phrase every page load marks, marks made and cleared, and what the reader shows.
#include "ReaderTestSupport.h"
#include "reader/CollectionTreeModel.h"

using namespace ReaderTest;

class TestReadingSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    void showSutta_data();
    void showSutta();
    void searchPhraseAndMarks();
};

namespace {

int markCount(HtmlView *view) {
    return documentHtml(view).count(QLatin1String("data-htmlview-mark"));
}

QString sampleLine(int idNic) {
    return QString::fromUtf8("(Bài mẫu số %1)").arg(idNic);
}

} // namespace

void TestReadingSession::showSutta_data() {
    QTest::addColumn<int>("idNik");
    QTest::addColumn<int>("idNic");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("collection"); // the tree's collection afterwards
    QTest::addColumn<bool>("switched");  // the tree loaded the other collection
    // The window starts on the first collection.
    QTest::newRow("another collection") << 2 << 40 << true << 2 << true;
    QTest::newRow("the collection shown") << 1 << 20 << true << 1 << false;
    QTest::newRow("no such sutta") << 1 << 9999 << false << 1 << false;
    QTest::newRow("code outside the five switches nothing") << 9 << 20 << true << 1 << false;
    QTest::newRow("code outside the five, sutta elsewhere") << 0 << 40 << false << 1 << false;
}

void TestReadingSession::showSutta() {
    QFETCH(int, idNik);
    QFETCH(int, idNic);
    QFETCH(bool, found);
    QFETCH(int, collection);
    QFETCH(bool, switched);
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    TfrmMain *w = s.openShown();
    QVERIFY(w);
    ReadingSession &host = w->session();
    QCOMPARE(host.collection(), 1);
    const int before = currentIdNic(w);
    int commands = 0; // collection commands run
    for (QAction *a : {w->acDN, w->acMN, w->acAN, w->acSN, w->acKN})
        connect(a, &QAction::triggered, w, [&commands] { ++commands; });
    QSignalSpy treeLoads(w->treePane()->treeModel(), &QAbstractItemModel::modelReset);

    QCOMPARE(host.showSutta(idNik, idNic), found);
    QCOMPARE(host.collection(), collection);
    // A jump goes straight to its sutta: no collection command runs, so the collection's first row is never shown.
    QCOMPARE(commands, 0);
    QCOMPARE(treeLoads.size(), switched ? 1 : 0);
    QCOMPARE(w->btnMN->isChecked(), collection == 2);
    if (!found) {
        QCOMPARE(currentIdNic(w), before); // the tree stays where it was
        return;
    }
    QCOMPARE(currentIdNic(w), idNic);
    QCOMPARE(host.content().idNic, idNic);
    QCOMPARE(host.content().idNik, collection);
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->ebContent).contains(sampleLine(idNic)), kTimeout);
}

void TestReadingSession::searchPhraseAndMarks() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    TfrmMain *w = s.openShown();
    QVERIFY(w);
    ReadingSession &host = w->session();
    HtmlView *view = w->ebContent;
    QTRY_VERIFY_WITH_TIMEOUT(!view->url().isEmpty(), kTimeout);
    QCOMPARE(markCount(view), 0);

    // The phrase is marked in the next page loaded, in the search-mark colour.
    host.setSearchPhrase(QString::fromUtf8("THẾ TÔN"));
    QCOMPARE(host.searchPhrase(), QString::fromUtf8("THẾ TÔN"));
    QVERIFY(host.showSutta(2, 41));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(view).contains(sampleLine(41)), kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(markCount(view), 3, kTimeout);
    QVERIFY(documentHtml(view).contains(QLatin1String("rgb(255, 255, 0)")));

    // A mark made now joins them, in its own colour; clearing takes every mark off the page.
    host.addMark(QString::fromUtf8("hết bài"), QStringLiteral("#00ff00"));
    QTRY_COMPARE_WITH_TIMEOUT(markCount(view), 4, kTimeout);
    QVERIFY(documentHtml(view).contains(QLatin1String("rgb(0, 255, 0)")));
    host.clearMarks();
    QTRY_COMPARE_WITH_TIMEOUT(markCount(view), 0, kTimeout);

    // Once cleared, the phrase marks no further page.
    host.clearSearchPhrase();
    QVERIFY(host.searchPhrase().isEmpty());
    QSignalSpy done(view, &HtmlView::documentComplete);
    QVERIFY(host.showSutta(2, 42));
    QVERIFY(done.wait(kTimeout));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(view).contains(sampleLine(42)), kTimeout);
    QCOMPARE(markCount(view), 0);

    // The content language is the one the reader shows.
    QCOMPARE(host.language(), 1);
    QTest::mouseClick(w->btnEng, Qt::LeftButton);
    QCOMPARE(host.language(), 2);
}

int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestReadingSession t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_readingsession.moc"
