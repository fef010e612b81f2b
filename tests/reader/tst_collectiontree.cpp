// The collection tree of the main window over the sample data: start place, collections, filter box,
// name columns, numbers and markers.
#include "ReaderTestSupport.h"
#include "dhammapada/VersePopup.h"
#include "reader/CollectionTreeModel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

using namespace ReaderTest;
using Reader::CollectionTreeModel;

class TestCollectionTree : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs before every test slot, so calling dataDir here writes the default sample
    // databases into their cached temporary folder once, and an empty path stops the run before
    // any Session tries to open them.
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    void startPlace_data();
    void startPlace();
    void treeShape();
    void collectionCommandKeepsFilter();
    void filter_data();
    void filter();
    void filterKeys();
    void filterKeyReloads_data();
    void filterKeyReloads();
    void collectionShowsTreeTop();
    void nameColumns();
    void nameColumnsShowWholeNames_data();
    void nameColumnsShowWholeNames();
    void treeWidthKept();
    void numberColumn();
    void markerHook();
};

// Each row stores a start mode (openSutta) and a last place in the database module, then names the
// collection, the single checked button and the current ID_NIC expected after opening. For
// example, "last sutta gone" stores sutta 5 under collection 3, which holds no such row, so the
// tree falls back to its first row, 187.
void TestCollectionTree::startPlace_data() {
    QTest::addColumn<int>("openSutta");
    QTest::addColumn<int>("lastNikaya");
    QTest::addColumn<int>("lastSutta");
    QTest::addColumn<bool>("upper"); // the injected random source answers its upper bound
    QTest::addColumn<int>("nikaya");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("idNic"); // -1: empty tree

    QTest::newRow("last sutta") << 1 << 2 << 100 << false << 2 << "btnMN" << 100;
    QTest::newRow("last sutta gone: first row") << 1 << 3 << 5 << false << 3 << "btnAN" << 187;
    // A random source that always answers its lower bound lands on collection 1 and its first
    // sutta. The next row answers the upper bound and lands on collection 5.
    QTest::newRow("random, low bounds") << 2 << 4 << 250 << false << 1 << "btnDN" << 1;
    QTest::newRow("random, high bounds") << 2 << 4 << 250 << true << 5 << "btnKN" << 416;
    QTest::newRow("first collection") << 3 << 4 << 250 << false << 1 << "btnDN" << 1;
    // A stored collection of 9 is kept as the session's collection but matches no button, so the
    // tree stays empty and currentIdNic reports -1.
    QTest::newRow("stored collection outside 1-5") << 1 << 9 << 100 << false << 9 << "" << -1;
    QTest::newRow("stored after a chapter") << 1 << 0 << 0 << false << 0 << "" << -1;
}

// The start fields are written into the database module before open() because the window reads
// them while it is being built. Setting them after open() would leave the default start place in
// force.
void TestCollectionTree::startPlace() {
    QFETCH(int, openSutta);
    QFETCH(int, lastNikaya);
    QFETCH(int, lastSutta);
    QFETCH(bool, upper);
    QFETCH(int, nikaya);
    QFETCH(QString, button);
    QFETCH(int, idNic);
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = openSutta;
    s.dm()->vLastNikaya = lastNikaya;
    s.dm()->vLastSutta = lastSutta;
    // The injected source replaces Reader's random choice for this Session only. The Session
    // destructor resets it to an empty function, so later tests get the normal source back.
    Reader::setRandomSource([upper](int lo, int hi) { return upper ? hi : lo; });
    MainWindow *w = s.open();
    QCOMPARE(w->session().collection(), nikaya);
    QCOMPARE(GlobalHostApp, 2);
    // Gathers the object names of every checked collection button, so a second checked button
    // fails the compare as surely as a missing one.
    const QList<QToolButton *> buttons = {w->btnDN, w->btnMN, w->btnAN, w->btnSN, w->btnKN};
    QStringList down;
    for (QToolButton *b : buttons)
        if (b->isChecked())
            down << b->objectName();
    QCOMPARE(down, button.isEmpty() ? QStringList() : QStringList{button});
    QCOMPARE(currentIdNic(w), idNic);
    // A negative expected ID_NIC marks the empty-tree case: no rows, nothing shown, and a view
    // holding exactly the placeholder page built from the same text.
    if (idNic < 0) {
        QCOMPARE(w->treePane()->treeRows().size(), 0);
        QCOMPARE(shownSutta(w), 0);
        QCOMPARE(QString::fromUtf8(w->suttaView->html()),
                 QString::fromUtf8(Scripture::placeholderPage(QString::fromUtf8("Chưa có dữ liệu..."))));
    } else {
        QCOMPARE(shownSutta(w), idNic);
        QCOMPARE(shownNikaya(w), nikaya);
        // Book and chapter nodes are exempt, and collection 5 skips the range test. For the other
        // collections, every sutta row loaded must fall inside the collection's random start
        // range.
        for (const Reader::TreeRow &r : w->treePane()->treeRows())
            QVERIFY(r.isNode() || Scripture::randomStartRange(nikaya).contains(r.idNic) || nikaya == 5);
    }
    // No start place may raise a message box. The Session hook would have recorded any such
    // message here instead of showing it.
    QVERIFY(s.messages.isEmpty());
}

