// Times the notes:
//  - the tree of the Samyutta collection bare, with the favourite markers read once per load (as the program
//    does), and with a lookup per row (as it used to), on imported real data when build/bin holds some;
//  - the highlights browser over 10,000 generated highlights: opening the window, a key typed into the search box,
//    a change of the collection filter, and the same list query at the dataset alone.
// Prints milliseconds (median and range over the runs).
#include "Startup.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/Modules.h"
#include "app/ScriptureDatabase.h"
#include "common/Fixtures.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "notes/Favourites.h"
#include "notes/HighlightList.h"
#include "notes/HighlightPage.h"
#include "notes/HighlightsWindow.h"
#include "notes/NotesDatabase.h"
#include "reader/MainWindow.h"
#include "reader/ReaderData.h"
#include "reader/TreeQuery.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// text() sorts a copy and reports the element at size / 2 as the median. For 21 runs that is index
// 10, the exact middle; for an even count it is the upper of the two middle values.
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

// Marks every 17th sutta a favourite, so the markers have something to find.
void markSomeFavourites(NotesDatabase *c) {
    // Marks the suttas whose NIC_SUT is divisible by 17. commitRetaining commits the change and
    // keeps the same transaction usable for the statements that follow.
    Fb::executeImmediate(c->dbClientNikaya, c->trClientNikaya,
                         QStringLiteral("update SUTTA_LIST set FAVOURITE_SUT = 1 where mod(NIC_SUT, 17) = 0"));
    c->trClientNikaya.commitRetaining();
}

void benchTree(const QString &label) {
    ScriptureDatabase *dm = Modules::scriptureDatabase();
    NotesDatabase *c = Modules::notesDatabase();
    markSomeFavourites(c);
    const QString sql = Reader::designedTreeSql();
    const int sn = 4;
    // One marker set serves every run. In mode 1, reload() runs inside the timed span, so that
    // figure includes reading the markers once per load.
    Notes::FavouriteMarkers markers(c);
    const Reader::CalcFieldsHook perLoad = [&markers](Reader::TreeRow &r) {
        markers.calcFields(r.idNic, r.hasOtherContent, r.favSutta);
    };
    // The per-row hook sends one locate query to the user database for every tree row.
    const Reader::CalcFieldsHook perRow = [c](Reader::TreeRow &r) {
        const FavSuttaRow f = c->qryFavSuttaLocate(r.idNic);
        r.favSutta = Notes::favMarker(f.found ? f.favouriteSut : 0, r.hasOtherContent);
    };
    // Mode 0 passes an empty hook, mode 1 the per-load markers and mode 2 the per-row lookup.
    // names[] lists them in that order.
    for (int mode = 0; mode < 3; ++mode) {
        Figures f;
        int rows = 0;
        int marked = 0;
        // Each mode runs 21 times; rows and marked keep the counts of the last run.
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            if (mode == 1)
                markers.reload();
            const QList<Reader::TreeRow> list = Reader::fetchTreeRows(dm->dbNikaya, dm->trNikaya, sql, sn, QString(),
                                                                      mode == 0   ? Reader::CalcFieldsHook()
                                                                      : mode == 1 ? perLoad
                                                                                  : perRow);
            f.add(t);
            rows = int(list.size());
            marked = int(std::count_if(list.begin(), list.end(), [](const Reader::TreeRow &r) { return r.favSutta; }));
        }
        static const char *const names[3] = {"bare", "markers read once per load", "a lookup per row"};
        print(QStringLiteral("%1: SN tree (%2 rows, %3 marked), %4: %5")
                  .arg(label)
                  .arg(rows)
                  .arg(marked)
                  .arg(QLatin1String(names[mode]))
                  .arg(f.text()));
    }

    // The whole collection command of the main window: tree with markers, first page handed to the view.
    dm->vOpenSutta = 3;
    std::unique_ptr<MainWindow> window(Startup::createMainWindow());
    MainWindow &w = *window;
    w.show();
    // If the window never becomes exposed, the collection command is not timed and nothing is
    // printed for it.
    if (!QTest::qWaitForWindowExposed(&w))
        return;
    Figures load;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer t;
        t.start();
        // Only the work done before trigger() returns is timed. Anything it leaves queued for the
        // event loop falls outside the figure.
        w.acSN->trigger();
        load.add(t);
    }
    print(QStringLiteral("%1: SN collection command in the window (markers included): %2").arg(label, load.text()));
}

