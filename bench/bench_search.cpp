// Times the sutta search on a scripture database: by default the imported canon in build/bin (NIKAYA.FDB), else
// the file named as the first argument, else the sample. For Pali and English, a common and a rare phrase:
//  - first search: reading the language's rows, stripping them into the text cache, and the scan;
//  - repeated search: the scan over the cache (median of the runs), on all cores and on one;
//  - the plain scan without cache (the rows already read), which must give the same rows;
//  - `grep -c -i -F` over a dump of the same stripped texts, one line per row, written in this run;
//  - memmem against std::boyer_moore_horspool_searcher over the folded texts;
//  - the search without diacritics, first (folding the texts) and repeated.
// Prints milliseconds.
#include "common/Fixtures.h"
#include "firebird/Firebird.h"
#include "reader/SearchSource.h"
#include "scripture/Scripture.h"
#include "scripture/SuttaSearch.h"
#include "scripture/TextFold.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

void print(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

double ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Median over runs of f, in milliseconds.
double median(int runs, const std::function<void()> &f) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times << ms(t);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool sameRows(const QList<Scripture::SearchHit> &a, const QList<Scripture::SearchHit> &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].idNic != b[i].idNic || a[i].sampleText != b[i].sampleText || a[i].matchedText != b[i].matchedText)
            return false;
    return true;
}

struct Phrase {
    const char *kind;
    const char *text;
};