// Opens MN at sutta 40 and checks the loaded rows: their count, their order, how they nest, the
// sample's name and content rules, and the located row.
void TestCollectionTree::treeShape() {
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 2;
    s.dm()->vLastSutta = 40;
    MainWindow *w = s.open();
    const QList<Reader::TreeRow> &rows = w->treePane()->treeRows();
    CollectionTreeModel *m = w->treePane()->treeModel();
    // MN of the sample: three books of 50, 50 and 52 suttas in chapters of up to ten.
    int suttas = 0, nodes = 0;
    for (const Reader::TreeRow &r : rows)
        (r.isNode() ? nodes : suttas)++;
    QCOMPARE(suttas, 152);
    // Books of 50, 50 and 52 suttas split into chapters of up to ten give 5 + 5 + 6 = 16 chapters,
    // plus the 3 book nodes.
    QCOMPARE(nodes, 3 + 16);
    // Only rows whose parent key is null sit at the model's top level, so the root holds just the
    // three books.
    QCOMPARE(m->rowCount(), 3); // the books, whose parent key is null
    // Rows arrive by ascending ID_NIC: suttas first, then nodes.
    for (int i = 1; i < rows.size(); ++i)
        QVERIFY(rows[i - 1].idNic < rows[i].idNic);
    // A chapter holds its suttas in number order; every row is reachable and expanded.
    const QModelIndex book = m->index(0, 0);
    // The first chapter of the first book must hold ids 35 to 44. MN's numbering starts at 35
    // because DN's 34 suttas take ids 1 to 34.
    const QModelIndex chapter = m->index(0, 0, book);
    QVERIFY(w->suttaTree->isExpanded(book) && w->suttaTree->isExpanded(chapter));
    QCOMPARE(m->rowCount(chapter), 10);
    for (int r = 0; r < 10; ++r)
        QCOMPARE(m->rows()[m->queryRowOf(m->index(r, 0, chapter))].idNic, 35 + r);
    for (const Reader::TreeRow &r : rows) {
        if (r.isNode())
            continue;
        // In the sample, only suttas whose id ends in 5 carry other content.
        QCOMPARE(r.hasOtherContent, r.idNic % 10 == 5 ? 1 : 0);
        if (r.idNic % 7 == 3)
            QCOMPARE(r.nameEng, r.namePal); // no English name: the Pali one stands in
        else
            QVERIFY(r.nameEng != r.namePal);
        QCOMPARE(r.favSutta, 0); // no marker without the favourites lookup
    }
    // The located row must also be selected, not just current, so that it is highlighted.
    QCOMPARE(currentIdNic(w), 40);
    QVERIFY(w->suttaTree->selectionModel()->isRowSelected(w->suttaTree->currentIndex().row(),
                                                          w->suttaTree->currentIndex().parent()));
}

