// The sutta view of the main window: pages for suttas and chapters, the content language, margin,
// zoom, search marks, links, the context menu, keyboard, and the window's composition.
#include "ReaderTestSupport.h"
#include "common/RequestListener.h"
#include "reader/CollectionTreeModel.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QWidgetAction>

using namespace ReaderTest;

// Each private slot is one test that QTest::qExec runs in the order declared. A slot ending in
// _data fills the rows for the slot of the same name, which then runs once per row. Most tests
// build their own Session, so no window or setting carries over from one test to the next.
class TestSuttaView : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test. If this check fails, QTest skips every test function, so an empty
    // data directory stops the run at the start.
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    void treeMovesPage();
    void emptyPages_data();
    void emptyPages();
    void contentLanguage();
    void marginAndZoom();
    void searchMarks();
    void links_data();
    void links();
    void placeholderNameShowsAsText();
    void contextMenuAndKeys();
    void otherTranslationButton();
    void keyboardReachesView();
    void commands_data();
    void commands();
    void composition();
};

namespace {

// Waits in the event loop for the signal; polling waits cost seconds each with this engine.
bool waitForPage(QSignalSpy &done, int count = 1) {
    // Counts every signal the spy holds, cleared or not, so a caller can keep one spy and wait for
    // its nth page. For example, searchMarks passes 2 and then 3. If the spy already holds count
    // signals, it returns at once. If one wait passes kTimeout with no new signal, it gives false.
    while (done.size() < count)
        if (!done.wait(kTimeout))
            return false;
    return true;
}

// Flattens a menu or toolbar into one comparable list. A separator becomes "|", a submenu becomes
// "menu:" plus its title, a widget action becomes its widget's object name, and any other action
// becomes its own object name.
QStringList names(const QList<QAction *> &actions) {
    QStringList out;
    for (QAction *a : actions) {
        if (a->isSeparator())
            out << "|";
        else if (a->menu())
            out << "menu:" + a->menu()->title();
        else if (auto *wa = qobject_cast<QWidgetAction *>(a); wa && wa->defaultWidget())
            out << wa->defaultWidget()->objectName();
        else
            out << a->objectName();
    }
    return out;
}

} // namespace

void TestSuttaView::treeMovesPage() {
    Session s;
    // Set on the data module before the window opens, so the window reads it while it starts.
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    // The spy exists before the collection switch and the locate, so the documentComplete of sutta
    // 40's page cannot be missed.
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    w->acMN->trigger();
    QVERIFY(w->treePane()->LocateSutta(40));
    QVERIFY(waitForPage(done));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->suttaView).contains(QString::fromUtf8("(Bài mẫu số 40)")), kTimeout);
    QCOMPARE(shownSutta(w), 40);
    QCOMPARE(shownNikaya(w), 2);

    // The arrow keys in the tree move the page along.
    w->suttaTree->setFocus();
    // Only the page of sutta 41 should count from here on.
    done.clear();
    // The tree's current row changes at once, but the page loads later, so the id is compared
    // before waiting for the page.
    QTest::keyClick(w->suttaTree, Qt::Key_Down);
    QCOMPARE(currentIdNic(w), 41);
    QVERIFY(waitForPage(done));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->suttaView).contains(QString::fromUtf8("(Bài mẫu số 41)")), kTimeout);

    // The page is the stored one with the user's settings in place of the stored literals.
    const QByteArray html = w->suttaView->html();
    QVERIFY(html.contains("font-size: 200%"));
    QVERIFY(!html.contains("150%") && !html.contains("#FFFFF0"));
    // The host sheet is derived from vBgColor through ColorToHTMLColor, the same conversion the
    // test repeats, so a background chosen in the settings reaches the view.
    QCOMPARE(w->suttaView->hostStyleSheet(), Scripture::hostStyleSheet(s.dm()->ColorToHTMLColor(s.dm()->vBgColor)));
}