// 10,000 highlights over the sample suttas, each with a passage of about 2 KB.
void generateHighlights(NotesDatabase *c, int count) {
    // Collects every (NIK_SUT, NIC_SUT) pair in the user database's sutta list; the highlights are
    // spread over them in turn.
    QList<QPair<int, int>> suttas;
    {
        Fb::Statement st(c->dbClientNikaya, c->trClientNikaya);
        st.prepare(QStringLiteral("select NIK_SUT, NIC_SUT from SUTTA_LIST"));
        st.execute();
        while (st.fetch())
            suttas << qMakePair(int(st.value(0).toLongLong()), int(st.value(1).toLongLong()));
    }
    const char *const words[] = {"tâm", "pháp", "giới", "định", "tuệ", "khổ", "vô thường", "vô ngã", "niết bàn", "đạo"};
    Fb::Statement insert(c->dbClientNikaya, c->trClientNikaya);
    insert.prepare(QStringLiteral("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, DESC_FOC, "
                                  "NIK_SUT, NIC_SUT, DATETIME_FOC, KEYWORD_FOC) values (:ID, :T, :X, :P, :D, :NIK, "
                                  ":NIC, :DT, :K)"));
    for (int i = 1; i <= count; ++i) {
        // i % size walks the suttas round robin, starting at index 1 because i starts at 1.
        const QPair<int, int> s = suttas[i % suttas.size()];
        // w1 changes with every highlight and w2 every ten, so a title word and keyword pair
        // repeats every 100 highlights. For example, i = 37 takes words[7] and words[3].
        const QString w1 = QString::fromUtf8(words[i % 10]);
        const QString w2 = QString::fromUtf8(words[(i / 10) % 10]);
        QString passage;
        // Twelve short paragraphs, each naming both words and the highlight number, make the
        // passage of about 2 KB.
        for (int p = 0; p < 12; ++p)
            passage += QStringLiteral("<p>Như vầy tôi nghe, về %1 và %2, đoạn %3.%4</p>\n").arg(w1, w2).arg(i).arg(p);
        insert.setParam(QStringLiteral("ID"), i);
        insert.setParam(QStringLiteral("T"), QStringLiteral("Đoạn %1 về %2").arg(i).arg(w1));
        insert.setParam(QStringLiteral("X"), Notes::highlightPageBytes(Notes::buildHighlightPage(passage)));
        // Priorities cycle 2, 3, 4, 1 as i runs 1, 2, 3, 4.
        insert.setParam(QStringLiteral("P"), 1 + i % 4);
        insert.setParam(QStringLiteral("D"), QStringLiteral("Ghi chú số %1").arg(i));
        insert.setParam(QStringLiteral("NIK"), s.first);
        insert.setParam(QStringLiteral("NIC"), s.second);
        insert.setParam(QStringLiteral("DT"), QDateTime::currentDateTime());
        insert.setParam(QStringLiteral("K"), w2);
        insert.execute();
    }
    // All inserts share one transaction, committed once at the end.
    c->trClientNikaya.commitRetaining();
}