// A filter typed before switching collections must stay in force across the collection command's
// reload.
void TestCollectionTree::collectionCommandKeepsFilter() {
    Session s;
    s.dm()->vOpenSutta = 3;
    // The window is shown and exposed because the later mouse click needs a visible button.
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->edFilterSutta->setText(QStringLiteral("kinh"));
    w->acAN->trigger();
    QCOMPARE(w->session().collection(), 3);
    QVERIFY(w->btnAN->isChecked() && !w->btnDN->isChecked());
    QCOMPARE(currentIdNic(w), 187); // the first row; only the start load locates
    int suttas = 0;
    for (const Reader::TreeRow &r : w->treePane()->treeRows()) {
        if (r.isNode())
            continue;
        ++suttas;
        // AN's ids run from 187 to 221, which is 35 ids, so the count of 35 means every AN sutta
        // matches "kinh" and none is lost or doubled.
        QVERIFY(r.idNic >= 187 && r.idNic <= 221);
    }
    QCOMPARE(suttas, 35);
    // A button press runs the same command.
    QTest::mouseClick(w->btnSN, Qt::LeftButton);
    QCOMPARE(w->session().collection(), 4);
    // SN's first row is 222, the id right after AN's last sutta.
    QCOMPARE(currentIdNic(w), 222);
}

void TestCollectionTree::filter_data() {
    QTest::addColumn<int>("nameLang");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("expectSome");
    QTest::newRow("Vietnamese word") << 1 << QString::fromUtf8("pháp") << true;
    // Leading and trailing blanks must be trimmed, and capitals, including Vietnamese letters,
    // must match lower-case names.
    QTest::newRow("Vietnamese capitals") << 1 << QString::fromUtf8("  ĐẠO LỘ ") << true;
    QTest::newRow("Pali") << 0 << QStringLiteral("sati") << true;
    QTest::newRow("English") << 2 << QStringLiteral("the") << true;
    QTest::newRow("English drops suttas without an English name") << 2 << QStringLiteral("a") << true;
    QTest::newRow("nothing matches") << 1 << QStringLiteral("zzzz") << false;
    QTest::newRow("blanks only: unfiltered") << 1 << QStringLiteral("   ") << true;
    // SQL wildcard and quote characters must match literally and raise no message. The expectation
    // in filter() drops every sutta when the needle holds % or _.
    QTest::newRow("wildcards and quotes") << 1 << QStringLiteral("%_'\";--") << false;
    // A needle of 300 characters, longer than any name, simply matches nothing.
    QTest::newRow("longer than a name") << 1 << QString(300, QLatin1Char('x')) << false;
}

// Loads MN unfiltered as the reference, sets the name language and the filter, reloads, and
// compares the result with an expectation rebuilt from the reference rows.
void TestCollectionTree::filter() {
    QFETCH(int, nameLang);
    QFETCH(QString, filter);
    QFETCH(bool, expectSome);
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 2;
    MainWindow *w = s.open();
    // ViewSuttaName picks the name the filter compares against: 0 for Pali, 1 for Vietnamese, 2
    // for English, as the expectation below reads them.
    w->treePane()->ViewSuttaName(nameLang);
    const QList<Reader::TreeRow> all = w->treePane()->treeRows();
    w->edFilterSutta->setText(filter);
    // Reloads explicitly with the new text, so the compare sees the filtered rows whatever setText
    // itself triggers.
    w->treePane()->LoadContentData();
    QVERIFY2(s.messages.isEmpty(), qPrintable(s.messages.join('\n')));

    // The expectation keeps nodes always, keeps everything for a blank needle, and otherwise keeps
    // a case-insensitive substring match on the chosen name.
    const QString needle = filter.trimmed().toLower();
    QList<int> expected;
    for (const Reader::TreeRow &r : all) {
        const QString name = nameLang == 0 ? r.namePal : nameLang == 1 ? r.nameVie : r.nameEng;
        const bool storedEnglish = r.idNic % 7 != 3;
        const bool keep = r.isNode() || needle.isEmpty() ||
                          ((nameLang != 2 || storedEnglish) && name.toLower().contains(needle) &&
                           !needle.contains(QLatin1Char('%')) && !needle.contains(QLatin1Char('_')));
        if (keep)
            expected << r.idNic;
    }
    QList<int> got;
    for (const Reader::TreeRow &r : w->treePane()->treeRows())
        got << r.idNic;
    QCOMPARE(got, expected);
    // Ids below 3000 are counted as suttas and the rest as nodes.
    const int suttas = int(std::count_if(got.begin(), got.end(), [](int id) { return id < 3000; }));
    QCOMPARE(suttas > 0, expectSome);
    // Chapters stay even when none of their suttas does.
    QCOMPARE(got.size() - suttas, 19);
}

