// The tree's statement texts, the start choices and the arrangement of the query rows as a tree.
#include "app/SuttaContent.h"
#include "reader/CollectionTreeModel.h"
#include "reader/TreeQuery.h"

#include <QtTest>

using namespace Reader;

namespace {

// Exact text designedTreeSql must return, down to the four trailing blanks after the last :ID_NIK.
// The first select turns each NIKAYA_TREE node into a row whose ID_NIC is 3000 plus ID_NIT and
// whose keys are joined ID strings. The second select adds the content rows, using the Pali name
// when the English one is null and setting HAS_OTHER_CONTENT to 1 when CONTENT_VIE_OTHER is
// present.
const char *const kDesigned =
    "select cast((3000 + T.ID_NIT) as integer) ID_NIC, T.ID_NIK || T.ID_NIT TREE_ID, T.P_ID_NIK || T.P_ID_NIT "
    "P_TREE_ID,\n"
    "       T.NAME_NIT_VIE NAME_NIC_VIE, T.NAME_NIT_PAL NAME_NIC_PAL, T.NAME_NIT_ENG NAME_NIC_ENG, 0 NUMBER_NIC,\n"
    "       0 HAS_OTHER_CONTENT\n"
    "from NIKAYA_TREE T\n"
    "where T.ID_NIK = :ID_NIK\n"
    "union\n"
    "select N.ID_NIC, N.ID_NIC || N.ID_NIK || N.ID_NIT TREE_ID, N.ID_NIK || N.ID_NIT P_TREE_ID, N.NAME_NIC_VIE,\n"
    "       N.NAME_NIC_PAL,\n"
    "       case\n"
    "         when N.NAME_NIC_ENG is null then N.NAME_NIC_PAL\n"
    "         else N.NAME_NIC_ENG\n"
    "       end NAME_NIC_ENG,\n"
    "       N.NUMBER_NIC,\n"
    "       case\n"
    "         when N.CONTENT_VIE_OTHER is null then 0\n"
    "         else 1\n"
    "       end\n"
    "from NIKAYA_CONTENT N\n"
    "where N.ID_NIK = :ID_NIK    ";

// A random source that always answers its lower or upper bound, recording what it was asked.
struct BoundSource {
    // Picks which bound operator() answers: false gives lo, true gives hi.
    bool upper = false;
    // Points to a list the test owns, so every copy of this source appends to the one list the
    // test checks afterwards.
    QList<QPair<int, int>> *asked;
    // Records the requested range before answering, e.g. (35, 186) with upper false is recorded
    // and answers 35.
    int operator()(int lo, int hi) const {
        asked->append({lo, hi});
        return upper ? hi : lo;
    }
};

// Builds a minimal row; an empty name falls back to the key, so each row still shows a distinct
// name.
TreeRow row(int idNic, const QString &key, const QString &parent, const QString &name = QString()) {
    TreeRow r;
    r.idNic = idNic;
    r.treeId = key;
    r.parentTreeId = parent;
    r.nameVie = name.isEmpty() ? key : name;
    return r;
}

} // namespace

class TestTreeQuery : public QObject {
    Q_OBJECT
private slots:
    void designedText();
    void filteredText_data();
    void filteredText();
    void searchText_data();
    void searchText();
    void contentText();
    void randomStart_data();
    void randomStart();
    void startChoice_data();
    void startChoice();
    void modelArrangesRows();
    void modelCells();
};

// The designed text must come back unchanged, with 19 newline-separated lines and its trailing
// blanks kept.
void TestTreeQuery::designedText() {
    const QString sql = designedTreeSql();
    QCOMPARE(sql, QString::fromLatin1(kDesigned));
    QCOMPARE(sql.split(QLatin1Char('\n')).size(), 19);
    QVERIFY(sql.endsWith(QLatin1String(":ID_NIK    ")));
}

