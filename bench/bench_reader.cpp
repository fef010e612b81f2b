// Times the reader on the sample data, and on imported real data when build/bin holds some:
//  - loading the tree of the largest collection, without and with a per-row favourites lookup;
//  - a tree row change until the view reports the document complete, for the largest sutta.
//  - the Pali beside its translation for the largest Pali page: the pairing, and row change to complete.
// Prints milliseconds (median and range over the runs).
#include "Startup.h"
#include "app/Dialogs.h"
#include "app/Modules.h"
#include "app/ScriptureDatabase.h"
#include "common/Fixtures.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "notes/NotesDatabase.h"
#include "reader/CollectionTreePane.h"
#include "reader/MainWindow.h"
#include "reader/ReaderData.h"
#include "reader/TreeQuery.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

struct Figures {
    QList<double> ms;
    void add(const QElapsedTimer &t) { ms << double(t.nsecsElapsed()) / 1e6; }
    QString text() const {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        if (s.isEmpty())
            return QStringLiteral("no runs");
        return QStringLiteral("median %1 ms (min %2, max %3, %4 runs)")
            .arg(s[s.size() / 2], 0, 'f', 2)
            .arg(s.first(), 0, 'f', 2)
            .arg(s.last(), 0, 'f', 2)
            .arg(s.size());
    }
};

void print(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The favourites lookup as the tree will run it: one user-database query per row.
Reader::CalcFieldsHook favouritesLookup() {
    NotesDatabase *c = Modules::notesDatabase();
    if (!c || !c->vIsOKClients)
        return {};
    return [c](Reader::TreeRow &r) {
        Fb::Statement st(c->dbClientNikaya, c->trClientNikaya);
        st.prepare(QStringLiteral("select S.FAVOURITE_SUT from SUTTA_LIST S where S.NIC_SUT = :NIC_SUT"));
        st.setParam(QStringLiteral("NIC_SUT"), r.idNic);
        st.execute();
        int fav = st.fetch() ? int(st.asInt(QStringLiteral("FAVOURITE_SUT"))) : 0;
        if (fav == 1 && r.hasOtherContent == 1)
            fav = 2;
        else if (fav == 0 && r.hasOtherContent == 1)
            fav = 3;
        r.favSutta = fav;
    };
}

// The collection with most suttas and the sutta with the longest Vietnamese text.
struct Largest {
    int nikaya = 0;
    int suttas = 0;
    int idNic = 0;
    int bytes = 0;
    int language = 1; // content language of that sutta's largest text: 1 Vietnamese, 2 English
};

Largest findLargest(ScriptureDatabase *dm) {
    Largest l;
    Fb::Statement st(dm->dbNikaya, dm->trNikaya);
    st.prepare(QStringLiteral("select ID_NIK, count(*) C from NIKAYA_CONTENT group by ID_NIK order by 2 desc"));
    st.execute();
    if (st.fetch()) {
        l.nikaya = int(st.asInt(QStringLiteral("ID_NIK")));
        l.suttas = int(st.asInt(QStringLiteral("C")));
    }
    st.close();
    // The largest text within that collection, in whichever of Vietnamese and English holds more.
    for (const auto &[language, column] : {std::pair{1, "CONTENT_VIE"}, std::pair{2, "CONTENT_ENG"}}) {
        Fb::Statement big(dm->dbNikaya, dm->trNikaya);
        big.prepare(QStringLiteral("select first 1 ID_NIC, octet_length(%1) L from NIKAYA_CONTENT where ID_NIK = :N "
                                   "order by 2 desc nulls last")
                        .arg(QLatin1String(column)));
        big.setParam(QStringLiteral("N"), l.nikaya);
        big.execute();
        if (big.fetch() && int(big.asInt(QStringLiteral("L"))) > l.bytes) {
            l.idNic = int(big.asInt(QStringLiteral("ID_NIC")));
            l.bytes = int(big.asInt(QStringLiteral("L")));
            l.language = language;
        }
        big.close();
    }
    return l;
}

void benchTree(ScriptureDatabase *dm, int nikaya, const QString &label) {
    const QString sql = Reader::designedTreeSql();
    for (int withMarkers = 0; withMarkers < 2; ++withMarkers) {
        const Reader::CalcFieldsHook hook = withMarkers ? favouritesLookup() : Reader::CalcFieldsHook();
        if (withMarkers && !hook) {
            print(label + QStringLiteral(": no user database, markers skipped"));
            continue;
        }
        Figures f;
        int rows = 0;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            rows = int(Reader::fetchTreeRows(dm->dbNikaya, dm->trNikaya, sql, nikaya, QString(), hook).size());
            f.add(t);
        }
        print(QStringLiteral("%1: tree query of collection %2 (%3 rows)%4: %5")
                  .arg(label)
                  .arg(nikaya)
                  .arg(rows)
                  .arg(withMarkers ? QStringLiteral(" with a favourites lookup per row") : QString())
                  .arg(f.text()));
    }
}