// Opens DN at sutta 5 and drives the filter box with keys. Arrows move the tree's current row,
// Return and Enter do nothing, typing reloads once per keystroke, and a double click triggers the
// verse popup action.
void TestCollectionTree::filterKeys() {
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 1;
    s.dm()->vLastSutta = 5;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    // Each reload resets the tree model, so counting modelReset signals counts reloads.
    QSignalSpy reloads(w->treePane()->treeModel(), &QAbstractItemModel::modelReset);
    QLineEdit *ed = w->edFilterSutta;
    ed->setFocus();

    QTest::keyClick(ed, Qt::Key_Down);
    QCOMPARE(currentIdNic(w), 6);
    QCOMPARE(shownSutta(w), 6); // the page follows the tree
    QTest::keyClick(ed, Qt::Key_Up);
    QTest::keyClick(ed, Qt::Key_Up);
    // Two Ups from sutta 6 reach sutta 4.
    QCOMPARE(currentIdNic(w), 4);
    QTest::keyClick(ed, Qt::Key_Return);
    QTest::keyClick(ed, Qt::Key_Enter);
    // Neither Return nor Enter may reload the tree or move its current row.
    QCOMPARE(reloads.size(), 0);
    QCOMPARE(currentIdNic(w), 4);

    // Up on the first row and Down on the last row stay put.
    w->treePane()->LocateSutta(1);
    // Sutta 1 is the lowest id in DN, and the test expects Up there to leave it current.
    QTest::keyClick(ed, Qt::Key_Up);
    QCOMPARE(currentIdNic(w), 1);
    // Rows come in ascending ID_NIC with nodes after suttas, so the last entry is the row with the
    // highest id.
    const int last = w->treePane()->treeRows().last().idNic;
    QVERIFY(w->treePane()->LocateSutta(last));
    QTest::keyClick(ed, Qt::Key_Down);
    QCOMPARE(currentIdNic(w), last);
    QCOMPARE(reloads.size(), 0);

    // Typing reloads, narrowing as the user types and widening on delete.
    QTest::keyClicks(ed, QStringLiteral("zz"));
    // Each of the two letters reloads once. No name contains "zz", so only nodes remain.
    QCOMPARE(reloads.size(), 2);
    for (const Reader::TreeRow &r : w->treePane()->treeRows())
        QVERIFY(r.isNode());
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClick(ed, Qt::Key_Backspace);
    // The two deletions reload twice more and bring back the unfiltered DN tree, with sutta 1
    // current.
    QCOMPARE(reloads.size(), 4);
    QCOMPARE(currentIdNic(w), 1);
    QCOMPARE(w->treePane()->treeRows().size(), 34 + 5 + 3); // DN: 34 suttas, 5 chapters in 3 books

    // A double click asks for the verse popup (its own tests look at the popup).
    QSignalSpy popup(w->acPopupPC, &QAction::triggered);
    QTest::mouseDClick(ed, Qt::LeftButton);
    QCOMPARE(popup.size(), 1);
    // Deletes the popup the double click opened before the Session tears the window down.
    delete openVersePopup();
}

