// The reading session with the main window showing it: what tool windows ask of it (a sutta of any collection, the
// search phrase every page load marks, marks made and cleared), and sequences of the reader's own commands through
// the real widgets, after each of which the tree, the page, its title and a capture name one sutta and Back and
// Forward hold only suttas the reader chose.
#include "ReaderTestSupport.h"
#include "notes/HighlightsWindow.h"
#include "notes/NotesTestSupport.h"
#include "reader/CollectionTreeModel.h"
#include "reader/SearchWindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

using namespace ReaderTest;

class TestReadingSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    void showSutta_data();
    void showSutta();
    void searchPhraseAndMarks();
    void oneSuttaEverywhere_data();
    void oneSuttaEverywhere();
};

namespace {

int markCount(HtmlView *view) {
    return documentHtml(view).count(QLatin1String("data-htmlview-mark"));
}

QString sampleLine(int idNic) {
    return QString::fromUtf8("(Bài mẫu số %1)").arg(idNic);
}

// The reader at work on the main window, one command at a time through the widgets a person uses.
class Reader_ {
public:
    explicit Reader_(MainWindow *window) : w(window) {}

    // Runs one step; returns whether it was the reader choosing a row (a Back or Forward, or a filter's first row,
    // is not).
    bool run(const QString &step) {
        const QString arg = step.section(QLatin1Char(' '), 1);
        const int n = arg.toInt();
        QTreeView *tree = w->suttaTree;
        if (step.size() == 2 && step == step.toUpper()) { // "MN": the collection button
            QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("btn") + step), Qt::LeftButton);
        } else if (step.startsWith(QLatin1String("Alt+"))) { // "Alt+A": the collection command's key
            activate(w);
            QTest::keyClick(w, Qt::Key(step.at(4).unicode()), Qt::AltModifier);
        } else if (step.startsWith(QLatin1String("tree "))) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowPoint(n));
        } else if (step.startsWith(QLatin1String("type "))) {
            w->edFilterSutta->setFocus();
            typeText(w->edFilterSutta, arg);
            return false;
        } else if (step.startsWith(QLatin1String("filter "))) {
            w->edFilterSutta->setFocus();
            QTest::keyClick(w->edFilterSutta, arg == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
        } else if (step.startsWith(QLatin1String("search "))) {
            activate(w);
            QTest::keyClick(w, Qt::Key_F2);
            SearchWindow *f = searchWindow();
            f->edSearchText->selectAll();
            typeText(f->edSearchText, arg);
            QTest::keyClick(f->edSearchText, Qt::Key_Return);
        } else if (step.startsWith(QLatin1String("hit "))) {
            SearchWindow *f = searchWindow();
            const QList<SearchResultRow> &rows = f->mdSearchResult->rows();
            int row = 0;
            while (row < rows.size() && rows[row].hit.idNic != n)
                ++row;
            const QRect cell = f->gSutas->visualRect(f->mdSearchResult->index(row, SearchResultModel::ColNameVie));
            QTest::mouseClick(f->gSutas->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (step == QLatin1String("close search")) {
            activate(searchWindow());
            QTest::keyClick(searchWindow(), Qt::Key_Escape);
            return false;
        } else if (step.startsWith(QLatin1String("highlights "))) {
            // The browser opened, its highlight of sutta n chosen, then its button that opens the sutta pressed.
            QTest::mouseClick(w->barMenu->widgetForAction(w->acOrganization), Qt::LeftButton);
            HighlightsWindow *b = browser();
            clickHighlight(b, n);
            QTest::mouseClick(b->highlightBar->widgetForAction(b->bIsViewSutta), Qt::LeftButton);
        } else if (step.startsWith(QLatin1String("highlight "))) {
            clickHighlight(browser(), n);
        } else if (step.endsWith(QLatin1String(" key"))) {
            activate(w);
            QTest::keyClick(w, step.startsWith(QLatin1String("back")) ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier);
            return false;
        } else if (step.endsWith(QLatin1String(" menu"))) {
            // The page's own menu, opened by a right click on the page.
            QWidget *page = pageWidget();
            QTest::mouseClick(page, Qt::RightButton, {}, page->rect().center());
            if (!QTest::qWaitFor([this] { return w->ppContent->isVisible(); }, kTimeout))
                qWarning("The page's menu did not open");
            QAction *a = step.startsWith(QLatin1String("back")) ? w->acBack : w->acForward;
            QTest::mouseClick(w->ppContent, Qt::LeftButton, {}, w->ppContent->actionGeometry(a).center());
            return false;
        } else if (step.endsWith(QLatin1String(" tree"))) {
            // The mouse's side button with the pointer over another row of the tree.
            const Qt::MouseButton button = step.startsWith(QLatin1String("back")) ? Qt::BackButton : Qt::ForwardButton;
            QTest::mouseClick(tree->viewport(), button, {}, rowPoint(w->treePane()->treeRows().first().idNic));
            return false;
        } else if (step.endsWith(QLatin1String(" page"))) {
            const Qt::MouseButton button = step.startsWith(QLatin1String("back")) ? Qt::BackButton : Qt::ForwardButton;
            QWidget *page = pageWidget();
            QTest::mouseClick(page, button, {}, page->rect().center());
            return false;
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
        return true;
    }

    // The point of the tree's row of a sutta or chapter, scrolled into view.
    QPoint rowPoint(int idNic) const {
        Reader::CollectionTreeModel *m = w->treePane()->treeModel();
        const QModelIndex idx = m->indexOfRow(m->findIdNic(idNic), w->suttaTree->treePosition());
        w->suttaTree->scrollTo(idx);
        return w->suttaTree->visualRect(idx).center();
    }

    // The widget of the page that takes the mouse (the browser engine's own), once there is one.
    QWidget *pageWidget() const {
        activate(w);
        w->suttaView->setFocus();
        QTest::qWaitFor(
            [this] { return QApplication::focusWidget() && w->suttaView->isAncestorOf(QApplication::focusWidget()); },
            kTimeout);
        return QApplication::focusWidget();
    }

    // Key by key, as typed; letters beyond ASCII too, which QTest::keyClicks does not type.
    static void typeText(QWidget *widget, const QString &text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    static void activate(QWidget *window) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning() << window->objectName() << "did not become active";
    }
    static SearchWindow *searchWindow() {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<SearchWindow *>(top); f && f->isVisible())
                return f;
        return nullptr;
    }
    static HighlightsWindow *browser() {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<HighlightsWindow *>(top); b && b->isVisible())
                return b;
        return nullptr;
    }
    static void clickHighlight(HighlightsWindow *b, int idNic) {
        const Notes::HighlightDataSet &ds = *Modules::notesDatabase()->highlights;
        for (int i = 0; i < ds.recordCount(); ++i)
            if (ds.row(i).values[Notes::NIC_SUT].toInt() == idNic) {
                const QModelIndex cell = b->highlightGrid->model()->index(i, Notes::HighlightDataSet::ColTitle);
                QTest::mouseClick(b->highlightGrid->viewport(), Qt::LeftButton, {},
                                  b->highlightGrid->visualRect(cell).center());
            }
    }

    MainWindow *w;
};