// Waits in the event loop for the view's signal; polling waits add seconds of their own here.
bool waitDone(QSignalSpy &done) {
    return !done.isEmpty() || done.wait(20000);
}

void benchWindow(ScriptureDatabase *dm, const Largest &l, const QString &label) {
    dm->vOpenSutta = 3;
    dm->vLanguageSutta = l.language;
    std::unique_ptr<MainWindow> window(Startup::createMainWindow());
    MainWindow &w = *window;
    w.treePane()->qryTreeSutasCalcFields = favouritesLookup();
    w.resize(1440, 900);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return;
    QAction *collections[5] = {w.acDN, w.acMN, w.acAN, w.acSN, w.acKN};
    Figures load;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        collections[l.nikaya - 1]->trigger(); // tree with markers, content row and page handed to the view
        load.add(t);
    }
    print(QStringLiteral("%1: collection command (tree with markers, first page handed over): %2")
              .arg(label, load.text()));

    // Row change until the document is complete, alternating with a small neighbour.
    const QList<Reader::TreeRow> &rows = w.treePane()->treeRows();
    int other = 0;
    for (const Reader::TreeRow &r : rows)
        if (!r.isNode() && r.idNic != l.idNic) {
            other = r.idNic;
            break;
        }
    QSignalSpy done(w.suttaView, &HtmlView::documentComplete);
    Figures change;
    for (int i = 0; i < 11; ++i) {
        w.treePane()->LocateSutta(other);
        waitDone(done);
        done.clear();
        QElapsedTimer t;
        t.start();
        if (!w.treePane()->LocateSutta(l.idNic))
            break;
        if (!waitDone(done))
            break;
        change.add(t);
        done.clear();
    }
    print(QStringLiteral("%1: row change to document complete, sutta %2 (%3 KB %5): %4")
              .arg(label)
              .arg(l.idNic)
              .arg(l.bytes / 1024)
              .arg(change.text())
              .arg(l.language == 2 ? QStringLiteral("English") : QStringLiteral("Vietnamese")));
    // The same bytes straight into the view, and small pages, to tell the view's share from ours.
    const QByteArray big = w.suttaView->html();
    int other2 = 0;
    for (const Reader::TreeRow &r : rows)
        if (!r.isNode() && r.idNic != l.idNic && r.idNic != other) {
            other2 = r.idNic;
            break;
        }
    Figures direct, small;
    for (int i = 0; i < 5; ++i) {
        done.clear();
        QElapsedTimer t;
        t.start();
        w.suttaView->loadHtml(big);
        waitDone(done);
        direct.add(t);
        done.clear();
        t.start();
        w.treePane()->LocateSutta(i % 2 ? other : other2);
        if (waitDone(done))
            small.add(t);
    }
    print(QStringLiteral("%1: the same large page loaded into the view directly: %2").arg(label, direct.text()));
    print(QStringLiteral("%1: row change to document complete, small suttas: %2").arg(label, small.text()));
    w.hide();
}