// Each row loads the tree with a filter text, puts sutta 5 current, and presses one key. Only keys
// that change the text reload. Any other key must leave the text alone and leave the tree on the
// given row: 5, or 6 and 4 for Down and Up.
void TestCollectionTree::filterKeyReloads_data() {
    QTest::addColumn<QString>("text"); // the filter the tree was loaded with, the cursor at its end
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("reloads");
    QTest::addColumn<int>("idNic"); // the row after the key when nothing reloads
    const QString kinh = QStringLiteral("kinh");
    const int none = Qt::NoModifier;
    QTest::newRow("letter") << kinh << int(Qt::Key_A) << none << true << 0;
    QTest::newRow("blank") << QString() << int(Qt::Key_Space) << none << true << 0;
    QTest::newRow("backspace") << kinh << int(Qt::Key_Backspace) << none << true << 0;
    // Backspace in an empty box and Delete with the cursor at the end change no text, so neither
    // may reload.
    QTest::newRow("backspace, nothing to delete") << QString() << int(Qt::Key_Backspace) << none << false << 5;
    QTest::newRow("delete at the end") << kinh << int(Qt::Key_Delete) << none << false << 5;
    QTest::newRow("shift") << kinh << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false << 5;
    QTest::newRow("ctrl") << kinh << int(Qt::Key_Control) << int(Qt::ControlModifier) << false << 5;
    QTest::newRow("alt") << kinh << int(Qt::Key_Alt) << int(Qt::AltModifier) << false << 5;
    QTest::newRow("tab") << kinh << int(Qt::Key_Tab) << none << false << 5;
    QTest::newRow("shift+tab") << kinh << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << 5;
    QTest::newRow("home") << kinh << int(Qt::Key_Home) << none << false << 5;
    QTest::newRow("end") << kinh << int(Qt::Key_End) << none << false << 5;
    QTest::newRow("left") << kinh << int(Qt::Key_Left) << none << false << 5;
    QTest::newRow("right") << kinh << int(Qt::Key_Right) << none << false << 5;
    // This is the same A key as the "letter" row, but with Control it selects the text instead of
    // typing, so nothing reloads.
    QTest::newRow("select all") << kinh << int(Qt::Key_A) << int(Qt::ControlModifier) << false << 5;
    QTest::newRow("copy") << kinh << int(Qt::Key_C) << int(Qt::ControlModifier) << false << 5;
    QTest::newRow("return") << kinh << int(Qt::Key_Return) << none << false << 5;
    QTest::newRow("down") << kinh << int(Qt::Key_Down) << none << false << 6;
    QTest::newRow("up") << kinh << int(Qt::Key_Up) << none << false << 4;
}

void TestCollectionTree::filterKeyReloads() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, reloads);
    QFETCH(int, idNic);
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 1;
    s.dm()->vLastSutta = 5;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QLineEdit *ed = w->edFilterSutta;
    ed->setText(text);
    w->treePane()->LoadContentData();
    QVERIFY(w->treePane()->LocateSutta(5));
    QCOMPARE(shownSutta(w), 5);
    ed->setFocus();
    // The spy starts after the setup load and LocateSutta, so only a reload caused by the single
    // key press is counted.
    QSignalSpy reloadSpy(w->treePane()->treeModel(), &QAbstractItemModel::modelReset);
    QTest::keyClick(ed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(reloadSpy.size(), reloads ? 1 : 0);
    if (!reloads) {
        QCOMPARE(currentIdNic(w), idNic);
        QCOMPARE(shownSutta(w), idNic);
        // When nothing reloads, the key must also have left the filter text unchanged.
        QCOMPARE(ed->text(), text);
    }
}

void TestCollectionTree::collectionShowsTreeTop() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->activateWindow(); // the collection shortcuts belong to the active window
    QVERIFY(QTest::qWaitForWindowActive(w));
    QScrollBar *bar = w->suttaTree->verticalScrollBar();
    // The keys run in order and D comes last, which is why the collection ends as 1. Before each
    // key, the tree is scrolled to the bottom so that a jump back to the top can be seen.
    for (const Qt::Key key : {Qt::Key_M, Qt::Key_K, Qt::Key_D}) {
        w->suttaTree->setFocus();
        w->suttaTree->scrollToBottom();
        QVERIFY2(bar->value() > 0, "the collection must be longer than the tree's height");
        QTest::keyClick(w->suttaTree, key, Qt::AltModifier);
        QCOMPARE(bar->value(), 0);
        // The first book and its first chapter are in sight above the current sutta.
        const QModelIndex book = w->treePane()->treeModel()->index(0, w->suttaTree->treePosition());
        const QRect viewport = w->suttaTree->viewport()->rect();
        QVERIFY(viewport.contains(w->suttaTree->visualRect(book)));
        QVERIFY(viewport.contains(w->suttaTree->visualRect(w->suttaTree->currentIndex())));
        // The current row after a collection switch must be a sutta, not a book or chapter node.
        QVERIFY(w->treePane()->currentTreeRow() && !w->treePane()->currentTreeRow()->isNode());
    }
    QCOMPARE(w->session().collection(), 1);
}