void benchBrowser() {
    NotesDatabase *c = Modules::notesDatabase();
    QElapsedTimer made;
    made.start();
    generateHighlights(c, 10000);
    print(QStringLiteral("browser: 10000 highlights written in %1 ms").arg(made.elapsed()));

    Notes::HighlightDataSet &ds = *c->highlights;
    Figures open, filtered;
    for (int i = 0; i < 11; ++i) {
        // Each of the 11 rounds opens the list once without a search and once with one. The query
        // is built before the timer starts, so only closing, setting the SQL and parameters, and
        // opening the dataset are timed.
        for (const QString &search : {QString(), QStringLiteral("giới")}) {
            const Notes::HighlightListQuery q = Notes::highlightListQuery(c->vDefFocusSQL, 0, search);
            QElapsedTimer t;
            t.start();
            ds.close();
            ds.setSelectSQL(q.sql);
            for (auto it = q.params.cbegin(); it != q.params.cend(); ++it)
                ds.setParam(it.key(), it.value());
            ds.open();
            (search.isEmpty() ? open : filtered).add(t);
        }
    }
    print(QStringLiteral("browser: list query alone, all %1 rows: %2").arg(10000).arg(open.text()));
    // recordCount() reads the dataset as the last loop left it, after the "giới" search. The row
    // count printed therefore belongs to the filtered query.
    print(QStringLiteral("browser: list query alone, search \"giới\" (%1 rows): %2")
              .arg(ds.recordCount())
              .arg(filtered.text()));
    ds.close();

    Figures show, key, filter;
    std::unique_ptr<MainWindow> window(Startup::createMainWindow());
    MainWindow &main = *window;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        // Each run creates a new browser window, parented to the main window and given its
        // session.
        auto *b = new HighlightsWindow(*c, main.session(), &main);
        b->setObjectName(QStringLiteral("frmFocusHighlight"));
        b->show();
        show.add(t); // the first show runs the list query and shows the first passage
        QTest::qWaitForWindowExposed(b);
        // start() restarts the same timer, so the key and filter figures each measure only their
        // own step.
        t.start();
        QTest::keyClick(b->edSearch, Qt::Key_G); // one key typed: a new list query
        key.add(t);
        t.start();
        b->cbSuttaType->setCurrentIndex(4);
        filter.add(t);
        // Backspace removes the typed G, leaving the search box empty before the window closes.
        QTest::keyClick(b->edSearch, Qt::Key_Backspace);
        b->close();
        // Lets the close be handled before the next run creates another window.
        QCoreApplication::processEvents();
    }
    print(QStringLiteral("browser: window opened over 10000 highlights (list query, first passage): %1")
              .arg(show.text()));
    print(QStringLiteral("browser: one key in the search box: %1").arg(key.text()));
    print(QStringLiteral("browser: collection filter changed: %1").arg(filter.text()));
}

void run(const QString &dir, const QString &label, bool browser) {
    QObject owner;
    // When the data modules fail to open, nothing is benchmarked and destroyDataModules is not
    // called.
    if (!Startup::createDataModules(&owner, dir)) {
        print(label + QStringLiteral(": the scripture database did not open"));
        return;
    }
    if (!Modules::notesDatabase()->vIsOKClients) {
        print(label + QStringLiteral(": the user database did not open"));
    } else {
        benchTree(label);
        // The highlights browser runs only where browser is true, which is the sample data and not
        // the real copies.
        if (browser)
            benchBrowser();
    }
    Startup::destroyDataModules();
}

} // namespace

int main(int argc, char **argv) {
    Fb::prepareEnvironment();
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    // Every message box is answered No and its text printed, so a dialog never halts the run
    // waiting for input.
    Dialogs::setHook([](const QString &, const QString &text) {
        print(QStringLiteral("message: ") + text);
        return QMessageBox::No;
    });
    QTemporaryDir config;
    // Settings written during the run go to the temporary folder rather than the user's
    // configuration.
    qputenv("XDG_CONFIG_HOME", config.filePath(QStringLiteral("config")).toUtf8());
    GlobalFontName = QStringLiteral("Segoe UI");

    {
        // The sample databases live in a temporary folder. It is removed when this block ends,
        // after run() has destroyed the data modules.
        QTemporaryDir dir;
        Fixtures::makeDatabases(dir.path(), Fixtures::Nikaya | Fixtures::Client);
        run(dir.path(), QStringLiteral("sample"), true);
    }
    // Imported real texts, when the main build folder holds them (copies: one process per file).
    const QDir real(QStringLiteral(VETHMORA_MAIN_BIN_DIR));
    // Real data is timed only when the marker file exists; otherwise a note points to the import
    // script.
    if (QFile::exists(real.filePath(QStringLiteral("vethmora-imported.txt")))) {
        QTemporaryDir dir;
        // Works on copies in a temporary folder, so the favourites that benchTree marks change
        // only the copies and not the imported files.
        for (const QString &name :
             {QStringLiteral("NIKAYA.FDB"), QStringLiteral("NIKAYACLIENT.FDB"), QStringLiteral("AllSkins.skinres")})
            QFile::copy(real.filePath(name), QDir(dir.path()).filePath(name));
        run(dir.path(), QStringLiteral("real"), false);
    } else {
        print(QStringLiteral("real: no imported data in %1 (scripts/import.sh)").arg(real.path()));
    }
    return 0;
}
