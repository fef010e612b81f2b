// Times the dictionary window on the imported dictionary in build/bin (the sample when there is none):
//  - the list's first screen when a pair opens with an empty search box;
//  - a keystroke's re-read (the list statement and its first page, then the entry) until the entry view reports
//    the page complete, for prefixes of 1, 2 and 4 letters at the start, middle and end of the largest pair;
//  - the look-up of inflected Pali forms from a Pali sutta.
// Prints milliseconds (median and range over the runs); "db" is the time spent in the database.
#include "Startup.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/Modules.h"
#include "common/Fixtures.h"
#include "dictionary/DictionaryDatabase.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/WordListModel.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

struct Figures {
    QList<double> ms;
    QString text() const {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        if (s.isEmpty())
            return QStringLiteral("no runs");
        return QStringLiteral("median %1 ms (min %2, max %3)")
            .arg(s[s.size() / 2], 0, 'f', 1)
            .arg(s.first(), 0, 'f', 1)
            .arg(s.last(), 0, 'f', 1);
    }
};

void print(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

double ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The largest pair of the database.
int largestPair(DictionaryDatabase *dm, int *count) {
    Fb::Statement st(dm->dbDictionary, dm->trDictionary);
    st.prepare(
        QStringLiteral("select first 1 DICT_TYPE, count(*) N from DICT_WORDS group by DICT_TYPE order by 2 desc"));
    st.execute();
    int pair = 1;
    if (st.fetch()) {
        pair = int(st.asInt(QStringLiteral("DICT_TYPE")));
        *count = int(st.asInt(QStringLiteral("N")));
    }
    st.close();
    return pair;
}

struct Timing {
    double db = 0;
    double shown = 0;
};

// One re-read as the typing delay runs it, until the entry view has the page.
Timing reread(DictionaryWindow *w) {
    QSignalSpy done(w->ebContentWord, &HtmlView::loadFinished);
    QElapsedTimer t;
    t.start();
    w->LoadWordList();
    Timing r;
    r.db = ms(t); // statement, first page, entry read and the page handed to the view
    done.wait(5000);
    r.shown = ms(t);
    return r;
}

} // namespace

int main(int argc, char **argv) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.filePath("config").toUtf8());
    Dialogs::setHook([](const QString &, const QString &text) {
        print(QStringLiteral("message: ") + text);
        return QMessageBox::No;
    });

    QString dir = QStringLiteral(VETHMORA_BIN_DIR);
    QTemporaryDir sample;
    if (!QFile::exists(dir + QStringLiteral("/PALIDICT.FDB")) || !QFile::exists(dir + QStringLiteral("/NIKAYA.FDB"))) {
        print(QStringLiteral("No imported databases in %1: timing the sample").arg(dir));
        Fixtures::makeDatabases(sample.path(), Fixtures::Nikaya | Fixtures::Dictionary);
        dir = sample.path();
    }
    QObject owner;
    if (!Startup::createDataModules(&owner, dir + QLatin1Char('/')))
        return 1;
    DictionaryDatabase *dm = Modules::dictionaryDatabase();
    if (!dm || !dm->vIsOKDictionary)
        return 1;
    int count = 0;
    const int pair = largestPair(dm, &count);
    print(QStringLiteral("Dictionary %1: largest pair %2 with %3 headwords").arg(dir).arg(pair).arg(count));

    GlobalMultiDict = false;
    GlobalLastWord.clear();
    GlobalDictType = pair;
    auto *w = new DictionaryWindow;
    w->resize(800, 600);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return 1;
    constexpr int kRuns = 7;

    Figures open, openShown;
    for (int i = 0; i < kRuns; ++i) {
        w->edSearchWord->clear();
        const Timing r = reread(w);
        open.ms << w->qryWords->lastOpenMs();
        openShown.ms << r.shown;
    }
    print(QStringLiteral("First screen of pair %1 (empty search): list db %2; to entry shown %3")
              .arg(pair)
              .arg(open.text(), openShown.text()));

    const QStringList prefixes = pair == 7 || pair == 1
                                     ? QStringList{"a", "ab", "abou", "m", "me", "medi", "w", "wi", "wisd", "zz"}
                                     : QStringList{"a", "ab", "abhi", "m", "ma", "magg", "s", "sa", "sati", "zz"};
    for (const QString &p : prefixes) {
        Figures list, all, shown;
        int rows = 0;
        for (int i = 0; i < kRuns; ++i) {
            w->edSearchWord->setText(p);
            const Timing r = reread(w);
            list.ms << w->qryWords->lastOpenMs();
            all.ms << r.db;
            shown.ms << r.shown;
            rows = w->qryWords->rowCount();
        }
        print(QStringLiteral("Prefix \"%1\" (%2 rows read): list db %3; list + entry %4; to entry shown %5")
                  .arg(p)
                  .arg(rows)
                  .arg(list.text(), all.text(), shown.text()));
    }

    for (const QString &form : {QStringLiteral("bhikkhave"), QStringLiteral("gacchati"), QStringLiteral("dhammaṁ"),
                                QStringLiteral("saṅkhārā"), QStringLiteral("kusalaṃ")}) {
        Figures look;
        QString result;
        for (int i = 0; i < kRuns; ++i) {
            w->vTypeDict = 5; // a look-up from a Pali sutta
            QSignalSpy done(w->ebContentWord, &HtmlView::loadFinished);
            QElapsedTimer t;
            t.start();
            w->SearchingText(form);
            done.wait(5000);
            look.ms << ms(t);
            result = QStringLiteral("pair %1, %2 (%3)")
                         .arg(w->vTypeDict)
                         .arg(w->currentWord(),
                              w->listsInflectedForm() ? QStringLiteral("inflected form") : QStringLiteral("headword"));
        }
        print(QStringLiteral("Look-up \"%1\" -> %2: to entry shown %3").arg(form, result, look.text()));
    }
    delete w;

    // Opening the window on a last word at the very end of the pair walks the whole list to find it.
    {
        Fb::Statement st(dm->dbDictionary, dm->trDictionary);
        st.prepare(
            QStringLiteral("select first 1 WORD_NAME from DICT_LIST where DICT_TYPE = :T order by WORD_ORDER desc"));
        st.setParam(QStringLiteral("T"), pair);
        st.execute();
        GlobalLastWord = st.fetch() ? st.asString(QStringLiteral("WORD_NAME")) : QString();
        st.close();
    }
    const QString lastWord = GlobalLastWord;
    Figures fresh, reopen;
    QString positioned;
    for (int i = 0; i < kRuns; ++i) {
        for (const bool onLast : {false, true}) {
            GlobalLastWord = onLast ? lastWord : QString();
            QElapsedTimer t;
            t.start();
            auto *again = new DictionaryWindow;
            (onLast ? reopen : fresh).ms << ms(t);
            if (onLast)
                positioned = again->currentWord();
            delete again;
        }
    }
    print(QStringLiteral("Window created on pair %1 without a last word: %2; on its last headword \"%3\" (list "
                         "read to its end): %4")
              .arg(pair)
              .arg(fresh.text(), positioned, reopen.text()));
    Startup::destroyDataModules();
    return 0;
}