// In every row the offered list leaves out the row's own content mode. For example, the empty
// Vietnamese row runs in mode 1 and offers 0, 2 and 3.
void TestSuttaView::emptyPages_data() {
    QTest::addColumn<int>("idNic");
    QTest::addColumn<int>("contentLang");
    QTest::addColumn<int>("interfaceLang");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QList<int>>("offered"); // the content modes the notice links to
    QTest::newRow("empty Vietnamese, Vietnamese interface")
        << 6 << 1 << 0 << QString::fromUtf8("Chưa có dữ liệu...") << QList<int>{0, 2, 3};
    QTest::newRow("no English, English interface")
        << 4 << 2 << 1 << QStringLiteral("No data to display...") << QList<int>{0, 1, 3};
    QTest::newRow("no English, Vietnamese interface")
        << 4 << 2 << 0 << QString::fromUtf8("Chưa có dữ liệu...") << QList<int>{0, 1, 3};
    QTest::newRow("no Pali") << 9 << 0 << 1 << QStringLiteral("No data to display...") << QList<int>{1, 2};
    // Chapter rows leave heading empty. The test fills it from the tree row's name in the
    // interface language and expects no links, so no click follows.
    QTest::newRow("chapter, Vietnamese interface") << 4002 << 1 << 0 << QString() << QList<int>{};
    QTest::newRow("chapter, English interface") << 4007 << 2 << 1 << QString() << QList<int>{};
}

void TestSuttaView::emptyPages() {
    QFETCH(int, idNic);
    QFETCH(int, contentLang);
    QFETCH(int, interfaceLang);
    QFETCH(QString, heading);
    QFETCH(QList<int>, offered);
    Session s;
    s.dm()->vOpenSutta = 3;
    s.dm()->vLanguageSutta = contentLang;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    // Set after the window opens but before the locate, so the page built next uses this interface
    // language. A value of 1 picks the English names.
    GlobalInterfaceLang = interfaceLang;
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    QVERIFY(w->treePane()->LocateSutta(idNic));
    const Reader::TreeRow *row = w->treePane()->currentTreeRow();
    // A node row is a chapter. Its heading is its own name, and nothing counts as the shown sutta
    // or collection.
    if (row->isNode()) {
        heading = interfaceLang == 1 ? row->nameEng : row->nameVie;
        QVERIFY(!heading.isEmpty());
        QCOMPARE(shownSutta(w), 0); // a chapter has no content row
        QCOMPARE(shownNikaya(w), 0);
    }
    // The expected links follow the order of offered. Each link pairs modeLinkText with a command
    // link, so mode 2 targets "content/2".
    QList<Scripture::PageLink> links;
    for (const int mode : offered)
        links.append(
            {Reader::modeLinkText(mode, interfaceLang), HtmlView::commandLink(QStringLiteral("content/%1").arg(mode))});
    // The page handed to the view is compared byte for byte before it has finished loading,
    // because html() returns what was passed in rather than what was rendered.
    QCOMPARE(w->suttaView->html(), Scripture::placeholderPage(heading, links));
    QVERIFY(waitForPage(done));
    // Trimmed, so any whitespace before the heading in the rendered text does not matter.
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->suttaView).trimmed().startsWith(heading), kTimeout);
    if (offered.isEmpty())
        return;
    // A click on the last link reads the sutta in that mode, as its content button would, and keeps it.
    done.clear();
    QSignalSpy commands(w->suttaView, &HtmlView::commandLinkClicked);
    // The script ends in 0 so that its result is a plain number rather than the clicked element.
    w->suttaView->runScript(QStringLiteral("var a = document.querySelectorAll('a'); a[a.length - 1].click(); 0"));
    // The click runs inside the page and the signal arrives later, hence the retrying compare.
    QTRY_COMPARE_WITH_TIMEOUT(commands.size(), 1, kTimeout);
    QCOMPARE(s.dm()->vLanguageSutta, offered.last());
    QVERIFY(waitForPage(done));
    QVERIFY(!w->suttaView->html().contains("#800000"));
    // The chosen mode is also written to the user's stored options, the same way the content
    // buttons store it.
    QCOMPARE(SettingsStore::GetRegistryData(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(),
                                            QStringLiteral("LanguageSutta"))
                 .toInt(),
             offered.last());
}