void TestCollectionTree::nameColumns() {
    Session s;
    s.dm()->vOpenSutta = 3;
    // vLanguageSutta 0 is Pali content, so the start state expects the Pali name column and
    // action.
    s.dm()->vLanguageSutta = 0;
    MainWindow *w = s.open();
    // At start the tree names follow the content language.
    QVERIFY(w->btnPali->isChecked());
    QVERIFY(w->treePane()->nameColumnShown(Reader::NamePali));
    QVERIFY(!w->treePane()->nameColumnShown(Reader::NameVie) && !w->treePane()->nameColumnShown(Reader::NameEng));
    QVERIFY(w->acNamePAL->isChecked());
    QCOMPARE(w->suttaTree->treePosition(), int(CollectionTreeModel::ColNamePal));

    // Choosing English replaces the Pali column rather than adding a second one, and only one of
    // the three name actions stays checked.
    w->acNameENG->trigger();
    QVERIFY(w->treePane()->nameColumnShown(Reader::NameEng) && !w->treePane()->nameColumnShown(Reader::NamePali));
    QVERIFY(w->acNameENG->isChecked() && !w->acNamePAL->isChecked() && !w->acNameVIE->isChecked());
    // Picking a name language does not reload; the next filtered load uses it, and columns survive reloads.
    w->acMN->trigger();
    QVERIFY(w->treePane()->nameColumnShown(Reader::NameEng) && !w->treePane()->nameColumnShown(Reader::NameVie));

    // A value outside 0 to 2 hides every name column and unchecks all three name actions.
    w->treePane()->ViewSuttaName(7);
    QVERIFY(!w->treePane()->nameColumnShown(0) && !w->treePane()->nameColumnShown(1) &&
            !w->treePane()->nameColumnShown(2));
    QVERIFY(!w->acNamePAL->isChecked() && !w->acNameVIE->isChecked() && !w->acNameENG->isChecked());

    // The interface language may show a second name column beside the one picked.
    w->acNameVIE->trigger();
    // setNameColumnShown adds the Pali column without changing the checked action, which stays on
    // Vietnamese.
    w->treePane()->setNameColumnShown(Reader::NamePali, true);
    QVERIFY(w->treePane()->nameColumnShown(Reader::NamePali) && w->treePane()->nameColumnShown(Reader::NameVie));
    QVERIFY(w->acNameVIE->isChecked() && !w->acNamePAL->isChecked());
}

// Each row sets the content language and collection and gives how many name columns the opened
// tree shows.
void TestCollectionTree::nameColumnsShowWholeNames_data() {
    QTest::addColumn<int>("contentLang");
    QTest::addColumn<int>("nikaya");
    QTest::addColumn<int>("columns"); // name columns shown
    QTest::newRow("Pali content, Vietnamese interface") << 0 << 2 << 2;
    QTest::newRow("Pali content, long collection") << 0 << 5 << 2;
    QTest::newRow("Vietnamese content") << 1 << 2 << 1;
}

void TestCollectionTree::nameColumnsShowWholeNames() {
    QFETCH(int, contentLang);
    QFETCH(int, nikaya);
    QFETCH(int, columns);
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = nikaya;
    s.dm()->vLanguageSutta = contentLang;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QTreeView *tree = w->suttaTree;
    QHeaderView *header = tree->header();
    QList<int> shown;
    for (int c : {CollectionTreeModel::ColNameVie, CollectionTreeModel::ColNamePal, CollectionTreeModel::ColNameEng})
        if (!tree->isColumnHidden(c))
            shown << c;
    QCOMPARE(shown.size(), columns);
    // A fresh settings folder opens the tree pane 320 pixels wide.
    QCOMPARE(w->splMain->sizes().first(), 320);
    // Every name fits its column, in bold as the selected row is drawn, the branch column with its indentation.
    QFont bold = tree->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    CollectionTreeModel *m = w->treePane()->treeModel();
    const auto everyNameFits = [&] {
        for (int i = 0; i < m->rowCountAll(); ++i) {
            for (int c : shown) {
                const QModelIndex idx = m->indexOfRow(i, c);
                int depth = 0;
                for (QModelIndex p = idx.parent(); p.isValid(); p = p.parent())
                    ++depth;
                // Only the branch column pays for indentation. For example, a chapter at depth 1
                // with an indentation of 20 pixels needs 40 pixels beyond its bold text width.
                const int indent = c == tree->treePosition() ? (depth + 1) * tree->indentation() : 0;
                if (header->sectionSize(c) < metrics.horizontalAdvance(idx.data().toString()) + indent)
                    return false;
            }
        }
        return true;
    };
    // Column widths settle after layout, so QTRY retries the check until it holds or the timeout
    // runs out.
    QTRY_VERIFY(everyNameFits());
    // Short names leave room, which the last name column takes: the columns fill the pane.
    int used = 0;
    // Sums the sizes of the visible sections to compare the columns' total width with the
    // viewport.
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            used += header->sectionSize(c);
    // Spare room goes to the last name column, so the visible sections together never fall short
    // of the viewport width.
    QVERIFY(used >= tree->viewport()->width());
    // The horizontal scroll bar must appear exactly when the sections overflow the viewport, and
    // only then.
    QTRY_COMPARE(tree->horizontalScrollBar()->isVisible(), used > tree->viewport()->width());
}