// A condition is added only for a filter that is not blank and only when a name column is shown.
// Just one column is used, chosen in the order Pali, Vietnamese, English.
void TestTreeQuery::filteredText_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("pali");
    QTest::addColumn<bool>("vie");
    QTest::addColumn<bool>("eng");
    QTest::addColumn<QString>("appended");

    const QString pal = QStringLiteral("\n and (lower(n.name_nic_pal) like :SEARCH_TEXT)");
    const QString vie = QStringLiteral("\n and (lower(n.name_nic_vie) like :SEARCH_TEXT)");
    const QString eng = QStringLiteral("\n and (lower(n.name_nic_eng) like :SEARCH_TEXT)");
    QTest::newRow("no filter") << "" << false << true << false << "";
    QTest::newRow("blanks only") << "   \t " << true << false << false << "";
    QTest::newRow("Pali shown") << "sati" << true << false << false << pal;
    QTest::newRow("Vietnamese shown") << QString::fromUtf8("Pháp") << false << true << false << vie;
    QTest::newRow("English shown") << "truth" << false << false << true << eng;
    QTest::newRow("Pali wins over Vietnamese") << "x" << true << true << false << pal;
    QTest::newRow("Vietnamese wins over English") << "x" << false << true << true << vie;
    QTest::newRow("no name column shown") << "x" << false << false << false << "";
}

void TestTreeQuery::filteredText() {
    QFETCH(QString, filter);
    QFETCH(bool, pali);
    QFETCH(bool, vie);
    QFETCH(bool, eng);
    QFETCH(QString, appended);
    const QString def = designedTreeSql();
    // The result is the designed text plus exactly the expected tail, or the designed text alone.
    QCOMPARE(treeSql(def, filter, pali, vie, eng), def + appended);
    // Each load starts from the designed text, so conditions never pile up.
    QCOMPARE(treeSql(def, filter, pali, vie, eng).count(QLatin1String("SEARCH_TEXT")), appended.isEmpty() ? 0 : 1);
}

// The bound value is the filter trimmed, lower-cased (Vietnamese capitals included) and wrapped in
// %. LIKE wildcards and quotes inside it pass through unchanged.
void TestTreeQuery::searchText_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("param");
    QTest::newRow("trimmed and lower-cased") << "  Sati  "
                                             << "%sati%";
    QTest::newRow("Vietnamese capitals") << QString::fromUtf8("ĐẠO LỘ") << QString::fromUtf8("%đạo lộ%");
    QTest::newRow("wildcards kept") << "a%b_c"
                                    << "%a%b_c%";
    QTest::newRow("quotes kept") << "it's \"x\""
                                 << "%it's \"x\"%";
}

void TestTreeQuery::searchText() {
    QFETCH(QString, filter);
    QFETCH(QString, param);
    QCOMPARE(searchTextParam(filter), param);
}

// Loads the full texts of one content row, chosen by its ID_NIC.
void TestTreeQuery::contentText() {
    QCOMPARE(contentSql(),
             QStringLiteral("select N.ID_NIK, N.ID_NIT, N.ID_NIC, N.NUMBER_NIC, N.NAME_NIC_PAL, N.NAME_NIC_ENG, "
                            "N.NAME_NIC_VIE, N.CONTENT_PAL,\n"
                            "       N.CONTENT_ENG, N.CONTENT_VIE, N.CONTENT_VIE_OTHER\n"
                            "from NIKAYA_CONTENT N\n"
                            "where N.ID_NIC = :ID_NIC"));
}

// Collections 1 to 5 each map to an inclusive sutta range, and the ranges follow on from one
// another (1–34, 35–186, …, 298–416). Collection 0 and collection 6 both give 0.
void TestTreeQuery::randomStart_data() {
    QTest::addColumn<int>("nikaya");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::newRow("DN") << 1 << 1 << 34;
    QTest::newRow("MN") << 2 << 35 << 186;
    QTest::newRow("AN") << 3 << 187 << 221;
    QTest::newRow("SN") << 4 << 222 << 297;
    QTest::newRow("KN") << 5 << 298 << 416;
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("outside") << 6 << 0 << 0;
}