void TestSuttaView::contentLanguage() {
    Session s;
    // With vOpenSutta at 1, the window opens on the stored last place, here sutta 12 of collection
    // 1. keyboardReachesView relies on the same setting to open sutta 100.
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 1;
    s.dm()->vLastSutta = 12;
    // open() builds the window without showing it, so vIsInit is still true and clicks are
    // ignored.
    MainWindow *w = s.open();
    // Before the first show has finished a click changes nothing.
    QVERIFY(w->vIsInit);
    QTest::mouseClick(w->btnEng, Qt::LeftButton);
    QCOMPARE(s.dm()->vLanguageSutta, 1);
    QVERIFY(w->btnViet->isChecked() && !w->btnEng->isChecked());
    QCOMPARE(storedOption("LanguageSutta").toInt(), 1); // the default stored at start, not the click
    // The page for the stored Vietnamese mode was already handed to the view before the window was
    // shown.
    QVERIFY(w->suttaView->html().contains("Như vầy tôi nghe"));

    // Showing the window ends vIsInit, and only after that do the buttons change the mode and
    // store it.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->vIsInit);
    QTest::mouseClick(w->btnEng, Qt::LeftButton);
    QCOMPARE(s.dm()->vLanguageSutta, 2);
    QCOMPARE(storedOption("LanguageSutta").toInt(), 2);
    QVERIFY(w->suttaView->html().contains("So I have heard"));
    QVERIFY(w->treePane()->nameColumnShown(Reader::NameVie)); // the tree's names stay as they were
    QTest::mouseClick(w->btnPali, Qt::LeftButton);
    QCOMPARE(storedOption("LanguageSutta").toInt(), 0);
    QVERIFY(w->suttaView->html().contains("Evaṃ me sutaṃ"));
    QVERIFY(w->btnPali->isChecked() && !w->btnEng->isChecked());
}

void TestSuttaView::marginAndZoom() {
    Session s;
    s.dm()->vOpenSutta = 3;
    // Each step of margin adds one "<blockquote> " wrapper before "\r<html>" and one closer after
    // the page. So 3 gives three wrappers, 2 gives two, and 0 gives the bare page.
    s.dm()->vMarginWidth = 3;
    s.dm()->vZoomPercent = 30;
    MainWindow *w = s.open();
    QCOMPARE(w->btnMarginWidth->text(), QStringLiteral("3"));
    QVERIFY(w->suttaView->html().startsWith("<blockquote> <blockquote> <blockquote>\r<html>"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->suttaView->zoomPercent(), 30); // the stored zoom applies at the first show

    w->acMarginWidth2->trigger();
    QCOMPARE(s.dm()->vMarginWidth, 2);
    QCOMPARE(storedOption("MarginWidth").toInt(), 2);
    QCOMPARE(w->btnMarginWidth->text(), QStringLiteral("2"));
    QVERIFY(w->suttaView->html().startsWith("<blockquote> <blockquote>\r<html>"));
    // The page itself ends in "</html>\r\n", and the wrapper adds "\r" and the closers after it.
    QVERIFY(w->suttaView->html().endsWith("</html>\r\n\r</blockquote> </blockquote>"));
    // The button itself (not its drop-down) sets 0.
    w->btnMarginWidth->click();
    QCOMPARE(storedOption("MarginWidth").toInt(), 0);
    QVERIFY(w->suttaView->html().startsWith("<html>"));

    // Zoom moves by 10 and stores what the view shows: below the engine's smallest zoom it stays there.
    QList<int> stored;
    // 30 minus 10 would be 20, but the view stops at 25. The stored value is the zoom the view
    // shows, so each of the three clicks stores 25.
    for (int i = 0; i < 3; ++i) {
        w->acZoomOut->trigger();
        stored << storedOption("ZoomPercent").toInt();
    }
    QCOMPARE(stored, (QList<int>{25, 25, 25}));
    QCOMPARE(w->suttaView->zoomPercent(), 25);
    QCOMPARE(w->suttaView->appliedZoomFactor(), 0.25);
    // The step starts from the zoom that is shown, so 25 plus 10 gives 35, not 40. The applied
    // factor is the percentage divided by 100.
    w->acZoomIn->trigger();
    QCOMPARE(storedOption("ZoomPercent").toInt(), 35);
    QCOMPARE(w->suttaView->appliedZoomFactor(), 0.35);
}

void TestSuttaView::searchMarks() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    // The phrase is set before the sutta is located, so sutta 20's page is marked as it loads. The
    // phrase is in capitals while the text is not, and the three marks show that case is ignored.
    w->session().setSearchPhrase(QString::fromUtf8("THẾ TÔN"));
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    QVERIFY(w->treePane()->LocateSutta(20));
    QVERIFY(waitForPage(done));
    // The stored highlight converts to "#ffff00". The page's serialised style shows it as rgb(255,
    // 255, 0), which is what the next check looks for.
    const QString colour = s.dm()->ColorToHTMLColor(s.dm()->vHighlightColor);
    QTRY_COMPARE_WITH_TIMEOUT(documentHtml(w->suttaView).count(QLatin1String("data-htmlview-mark")), 3, kTimeout);
    QVERIFY(colour == QLatin1String("#ffff00"));
    QVERIFY(documentHtml(w->suttaView).contains(QLatin1String("rgb(255, 255, 0)")));
    // A page in another language is marked again; a phrase cleared marks nothing.
    w->session().setSearchPhrase(QStringLiteral("BHIKKH"));
    QTest::mouseClick(w->btnPali, Qt::LeftButton);
    // The spy was never cleared, so a count of 2 means the Pali page that follows sutta 20's page.
    QVERIFY(waitForPage(done, 2));
    QTRY_VERIFY_WITH_TIMEOUT(documentHtml(w->suttaView).count(QLatin1String("data-htmlview-mark")) >= 2, kTimeout);
    w->session().clearSearchPhrase();
    QVERIFY(w->treePane()->LocateSutta(21));
    // After the phrase is cleared, the third page must carry no mark at all once it has loaded, so
    // no retry is needed.
    QVERIFY(waitForPage(done, 3));
    QVERIFY(!documentHtml(w->suttaView).contains(QLatin1String("data-htmlview-mark")));
}

