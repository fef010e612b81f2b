// Favourite markers of the tree, read once per load, against the row-by-row lookup; and the mark command on a
// sutta, on a chapter, and on a sutta the user database does not list.
#include "NotesTestSupport.h"
#include "app/ScriptureDatabase.h"
#include "notes/Favourites.h"
#include "reader/ReaderData.h"
#include "reader/TreeQuery.h"

using namespace NotesTest;

// Tests the favourite markers shown in the reader tree and the command that marks a favourite. A
// FavouriteMarkers object is reloaded before each tree fetch and fills each row's marker through
// the fetch hook; every result is compared with a direct SUTTA_LIST lookup passed through
// favMarker. The toggle tests check the returned flag, the stored rows and that other favourites
// stay unchanged. Each test works on fresh copies of the sample files, and the scripture database
// is opened read-only beside the user database.
class TestFavourites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!templateDir().isEmpty()); }
    void markerRule_data();
    void markerRule();
    void markersOfATreeLoad();
    void noMarkersWithoutTheDatabase();
    void toggle_data();
    void toggle();
};

namespace {

// The scripture database of a folder, opened read-only as the program opens it.
struct ScriptureDb {
    // tr is declared after db, so it is built on the database object before this body attaches it
    // and starts the transaction.
    explicit ScriptureDb(const QString &folder) {
        Fb::ConnectParams p;
        p.path = QDir(folder).filePath(QStringLiteral("NIKAYA.FDB"));
        p.password = QStringLiteral("x");
        db.attach(p);
        tr.start();
    }
    QList<Reader::TreeRow> tree(int nik, const Reader::CalcFieldsHook &hook = {}) {
        return Reader::fetchTreeRows(db, tr, Reader::designedTreeSql(), nik, QString(), hook);
    }
    Reader::ContentRow content(int idNic) { return Reader::fetchContentRow(db, tr, idNic); }
    Fb::Database db;
    Fb::Transaction tr{db, Fb::Transaction::Access::ReadOnly};
};

// Writes straight to SUTTA_LIST and commits retaining, so later reads on the same transaction see
// the change.
void setFavourite(NotesDatabase &dm, int nic, int flag) {
    Fb::executeImmediate(dm.dbClientNikaya, dm.trClientNikaya,
                         QStringLiteral("update SUTTA_LIST set FAVOURITE_SUT = :F where NIC_SUT = :N"),
                         {{QStringLiteral("F"), flag}, {QStringLiteral("N"), nic}});
    dm.trClientNikaya.commitRetaining();
}

int storedFlag(NotesDatabase &dm, int nic) {
    const FavSuttaRow r = dm.qryFavSuttaLocate(nic);
    // -1 means the user database has no row for the sutta, which is different from a stored 0.
    return r.found ? r.favouriteSut : -1;
}

// The filter is appended right after the table name, so it must be empty or begin with 'where'.
int countRows(NotesDatabase &dm, const QString &where = QString()) {
    Fb::Statement st(dm.dbClientNikaya, dm.trClientNikaya);
    st.prepare(QStringLiteral("select count(*) from SUTTA_LIST ") + where);
    st.execute();
    st.fetch();
    const int n = int(st.value(0).toLongLong());
    st.close();
    return n;
}

} // namespace

// Marker 0 means neither, 1 favourite, 2 favourite with a second translation, 3 second translation
// only.
void TestFavourites::markerRule_data() {
    QTest::addColumn<int>("favourite");
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("marker");
    QTest::newRow("neither") << 0 << 0 << 0;
    QTest::newRow("favourite") << 1 << 0 << 1;
    QTest::newRow("favourite with a second translation") << 1 << 1 << 2;
    QTest::newRow("second translation only") << 0 << 1 << 3;
}

void TestFavourites::markerRule() {
    QFETCH(int, favourite);
    QFETCH(int, other);
    QFETCH(int, marker);
    QCOMPARE(Notes::favMarker(favourite, other), marker);
}