void benchLanguage(Fb::Database &db, Fb::Transaction &tr, int lang, const QList<Phrase> &phrases,
                   const QString &dumpDir) {
    const char *names[] = {"Pali", "Vietnamese", "English"};
    print(QStringLiteral("\n== %1 ==").arg(QLatin1String(names[lang])));

    QElapsedTimer t;
    t.start();
    const QList<Scripture::SearchRow> rows = Reader::fetchSearchRows(db, tr, lang);
    const double readMs = ms(t);
    qint64 htmlBytes = 0;
    for (const Scripture::SearchRow &r : rows)
        htmlBytes += r.content.size();
    t.restart();
    Scripture::SearchTextCache cache;
    cache.build(rows);
    const double buildMs = ms(t);
    t.restart();
    Scripture::SearchTextCache single;
    single.build(rows, 1);
    const double buildOneMs = ms(t);
    print(QStringLiteral("rows %1, HTML %2 MB, stripped text %3 MB")
              .arg(rows.size())
              .arg(double(htmlBytes) / 1e6, 0, 'f', 1)
              .arg(double(cache.textBytes()) / 1e6, 0, 'f', 1));
    print(QStringLiteral("read rows %1 ms; build cache %2 ms on %3 threads (%4 ms on one)")
              .arg(readMs, 0, 'f', 1)
              .arg(buildMs, 0, 'f', 1)
              .arg(Scripture::searchThreads())
              .arg(buildOneMs, 0, 'f', 1));

    // The dump grep reads: one line per row (stripped texts hold no line breaks).
    const QString dump = QDir(dumpDir).filePath(QStringLiteral("stripped-%1.txt").arg(lang));
    {
        QFile f(dump);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(dump));
        for (int i = 0; i < cache.rowCount(); ++i) {
            f.write(cache.plainText(i));
            f.write("\n");
        }
    }

    std::string folded;
    std::vector<std::size_t> starts{0};
    for (int i = 0; i < cache.rowCount(); ++i) {
        const QByteArray text = cache.plainText(i);
        folded.append(text.constData(), std::size_t(text.size()));
        starts.push_back(folded.size());
    }
    Scripture::foldAsciiCase(folded.data(), folded.size());

    for (const Phrase &p : phrases) {
        const QString phrase = QString::fromUtf8(p.text);
        QList<Scripture::SearchHit> hits;
        const double repeated = median(15, [&] { hits = cache.find(phrase); });
        const double repeatedOne = median(15, [&] { single.find(phrase, Scripture::MatchMode::AsciiCase, 1); });
        t.restart();
        const QList<Scripture::SearchRow> again = Reader::fetchSearchRows(db, tr, lang);
        Scripture::SearchTextCache fresh;
        fresh.build(again);
        const QList<Scripture::SearchHit> firstHits = fresh.find(phrase);
        const double first = ms(t);
        t.restart();
        const QList<Scripture::SearchHit> plain = Scripture::scanRows(rows, phrase);
        const double plainMs = ms(t);

        QString grepCount;
        const double grepMs = median(7, [&] {
            QProcess grep;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            grep.setProcessEnvironment(env);
            grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("-F"),
                                                QStringLiteral("--"), phrase, dump});
            grep.waitForFinished(-1);
            grepCount = QString::fromUtf8(grep.readAllStandardOutput()).trimmed();
        });

        const QByteArray needleBytes = Scripture::foldAsciiCase(phrase).toUtf8();
        const std::string_view needle(needleBytes.constData(), std::size_t(needleBytes.size()));
        int memmemHits = 0, bmhHits = 0;
        const double memmemMs = median(7, [&] {
            memmemHits = 0;
            for (std::size_t i = 0; i + 1 < starts.size(); ++i)
                memmemHits += memmem(folded.data() + starts[i], starts[i + 1] - starts[i], needle.data(),
                                     needle.size()) != nullptr;
        });
        const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
        const double bmhMs = median(7, [&] {
            bmhHits = 0;
            for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
                const char *b = folded.data() + starts[i], *e = folded.data() + starts[i + 1];
                bmhHits += std::search(b, e, searcher) != e;
            }
        });

        print(QStringLiteral("%1 phrase \"%2\": %3 hits (grep %4, plain scan %5, first %6)")
                  .arg(QLatin1String(p.kind), phrase)
                  .arg(hits.size())
                  .arg(grepCount)
                  .arg(plain.size())
                  .arg(firstHits.size()));
        print(QStringLiteral("  first search %1 ms; repeated %2 ms (%3 ms on one thread); plain scan %4 ms; "
                             "grep -c -i -F %5 ms; repeated/grep %6")
                  .arg(first, 0, 'f', 1)
                  .arg(repeated, 0, 'f', 2)
                  .arg(repeatedOne, 0, 'f', 2)
                  .arg(plainMs, 0, 'f', 1)
                  .arg(grepMs, 0, 'f', 2)
                  .arg(repeated / grepMs, 0, 'f', 2));
        print(QStringLiteral("  substring search alone, one thread: memmem %1 ms (%2 rows), "
                             "boyer_moore_horspool_searcher %3 ms (%4 rows)")
                  .arg(memmemMs, 0, 'f', 2)
                  .arg(memmemHits)
                  .arg(bmhMs, 0, 'f', 2)
                  .arg(bmhHits));
        print(QStringLiteral("  same rows as the plain scan: %1")
                  .arg(sameRows(hits, plain) && sameRows(firstHits, plain) ? "yes" : "NO"));
    }

    const QString loose = QString::fromUtf8(phrases.first().text);
    t.restart();
    QList<Scripture::SearchHit> looseHits = cache.find(loose, Scripture::MatchMode::IgnoreDiacritics);
    const double looseFirst = ms(t);
    const double looseRepeated =
        median(15, [&] { looseHits = cache.find(loose, Scripture::MatchMode::IgnoreDiacritics); });
    print(QStringLiteral("without diacritics \"%1\": %2 hits; first %3 ms (folds the texts), repeated %4 ms")
              .arg(loose)
              .arg(looseHits.size())
              .arg(looseFirst, 0, 'f', 1)
              .arg(looseRepeated, 0, 'f', 2));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                            : QStringLiteral(VETHMORA_MAIN_BIN_DIR "/") + Scripture::kScriptureFile;
    if (!QFileInfo::exists(path)) {
        print(QStringLiteral("No imported canon at %1: timing the sample").arg(path));
        Fixtures::makeDatabases(temp.path(), Fixtures::Nikaya);
        path = QDir(temp.path()).filePath(Scripture::kScriptureFile);
    }
    print(QStringLiteral("Database %1").arg(path));
    Fb::prepareEnvironment();
    Fb::Database db;
    Fb::ConnectParams params;
    params.path = QFileInfo(path).absoluteFilePath();
    params.password = Scripture::kDefaultDbPassword;
    db.attach(params);
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    print(QStringLiteral("rows in NIKAYA_CONTENT: %1").arg(Reader::countSutas(db, tr)));

    benchLanguage(db, tr, 0, {{"common", "bhikkhave"}, {"rare", "kimila"}}, temp.path());
    benchLanguage(db, tr, 2, {{"common", "mendicants"}, {"rare", "kimbila"}}, temp.path());
    tr.commit();
    db.detach();
    return 0;
}