// For http and https the navigation is cancelled and the address goes out. A file or other scheme
// is cancelled and kept in. A fragment of the shown page is let through. While FIsStartPage is
// set, everything is let through and nothing goes out.
void TestSuttaView::links_data() {
    QTest::addColumn<QString>("target"); // "@" stands for the address of the page shown
    QTest::addColumn<bool>("startPage");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web page") << "https://example.org/kinh/1" << false << true << true;
    QTest::newRow("plain http") << "http://example.org/" << false << true << true;
    QTest::newRow("local file naming http") << "file:///tmp/http.html" << false << true << false;
    QTest::newRow("fragment of the page") << "@#cuoi" << false << false << false;
    QTest::newRow("other scheme") << "ftp://example.org/http" << false << true << false;
    QTest::newRow("while the program loads a page") << "https://example.org/" << true << false << false;
}

void TestSuttaView::links() {
    QFETCH(QString, target);
    QFETCH(bool, startPage);
    QFETCH(bool, cancelled);
    QFETCH(bool, opened);
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    // The "@" row needs the address of the page shown, so the test waits until the view has one.
    QTRY_VERIFY_WITH_TIMEOUT(!w->suttaView->url().isEmpty(), kTimeout);
    QList<QUrl> handedOut;
    // A recorder replaces the external opener, so no outside program starts and each address
    // handed out can be compared.
    w->openExternalUrl = [&handedOut](const QUrl &u) { handedOut << u; };
    // replace changes the fetched copy only. "@#cuoi" becomes the page's address followed by
    // "#cuoi".
    const QUrl url(target.replace(QLatin1Char('@'), w->suttaView->url().toString()));
    w->suttaPane()->FIsStartPage = startPage;
    bool cancel = false;
    // The signal is emitted by hand, as the view would emit it. The handler runs before emit
    // returns, because sender and receiver share a thread, so cancel already holds its answer
    // here.
    emit w->suttaView->beforeNavigate(url, &cancel);
    QCOMPARE(cancel, cancelled);
    QCOMPARE(handedOut, opened ? QList<QUrl>{url} : QList<QUrl>{});
    // Reloads are always refused: the page lives in memory only.
    bool refuse = false;
    emit w->suttaView->refreshRequested(&refuse);
    QVERIFY(refuse);
}