void TestCollectionTree::treeWidthKept() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(w->splMain->sizes().first(), 320);
    // QSplitter's handle 0 is never shown, so handle 1 is the grip between the tree pane and the
    // next widget.
    QSplitterHandle *handle = w->splMain->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(150, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(150, 0));
    const int dragged = w->splMain->sizes().first();
    // Dragging 150 pixels to the right from 320 must leave the pane wider than 400 pixels.
    QVERIFY2(dragged > 400, qPrintable(QString::number(dragged)));
    // storedOption yields an empty QVariant, reading as 0, until the option exists, so QTRY waits
    // for the stored TreeWidth to match the dragged width.
    QTRY_COMPARE(storedOption("TreeWidth").toInt(), dragged);
    // The next window opens with the pane as it was left.
    w = s.openShown();
    QVERIFY(w);
    QCOMPARE(w->splMain->sizes().first(), dragged);
}

// The number column starts hidden. Each trigger toggles the column, its checked state and its show
// or hide text, and the text follows the interface language.
void TestCollectionTree::numberColumn() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.open();
    QVERIFY(!w->treePane()->numberColumnShown());
    w->updateActions();
    QCOMPARE(w->acShowIndexSutas->text(), QString::fromUtf8("Hiện thứ tự bài kinh"));
    w->acShowIndexSutas->trigger();
    QVERIFY(w->treePane()->numberColumnShown());
    QVERIFY(w->acShowIndexSutas->isChecked());
    QCOMPARE(w->acShowIndexSutas->text(), QString::fromUtf8("Ẩn thứ tự bài kinh"));
    // After GlobalInterfaceLang changes, updateActions is called so the action text is rebuilt in
    // English.
    GlobalInterfaceLang = 1;
    w->updateActions();
    QCOMPARE(w->acShowIndexSutas->text(), QStringLiteral("Hide number of sutta"));
    w->acShowIndexSutas->trigger();
    QVERIFY(!w->treePane()->numberColumnShown() && !w->acShowIndexSutas->isChecked());
    QCOMPARE(w->acShowIndexSutas->text(), QStringLiteral("Show number of sutta"));
}

void TestCollectionTree::markerHook() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.open();
    QList<int> asked;
    // The hook fills each row's favSutta during a load. For example, id 4 gives 1, id 5 gives 3
    // (odd, with other content), and id 7 gives 0.
    w->treePane()->qryTreeSutasCalcFields = [&asked](Reader::TreeRow &r) {
        asked << r.idNic;
        const bool fav = r.idNic % 2 == 0;
        r.favSutta = fav ? (r.hasOtherContent ? 2 : 1) : (r.hasOtherContent ? 3 : 0);
    };
    // The DN command reloads the tree, so the hook installed just before runs on every freshly
    // loaded row.
    w->acDN->trigger();
    QCOMPARE(asked.size(), w->treePane()->treeRows().size()); // once per row
    CollectionTreeModel *m = w->treePane()->treeModel();
    for (int i = 0; i < m->rowCountAll(); ++i) {
        const Reader::TreeRow &r = m->rows()[i];
        // A row's marker is the decoration of its ColFavSutta cell, and it must exist exactly when
        // favSutta is not 0.
        const QVariant icon = m->indexOfRow(i, CollectionTreeModel::ColFavSutta).data(Qt::DecorationRole);
        QCOMPARE(icon.isValid(), r.favSutta != 0);
    }
}

// A hand-written main lets HtmlView::registerScheme run before the QApplication is constructed.
int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestCollectionTree t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_collectiontree.moc"