void TestFavourites::markersOfATreeLoad() {
    DataFolder folder;
    auto dm = openClients(folder.path());
    // Sample suttas whose number ends in 5 have a second translation.
    setFavourite(*dm, 1, 1);   // favourite
    setFavourite(*dm, 45, 1);  // favourite with a second translation
    setFavourite(*dm, 240, 1); // another collection
    // With sutta 2's row removed, the lookup finds nothing and the marker has to fall back to 0.
    Fb::executeImmediate(dm->dbClientNikaya, dm->trClientNikaya,
                         QStringLiteral("delete from SUTTA_LIST where NIC_SUT = 2"));
    dm->trClientNikaya.commitRetaining();

    ScriptureDb scripture(folder.path());
    Notes::FavouriteMarkers markers(dm.get());
    QHash<int, int> seen; // marker values met over the five trees
    for (int nik = 1; nik <= 5; ++nik) {
        // reload must succeed before each fetch, because calcFields answers from what reload read.
        QVERIFY(markers.reload());
        const QList<Reader::TreeRow> rows = scripture.tree(
            nik, [&markers](Reader::TreeRow &r) { markers.calcFields(r.idNic, r.hasOtherContent, r.favSutta); });
        QVERIFY(!rows.isEmpty());
        for (const Reader::TreeRow &r : rows) {
            // The lookup of one row by its number, as the tree did it row by row.
            const FavSuttaRow fav = dm->qryFavSuttaLocate(r.idNic);
            // A sutta with no row counts as not a favourite, giving 0 or 3 depending on whether it
            // has a second translation.
            const int expected = Notes::favMarker(fav.found ? fav.favouriteSut : 0, r.hasOtherContent);
            QCOMPARE(r.favSutta, expected);
            seen[r.favSutta]++;
        }
    }
    QCOMPARE(seen.keys().size(), 4); // 0 to 3 all met
    // Two rows have marker 1: sutta 1, and sutta 240 in another collection; sutta 45 is the only
    // one with marker 2.
    QCOMPARE(seen.value(1), 2);
    QCOMPARE(seen.value(2), 1);
    QHash<int, int> byNic;
    for (const Reader::TreeRow &r : scripture.tree(
             1, [&markers](Reader::TreeRow &r) { markers.calcFields(r.idNic, r.hasOtherContent, r.favSutta); }))
        byNic.insert(r.idNic, r.favSutta);
    QCOMPARE(byNic.value(1), 1);
    QCOMPARE(byNic.value(2), 0); // no SUTTA_LIST row
    // Sutta 5 has a second translation but is not a favourite, so its marker is 3.
    QCOMPARE(byNic.value(5), 3);
    QVERIFY(byNic.contains(4001)); // a chapter
    QCOMPARE(byNic.value(4001), 0);
}

// Without the user file the module reports not OK, reload fails, and every row must get 0.
void TestFavourites::noMarkersWithoutTheDatabase() {
    DataFolder folder(false);
    auto dm = openClients(folder.path());
    QVERIFY(!dm->vIsOKClients);
    Notes::FavouriteMarkers markers(dm.get());
    QVERIFY(!markers.reload());
    ScriptureDb scripture(folder.path());
    bool other = false;
    for (const Reader::TreeRow &r : scripture.tree(
             1, [&markers](Reader::TreeRow &r) { markers.calcFields(r.idNic, r.hasOtherContent, r.favSutta); })) {
        QCOMPARE(r.favSutta, 0); // not even the second-translation marker
        other = other || r.hasOtherContent == 1;
    }
    // Checks that collection 1 does have second translations, so the zeros above show that even
    // marker 3 was withheld.
    QVERIFY(other);
}

void TestFavourites::toggle_data() {
    QTest::addColumn<int>("idNic");
    QTest::addColumn<bool>("listed"); // the user database has the sutta's row
    QTest::newRow("sutta") << 12 << true;
    QTest::newRow("sutta with a second translation") << 15 << true;
    QTest::newRow("sutta the user database misses") << 40 << false;
    QTest::newRow("chapter") << 4001 << false;
}

void TestFavourites::toggle() {
    QFETCH(int, idNic);
    QFETCH(bool, listed);
    DataFolder folder;
    auto dm = openClients(folder.path());
    setFavourite(*dm, 7, 1); // another favourite, which no toggle may touch
    // Only suttas, which have numbers below 3000 here, can have a row to delete; a chapter has no
    // row to begin with.
    if (!listed && idNic < 3000) {
        Fb::executeImmediate(dm->dbClientNikaya, dm->trClientNikaya,
                             QStringLiteral("delete from SUTTA_LIST where NIC_SUT = :N"),
                             {{QStringLiteral("N"), idNic}});
        dm->trClientNikaya.commitRetaining();
    }
    const int rowsBefore = countRows(*dm);
    ScriptureDb scripture(folder.path());
    const Reader::ContentRow sutta = scripture.content(idNic);
    // A chapter number gives an invalid content row.
    QCOMPARE(sutta.valid, idNic < 3000);

    if (!sutta.valid) {
        // -1 for a chapter, with no row added and no flag changed.
        QCOMPARE(Notes::toggleFavourite(*dm, sutta), -1);
        QCOMPARE(countRows(*dm), rowsBefore);
        QCOMPARE(countRows(*dm, QStringLiteral("where FAVOURITE_SUT <> 0")), 1);
        return;
    }
    // The first toggle sets the flag to 1 and, when the row is missing, inserts one carrying the
    // sutta's collection and names.
    QCOMPARE(Notes::toggleFavourite(*dm, sutta), 1);
    QCOMPARE(storedFlag(*dm, idNic), 1);
    QCOMPARE(countRows(*dm), listed ? rowsBefore : rowsBefore + 1);
    const FavSuttaRow row = dm->qryFavSuttaLocate(idNic);
    QCOMPARE(row.nikSut, sutta.idNik);
    QCOMPARE(row.nameVie, sutta.nameVie);
    QCOMPARE(row.namePal, sutta.namePal);
    QCOMPARE(row.nameEng, sutta.nameEng);

    // The second toggle clears the flag and leaves sutta 7's favourite in place.
    QCOMPARE(Notes::toggleFavourite(*dm, sutta), 0);
    QCOMPARE(storedFlag(*dm, idNic), 0);
    QCOMPARE(storedFlag(*dm, 7), 1);
    QCOMPARE(countRows(*dm, QStringLiteral("where FAVOURITE_SUT <> 0")), 1);
}

QTEST_GUILESS_MAIN(TestFavourites)
#include "tst_favourites.moc"