void TestSuttaView::placeholderNameShowsAsText() {
    // Any request that reaches the listener's origin is recorded, so a picture the page fetched
    // would show up as a connection.
    RequestListener listener;
    QVERIFY(listener.isListening());
    // The name carries markup: an image pointing at the listener and a bold tag. Both must stay
    // characters of the heading.
    const QString name = QString::fromUtf8("Phẩm <img src=%1/name-img> <b>x</b>").arg(listener.origin());
    HtmlView view;
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy done(&view, &HtmlView::documentComplete);
    const Scripture::PageSettings settings{QStringLiteral("#ffffff"), QStringLiteral("Segoe UI"), 0};
    view.loadHtml(
        Scripture::buildPage(QByteArray(), settings, Scripture::placeholderHeading(true, 0, name, QString())));
    QVERIFY(waitForPage(done));
    QTest::qWait(1000); // room for a picture load to reach the listener; nothing may arrive
    // The plain text equals the name including its tags, which shows they were not turned into
    // elements.
    QCOMPARE(plainText(&view).trimmed(), name);
    // On failure the requests that did arrive are printed.
    QVERIFY2(listener.connections() == 0, qPrintable(listener.requests()));
}

void TestSuttaView::contextMenuAndKeys() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    const QPoint at = w->suttaView->mapToGlobal(QPoint(20, 20));
    // With Ctrl held, showContextMenu returns false and no menu appears. Without a modifier it
    // returns true and the content menu opens.
    QVERIFY(!w->suttaPane()->showContextMenu(at, Qt::ControlModifier));
    QVERIFY(!w->ppContent->isVisible());
    QVERIFY(w->suttaPane()->showContextMenu(at, Qt::NoModifier));
    QTRY_VERIFY(w->ppContent->isVisible());
    // Hidden, so the open popup does not take the keys sent below.
    w->ppContent->hide();

    // Inside the view, Ctrl+A and Ctrl+C reach the window's commands. The page must be there first: a selection
    // made while it loads is gone when it has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->suttaView).contains(QString::fromUtf8("Như vầy tôi nghe")), kTimeout);
    // Refreshes the enabled states now, so acCopy reflects the empty selection before the keys are
    // sent.
    w->updateActions();
    QVERIFY(!w->acCopy->isEnabled()); // nothing selected
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->suttaView->setFocus();
    // Focus lands on a widget inside the view rather than on the view itself, hence isAncestorOf.
    QTRY_VERIFY(QApplication::focusWidget() && w->suttaView->isAncestorOf(QApplication::focusWidget()));
    QSignalSpy selectAll(w->acSelectAll, &QAction::triggered);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectAll.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(w->acCopy->isEnabled(), kTimeout); // a selection enables copy
    // Cleared, so the clipboard check below can pass only through this copy.
    QApplication::clipboard()->clear();
    QSignalSpy copy(w->acCopy, &QAction::triggered);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copy.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::clipboard()->text().contains(QString::fromUtf8("Như vầy tôi nghe")),
                             kTimeout);
}

void TestSuttaView::otherTranslationButton() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->btnOtherTranslate);
    QVERIFY(w->treePane()->LocateSutta(15)); // a sutta with a second translation
    // The action is checked at once, while the toolbar button is checked with a retry because its
    // visibility may follow only after pending events.
    QVERIFY(w->acOtherTranslate->isVisible());
    QTRY_VERIFY(w->btnOtherTranslate->isVisible());
    QVERIFY(w->acOtherTranslate->isEnabled());
    // Moving to sutta 16 and back to 15 shows that the button hides and shows again with each
    // move, not just once.
    QVERIFY(w->treePane()->LocateSutta(16));
    QTRY_VERIFY(!w->btnOtherTranslate->isVisible());
    QVERIFY(w->treePane()->LocateSutta(15));
    QTRY_VERIFY(w->btnOtherTranslate->isVisible());
    QTest::mouseClick(w->btnEng, Qt::LeftButton); // only with Vietnamese content
    QTRY_VERIFY(!w->btnOtherTranslate->isVisible());
}