void TestTreeQuery::randomStart() {
    QFETCH(int, nikaya);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QList<QPair<int, int>> asked;
    // A source answering its lower bound yields lo and one answering its upper bound yields hi, so
    // randomSutta returns the drawn value unchanged.
    QCOMPARE(randomSutta(nikaya, BoundSource{false, &asked}), lo);
    QCOMPARE(randomSutta(nikaya, BoundSource{true, &asked}), hi);
    if (lo == 0)
        QVERIFY(asked.isEmpty()); // no draw for an unknown collection
    else
        QCOMPARE(asked.first(), qMakePair(lo, hi));
    // The real source stays within the bounds, both included.
    if (lo > 0) {
        // Checks 2000 draws from the default source against the collection's range, both ends
        // included.
        const RandomSource real = defaultRandomSource();
        for (int i = 0; i < 2000; ++i) {
            const int v = randomSutta(nikaya, real);
            QVERIFY2(v >= lo && v <= hi, qPrintable(QString::number(v)));
        }
    }
}

// openSutta 1 reopens the stored place. Choice 2 draws a collection from 1 to 5 and then a sutta
// in that collection's range. Choice 3 opens collection 1 with sutta 0, and any other value gives
// 0 and 0.
void TestTreeQuery::startChoice_data() {
    QTest::addColumn<int>("openSutta");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("collection");
    QTest::addColumn<int>("sutta");
    // Stored last place: collection 3, sutta 200; the collection before the choice: 0.
    QTest::newRow("last sutta") << 1 << false << 3 << 200;
    QTest::newRow("random, low end") << 2 << false << 1 << 1;
    QTest::newRow("random, high end") << 2 << true << 5 << 416;
    QTest::newRow("first collection") << 3 << false << 1 << 0;
    QTest::newRow("unknown choice") << 0 << false << 0 << 0;
}

void TestTreeQuery::startChoice() {
    QFETCH(int, openSutta);
    QFETCH(bool, upper);
    QFETCH(int, collection);
    QFETCH(int, sutta);
    QList<QPair<int, int>> asked;
    const BoundSource rnd{upper, &asked};
    // Stored collection 3, with 0 as the collection before the choice.
    const int nik = startCollection(openSutta, 3, 0, rnd);
    QCOMPARE(nik, collection);
    // startSutta gets the stored sutta 200 and the collection just chosen. For example, on the
    // high end collection 5 is drawn, then its range 298–416 yields 416.
    QCOMPARE(startSutta(openSutta, 200, nik, rnd), sutta);
    // The first recorded draw is the collection range (1, 5), so the collection is drawn before
    // the sutta.
    if (openSutta == 2)
        QCOMPARE(asked.first(), qMakePair(1, 5));
}