// The places of Back and Forward by sutta, the current one in brackets: "1 [3] 40".
QString historyText(const Reader::ReadingHistory &h) {
    QStringList parts;
    for (int i = 0; i < h.places().size(); ++i) {
        const QString n = QString::number(h.places()[i].idNic);
        parts << (i == h.index() ? QLatin1Char('[') + n + QLatin1Char(']') : n);
    }
    return parts.join(QLatin1Char(' '));
}

void addHighlights() {
    NotesDatabase &clients = *Modules::notesDatabase();
    if (!NotesTest::storedIds(clients).isEmpty())
        return; // the sample's user database is shared by the tests of this program
    NotesTest::insertHighlight(clients, {.id = 1, .nik = 1, .nic = 3, .title = QStringLiteral("Tâm an")});
    NotesTest::insertHighlight(clients, {.id = 2, .nik = 2, .nic = 40, .title = QStringLiteral("Trung đạo")});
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
    MainWindow *w = s.openShown();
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
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->suttaView).contains(sampleLine(idNic)), kTimeout);
}

void TestReadingSession::searchPhraseAndMarks() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    ReadingSession &host = w->session();
    HtmlView *view = w->suttaView;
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

// Each row is what a reader does, one step at a time: collection buttons and their keys, tree clicks, typing in
// the filter box and its arrow keys, search hits, the highlights browser, and Back and Forward by the keys, the
// page's menu and the mouse's side buttons over the tree and over the page. The start is the first sutta of DN.
void TestReadingSession::oneSuttaEverywhere_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("shown");       // the row shown at the end
    QTest::addColumn<QString>("history"); // Back and Forward at the end
    QTest::addColumn<QString>("filter");  // the filter box at the end
    QTest::newRow("collection buttons, their keys and tree clicks")
        << QStringList{"tree 3", "MN", "tree 40", "Alt+A", "back key", "back key", "forward key"} << 40
        << "1 3 35 [40] 187"
        << "";
    QTest::newRow("a search hit in another collection goes straight there")
        << QStringList{"tree 5", "search mn 10", "close search", "back key"} << 5 << "1 [5] 44"
        << "";
    QTest::newRow("search hits one after another, Back by the page's menu")
        << QStringList{QString::fromUtf8("search (Bài mẫu số 4"), "hit 41", "hit 4", "back menu", "back menu"} << 4
        << "1 [4] 41 4"
        << "";
    QTest::newRow("typing in the filter is not choosing; Back clears a filter that hides its sutta")
        << QStringList{"tree 3", QString::fromUtf8("type trăng"), "back key"} << 3 << "1 [3]"
        << "";
    QTest::newRow("the filter box's arrow keys choose")
        << QStringList{QString::fromUtf8("type trăng"), "filter down", "filter up", "back key"} << 26 << "1 [26] 18"
        << QString::fromUtf8("trăng");
    QTest::newRow("the highlights browser goes straight to its suttas")
        << QStringList{"highlights 3", "highlight 40", "highlight 3", "back page", "back page"} << 3 << "1 [3] 40 3"
        << "";
    QTest::newRow("side buttons over the tree")
        << QStringList{"tree 2", "tree 3", "back tree", "back tree", "forward tree"} << 2 << "1 [2] 3"
        << "";
    QTest::newRow("side buttons over the page")
        << QStringList{"MN", "tree 36", "back page", "back page", "forward page"} << 35 << "1 [35] 36"
        << "";
    QTest::newRow("a chapter is shown, not kept for Back")
        << QStringList{"tree 3", "tree 4002", "back key", "forward key"} << 3 << "1 [3]"
        << "";
}