void TestSuttaView::keyboardReachesView() {
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 2;
    s.dm()->vLastSutta = 100; // a long page
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    // The first page may have completed before the spy existed, so a view that already has an
    // address is accepted too.
    QVERIFY(QTest::qWaitFor([&] { return !done.isEmpty() || !w->suttaView->url().isEmpty(); }, kTimeout));
    // Tab walks from the tree into the view.
    w->suttaTree->setFocus();
    // At most 30 presses of Tab. The loop stops as soon as focus is inside the view, and the check
    // after it fails if it never got there.
    for (int i = 0; i < 30 && !w->suttaView->isAncestorOf(QApplication::focusWidget()); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(w->suttaView->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(currentIdNic(w), 100); // the tree did not move on the way
    // The arrow and page keys scroll the page.
    const auto scrollY = [w] {
        auto y = std::make_shared<int>(-1);
        w->suttaView->runScript(QStringLiteral("window.scrollY"), [y](const QVariant &v) { *y = v.toInt(); });
        QTest::qWaitFor([y] { return *y >= 0; }, kTimeout);
        return *y;
    };
    QCOMPARE(scrollY(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // PageDown and Down are both sent, and the scroll takes effect in the page later, hence the
    // retry.
    QTRY_VERIFY_WITH_TIMEOUT(scrollY() > 0, kTimeout);
}

// Each row gives an action's name, caption, "category" property, tooltip, shortcuts joined by ";
// ", and enabled state as they stand right after the window opens.
void TestSuttaView::commands_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcuts");
    QTest::addColumn<bool>("enabled");
    // Captions are compared exactly, trailing blanks included. "Tìm kiếm " ends in one blank and
    // "Từ điển  " in two.
    const auto row = [](const char *n, const char *c, const char *cat, const char *hint, const char *keys, bool en) {
        QTest::newRow(n) << QString::fromLatin1(n) << QString::fromUtf8(c) << QString::fromLatin1(cat)
                         << QString::fromUtf8(hint) << QString::fromLatin1(keys) << en;
    };
    row("acExit", "Thoát", "System", "", "", true);
    row("acOption", "Tùy chọn  ", "System", "", "", true);
    row("acUpdateInfo", "Thông tin cập nhật...", "System", "", "", true);
    row("acHelp", "Hướng dẫn sử dụng", "System", "", "", true);
    row("acChangeLang", "", "System", "", "", true);
    row("acAbout", "Giới thiệu ", "", "", "", true);
    row("acDN", "&DN", "Feature", "Trường Bộ Kinh", "Alt+D", true);
    row("acMN", "&MN", "Feature", "Trung Bộ Kinh", "Alt+M", true);
    row("acAN", "&AN", "Feature", "Tăng Chi Bộ Kinh", "Alt+A", true);
    row("acSN", "&SN", "Feature", "Tương Ưng Bộ Kinh", "Alt+S", true);
    row("acKN", "&KN", "Feature", "Tiểu Bộ Kinh", "Alt+K", true);
    // Two shortcuts are written in the order the action holds them, joined as the test joins them.
    row("acSearchSutas", "Tìm kiếm ", "Feature", "", "F2; Ctrl+Shift+F", true);
    row("acDictionary", "Từ điển  ", "Feature", "", "", false);
    row("acOrganization", " Đánh dấu  ", "Feature", "", "", false);
    row("acPhapCu", "Vui học  ", "Feature", "", "", true);
    row("acPopupPC", "", "Feature", "", "", true);
    row("acCopy", "Sao chép", "Content", "Sao chép (copy) đoạn văn bản đang chọn", "Ctrl+C", false);
    row("acFindDialog", "Tìm...", "Content", "Tìm từ, ngữ, đoạn văn trong bài kinh", "Ctrl+F", true);
    row("acSelectAll", "Chọn tất cả", "Content", "Chọn tất cả văn bản", "Ctrl+A", true);
    row("acZoomIn", "Phóng to", "Content", "Hiển thị với phông chữ lớn hơn", "", true);
    row("acZoomOut", "Thu nhỏ", "Content", "Hiển thị với phông chữ nhỏ hơn", "", true);
    row("acOptionFormat", "Tùy chọn ...", "Content", "", "", true);
    row("acPrint", "In...", "Content", "In văn bản đang hiển thị", "", true);
    row("acPrintPreview", "Xem trước khi in", "Content", "Xem văn bản trước khi in", "", true);
    row("acSave", "Lưu...", "Content", "Lưu thành tập tin...", "", true);
    row("acMarginWidth0", "0", "Content", "Độ rộng lề", "", true);
    row("acMarginWidth3", "3", "Content", "", "", true);
    row("acOtherTranslate", "Bản dịch khác...", "Content", "", "", false); // no second translation at the start
    row("acFocusHighlight", "Đánh dấu đoạn kinh quan trọng", "Content", "", "", false);
    // The text after the tab is the shortcut text that Qt menus show beside the caption.
    row("acGetWord", "Xem từ điển...\tCtrl+Nhấp đúp", "Content", "", "", false); // the look-up gesture in the menu
    row("acExpandTree", "Mở rộng", "TreeSutas", "", "", true);
    row("acCollapseTree", "Thu gọn", "TreeSutas", "", "", true);
    // The favourite command's caption is made at run time: here the sutta shown is not a favourite.
    row("acFavSutta", "Đánh dấu cần quan tâm", "TreeSutas", "", "", false);
    row("acNamePAL", "Pāli", "TreeSutas", "", "", true);
    row("acNameENG", "Anh", "TreeSutas", "", "", true);
    row("acNameVIE", "Việt", "TreeSutas", "", "", true);
}

void TestSuttaView::commands() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, category);
    QFETCH(QString, hint);
    QFETCH(QString, shortcuts);
    QFETCH(bool, enabled);
    Session s;
    s.dm()->vOpenSutta = 3;
    // open() without a show checks the actions as construction and start-up leave them.
    MainWindow *w = s.open();
    auto *a = w->findChild<QAction *>(name);
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->property("category").toString(), category);
    // With no tooltip set, QAction reports its text as the tooltip, so an empty hint cannot be
    // compared and is skipped.
    if (!hint.isEmpty())
        QCOMPARE(a->toolTip(), hint);
    QStringList keys;
    for (const QKeySequence &k : a->shortcuts())
        keys << k.toString();
    // Order matters. The shortcuts are compared in the order the action returns them, in their
    // text form such as "Ctrl+Shift+F".
    QCOMPARE(keys.join("; "), shortcuts);
    QCOMPARE(a->isEnabled(), enabled);
    QVERIFY(w->actions().contains(a)); // its shortcut works anywhere in the window
}