// Builds the tree from treeId and parentTreeId, even though parents come after their children. A
// row becomes top-level when its parent key is null, "-1", missing from the rows or its own key,
// and top-level rows keep query order.
void TestTreeQuery::modelArrangesRows() {
    CollectionTreeModel m;
    // Query order: suttas by number first, then nodes; parents arrive after their children.
    m.setRows({
        row(1, "111002", "11002", "s1"), row(2, "211002", "11002", "s2"), row(3, "311003", "11003", "s3"),
        row(7, "711099", "11099", "orphan"),   // its chapter is not in the result
        row(3001, "11001", QString(), "book"), // null parent
        row(3002, "11002", "11001", "ch1"), row(3003, "11003", "-1", "ch2"),
        row(3004, "11004", "11004", "self"), // names itself
    });
    const auto names = [&](const QModelIndex &parent) {
        QStringList out;
        for (int r = 0; r < m.rowCount(parent); ++r)
            out << m.index(r, CollectionTreeModel::ColNameVie, parent).data().toString();
        return out;
    };
    QCOMPARE(names({}), (QStringList{"orphan", "book", "ch2", "self"}));
    const QModelIndex book = m.index(1, 0);
    QCOMPARE(names(book), QStringList{"ch1"});
    const QModelIndex ch1 = m.index(0, 0, book);
    QCOMPARE(names(ch1), (QStringList{"s1", "s2"}));
    QCOMPARE(names(m.index(2, 0)), QStringList{"s3"});
    // Asking for the parent of a column-3 cell gives the column-0 index of ch1.
    QCOMPARE(m.parent(m.index(1, 3, ch1)), ch1);
    QCOMPARE(m.parent(ch1), book);

    // Query order and tree positions map both ways; locate is an exact ID_NIC match.
    QCOMPARE(m.findIdNic(2), 1);
    QCOMPARE(m.findIdNic(4), -1);
    // indexOfRow maps a query row to its tree index and queryRowOf maps it back. Query row 1 (s2)
    // sits under ch1.
    QCOMPARE(m.queryRowOf(m.indexOfRow(1)), 1);
    QCOMPARE(m.indexOfRow(1).parent(), ch1);
    QCOMPARE(m.queryRowOf(m.index(0, 0, ch1)), 0);

    // A loop of parent keys does not hide its rows.
    m.setRows({row(3001, "a", "b"), row(3002, "b", "a")});
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.rowCount(m.index(0, 0)), 1);
}

void TestTreeQuery::modelCells() {
    CollectionTreeModel m;
    // Three separate icons with distinct cache keys, so each comparison shows which icon the model
    // returned.
    const QIcon fav(QPixmap(4, 4)), other(QPixmap(5, 5)), both(QPixmap(6, 6));
    m.setMarkerIcons(fav, other, both);
    QList<TreeRow> rows;
    // favSutta 0 gives no icon, 1 the favourite icon, 2 the combined icon and 3 the other icon.
    for (int fs = 0; fs <= 3; ++fs) {
        TreeRow r = row(10 + fs, QString::number(10 + fs), QString());
        r.favSutta = fs;
        // A number of 0 shows as empty text, and 12 shows as "12 " with a trailing blank.
        r.numberNic = fs == 0 ? 0 : 12;
        // The "other content" flag turns a sutta name dark red (#800000) from row 2 on.
        r.hasOtherContent = fs >= 2 ? 1 : 0;
        rows << r;
    }
    TreeRow node = row(3005, "15005", QString());
    node.hasOtherContent = 1; // a node is never red
    rows << node;
    m.setRows(rows);
    // All rows here have null parents, so each sits at top level in query order.
    const auto cell = [&](int r, int c, int role) { return m.index(r, c).data(role); };
    QVERIFY(!cell(0, CollectionTreeModel::ColFavSutta, Qt::DecorationRole).isValid());
    QCOMPARE(cell(1, CollectionTreeModel::ColFavSutta, Qt::DecorationRole).value<QIcon>().cacheKey(), fav.cacheKey());
    QCOMPARE(cell(2, CollectionTreeModel::ColFavSutta, Qt::DecorationRole).value<QIcon>().cacheKey(), both.cacheKey());
    QCOMPARE(cell(3, CollectionTreeModel::ColFavSutta, Qt::DecorationRole).value<QIcon>().cacheKey(), other.cacheKey());
    QCOMPARE(cell(0, CollectionTreeModel::ColNumber, Qt::DisplayRole).toString(), QString());
    QCOMPARE(cell(1, CollectionTreeModel::ColNumber, Qt::DisplayRole).toString(), QStringLiteral("12 "));
    QVERIFY(!cell(1, CollectionTreeModel::ColNameVie, Qt::ForegroundRole).isValid());
    QCOMPARE(cell(2, CollectionTreeModel::ColNameVie, Qt::ForegroundRole).value<QColor>(), QColor("#800000"));
    // The row with ID_NIC 3005 has the flag set but still gets no foreground colour.
    QVERIFY(!cell(4, CollectionTreeModel::ColNameVie, Qt::ForegroundRole).isValid());
}

QTEST_MAIN(TestTreeQuery)
#include "tst_treequery.moc"