void TestReadingSession::oneSuttaEverywhere() {
    QFETCH(QStringList, steps);
    QFETCH(int, shown);
    QFETCH(QString, history);
    QFETCH(QString, filter);
    Session s(Fixtures::Nikaya | Fixtures::Client);
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    addHighlights();
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->resize(1000, 700);
    Reader_ reader(w);
    QSet<int> chosen{1}; // the start sutta counts as chosen
    for (const QString &step : steps) {
        const bool choice = reader.run(step);
        if (QTest::currentTestFailed())
            return;
        const ReadingSession &session = w->session();
        // The tree stands on the session's row, in its collection.
        const Reader::TreeRow *row = w->treePane()->currentTreeRow();
        QVERIFY2(row, qPrintable(step));
        QCOMPARE(row->idNic, session.row());
        QVERIFY(w->treePane()->collectionButton(session.collection())->isChecked());
        // The page shows that row, titled by its name; a capture would file a passage under it.
        const int sutta = row->isNode() ? 0 : row->idNic;
        QTRY_VERIFY2_WITH_TIMEOUT(plainText(w->suttaView).contains(row->isNode() ? row->nameVie : sampleLine(sutta)),
                                  qPrintable(step + QStringLiteral(": the page is not the tree's row")), kTimeout);
        QCOMPARE(w->suttaPane()->pageSutta(), sutta);
        QCOMPARE(w->suttaView->documentTitle(), row->nameVie);
        QCOMPARE(w->suttaPane()->pageContent().idNic, sutta);
        // Back and Forward hold only what the reader chose.
        if (choice && sutta)
            chosen << sutta;
        for (const Reader::Place &place : session.history().places())
            QVERIFY2(chosen.contains(place.idNic),
                     qPrintable(QStringLiteral("%1: %2 was never chosen").arg(step).arg(place.idNic)));
    }
    QCOMPARE(w->session().row(), shown);
    QCOMPARE(historyText(w->session().history()), history);
    QCOMPARE(w->edFilterSutta->text(), filter);
}

int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestReadingSession t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_readingsession.moc"