void TestSuttaView::composition() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(w->size(), QSize(1006, 730));
    // Only the first six entries of the menu bar are pinned.
    QCOMPARE(names(w->barMenu->actions()).mid(0, 6),
             (QStringList{"acOrganization", "acDictionary", "acSearchSutas", "acPhapCu", "acOption", "acHelp"}));
    QVERIFY(!w->barMenu->isMovable());
    QCOMPARE(w->barMenu->font().family(), QStringLiteral("Segoe UI"));
    // Designed at 9 points; the stored skin applied at start gives every bar the interface font.
    QCOMPARE(w->barMenu->font().pointSize(), 10);
    QCOMPARE(w->mnuSystem->title(), QString::fromUtf8("Hệ thống"));
    QCOMPARE(names(w->mnuSystem->actions()),
             (QStringList{QString::fromUtf8("menu:Giao diện"), QString::fromUtf8("menu:Ngôn ngữ"), "acOption", "|",
                          "acHelp", "acUpdateInfo", "|", "acAbout"}));
    // Each of these submenus holds one widget action, listed by its widget's object name.
    QCOMPARE(names(w->mnuInterface->actions()), QStringList{"bcbInterface"});
    QCOMPARE(names(w->mnuLanguage->actions()), QStringList{"bcbLanguage"});
    QCOMPARE(w->bcbInterface->width(), 120);
    QCOMPARE(w->bcbLanguage->width(), 150);

    QStringList bar;
    // The widget's own name is used when it has one. A button made for a plain action has no name,
    // so the action's name is used instead. Separators and unnamed entries are left out.
    for (QAction *a : w->barContent->actions()) {
        QWidget *wid = w->barContent->widgetForAction(a);
        const QString n = wid && !wid->objectName().isEmpty() ? wid->objectName() : a->objectName();
        if (!n.isEmpty())
            bar << n;
    }
    QCOMPARE(bar, (QStringList{"acFindDialog", "acCopy", "acSelectAll", "acPrint", "acPrintPreview", "acSave",
                               "acZoomIn", "acZoomOut", "btnMarginWidth", "btnFocusHighlight", "btnOtherTranslate",
                               "btnPali", "btnViet", "btnEng", "btnParallel"}));
    QCOMPARE(w->btnMarginWidth->width(), 50);
    QCOMPARE(w->btnFocusHighlight->width(), 100);
    QCOMPARE(w->btnFocusHighlight->text(), QString::fromUtf8("Đánh dấu..."));
    QVERIFY(!w->btnFocusHighlight->isEnabled());
    // The button the bar made for the find command has the same 30 by 25 size as the collection
    // buttons.
    QCOMPARE(w->barContent->widgetForAction(w->acFindDialog)->size(), QSize(30, 25));
    QCOMPARE(w->btnDN->size(), QSize(30, 25));
    QCOMPARE(w->btnDN->toolTip(), QString::fromUtf8("Trường Bộ Kinh\n(Dìgha Nikàya)"));
    QCOMPARE(w->btnPali->toolTip(), QString::fromUtf8("Xem kinh theo Tiếng Pali"));

    QCOMPARE(names(w->ppContent->actions()), (QStringList{"acBack",
                                                          "acForward",
                                                          "|",
                                                          "acFindDialog",
                                                          "|",
                                                          "acCopy",
                                                          "acSelectAll",
                                                          "|",
                                                          "acPrint",
                                                          "acPrintPreview",
                                                          "acSave",
                                                          "|",
                                                          "acZoomIn",
                                                          "acZoomOut",
                                                          QString::fromUtf8("menu:Độ rộng lề"),
                                                          "|",
                                                          "acOptionFormat",
                                                          "|",
                                                          "acFocusHighlight",
                                                          "acFavSutta",
                                                          "acGetWord"}));
    QCOMPARE(names(w->ppTreeSutas->actions()),
             (QStringList{"acShowIndexSutas", QString::fromUtf8("menu:Hiển thị tên bài kinh theo tiếng"), "|",
                          "acExpandTree", "acCollapseTree", "|", "acFavSutta", "acOtherTranslate"}));
    QCOMPARE(names(w->ppMarginWidth->actions()),
             (QStringList{"acMarginWidth0", "acMarginWidth1", "acMarginWidth2", "acMarginWidth3"}));
    QCOMPARE(w->splMain->handleWidth(), 1);
    // The first pane of the main splitter, the tree, starts 320 wide.
    QCOMPARE(w->splMain->sizes().first(), 320);
    QCOMPARE(w->suttaTree->header()->isHidden(), true);
    // At the design size every control of the content row fits without an overflow menu.
    QVERIFY(w->treePane()->LocateSutta(15));
    QTRY_VERIFY(w->btnOtherTranslate->isVisible());
    // A toolbar moves controls that do not fit into its overflow menu. So each control must be
    // visible and lie wholly inside the bar. A failure names the control.
    for (QWidget *b : {static_cast<QWidget *>(w->btnEng), static_cast<QWidget *>(w->btnPali),
                       w->barContent->widgetForAction(w->acFindDialog), static_cast<QWidget *>(w->btnMarginWidth)})
        QVERIFY2(b->isVisible() && w->barContent->rect().contains(b->geometry()), qPrintable(b->objectName()));
}

int main(int argc, char *argv[]) {
    // Runs before the QApplication is built. The test object only exists afterwards, so this step
    // cannot move into initTestCase.
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestSuttaView t;
    // Runs the slots in the order declared and returns non-zero when any test fails, which becomes
    // the exit code.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_suttaview.moc"