// The Pali beside its translation: the row with the largest Pali page, from row change to document complete,
// and the pairing alone.
void benchParallel(ScriptureDatabase *dm, const QString &label) {
    int nikaya = 0, idNic = 0, bytes = 0;
    {
        Fb::Statement st(dm->dbNikaya, dm->trNikaya);
        st.prepare(QStringLiteral("select first 1 ID_NIK, ID_NIC, octet_length(CONTENT_PAL) L from NIKAYA_CONTENT "
                                  "order by 3 desc nulls last"));
        st.execute();
        if (!st.fetch())
            return;
        nikaya = int(st.asInt(QStringLiteral("ID_NIK")));
        idNic = int(st.asInt(QStringLiteral("ID_NIC")));
        bytes = int(st.asInt(QStringLiteral("L")));
        st.close();
    }
    const Reader::ContentRow row = Reader::fetchContentRow(dm->dbNikaya, dm->trNikaya, idNic);
    Figures pairing;
    QByteArray page;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        page = row.content(Reader::kParallel);
        pairing.add(t);
    }
    print(QStringLiteral("%1: parallel page of sutta %2 (Pali %3 KB, %4 paired rows, %5 KB page): pairing %6")
              .arg(label)
              .arg(idNic)
              .arg(bytes / 1024)
              .arg(page.count("class=\"vm-row\""))
              .arg(page.size() / 1024)
              .arg(pairing.text()));

    dm->vOpenSutta = 3;
    dm->vLanguageSutta = Reader::kParallel;
    std::unique_ptr<MainWindow> window(Startup::createMainWindow());
    MainWindow &w = *window;
    w.resize(1440, 900);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return;
    QSignalSpy done(w.suttaView, &HtmlView::documentComplete);
    if (!w.session().showSutta(nikaya, idNic))
        return;
    waitDone(done);
    int other = 0;
    for (const Reader::TreeRow &r : w.treePane()->treeRows())
        if (!r.isNode() && r.idNic != idNic) {
            other = r.idNic;
            break;
        }
    Figures change;
    for (int i = 0; i < 11; ++i) {
        done.clear();
        w.treePane()->LocateSutta(other);
        waitDone(done);
        done.clear();
        QElapsedTimer t;
        t.start();
        if (!w.treePane()->LocateSutta(idNic) || !waitDone(done))
            break;
        change.add(t);
    }
    print(QStringLiteral("%1: parallel mode, row change to document complete, sutta %2: %3")
              .arg(label)
              .arg(idNic)
              .arg(change.text()));
    w.hide();
}

void run(const QString &dir, const QString &label) {
    QObject owner;
    if (!Startup::createDataModules(&owner, dir)) {
        print(label + QStringLiteral(": the scripture database did not open"));
        return;
    }
    ScriptureDatabase *dm = Modules::scriptureDatabase();
    const Largest l = findLargest(dm);
    print(QStringLiteral("%1: largest collection %2 (%3 suttas)").arg(label).arg(l.nikaya).arg(l.suttas));
    benchTree(dm, l.nikaya, label);
    benchWindow(dm, l, label);
    benchParallel(dm, label);
    Startup::destroyDataModules();
}

} // namespace

int main(int argc, char **argv) {
    Fb::prepareEnvironment();
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    Dialogs::setHook([](const QString &, const QString &text) {
        print(QStringLiteral("message: ") + text);
        return QMessageBox::No;
    });
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.filePath(QStringLiteral("config")).toUtf8());

    {
        QTemporaryDir dir;
        QElapsedTimer t;
        t.start();
        Fixtures::makeDatabases(dir.path(), Fixtures::Nikaya | Fixtures::Client);
        print(QStringLiteral("sample databases written in %1 ms").arg(t.elapsed()));
        run(dir.path(), QStringLiteral("sample"));
    }

    // Imported real texts, when the main build folder holds them (a copy: one process per file).
    // A folder given on the command line takes the place of the build folder.
    const QString real = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VETHMORA_MAIN_BIN_DIR);
    if (!QFile::exists(real + QStringLiteral("/NIKAYA.FDB"))) {
        print(QStringLiteral("real data: no NIKAYA.FDB in %1, skipped").arg(real));
        return 0;
    }
    QTemporaryDir copy;
    for (const char *name : {"NIKAYA.FDB", "NIKAYACLIENT.FDB"})
        QFile::copy(real + QLatin1Char('/') + QLatin1String(name), copy.filePath(QLatin1String(name)));
    run(copy.path(), QStringLiteral("real"));
    return 0;
}
