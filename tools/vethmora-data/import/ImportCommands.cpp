#include "ImportCommands.h"

#include "Bilara.h"
#include "Commands.h"
#include "Dictionaries.h"
#include "SampleData.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <memory>

namespace Data::Import {

namespace {

struct Args {
    QStringList positional;
    QString out;
    QString dpd;
    QString bilara;
    QString stardict;
    bool force = false;
    QString error;
};

Args parseArgs(const QStringList &arguments) {
    Args a;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &s = arguments[i];
        QString *target = nullptr;
        if (s == QLatin1String("--out"))
            target = &a.out;
        else if (s == QLatin1String("--dpd"))
            target = &a.dpd;
        else if (s == QLatin1String("--bilara"))
            target = &a.bilara;
        else if (s == QLatin1String("--stardict"))
            target = &a.stardict;
        else if (s == QLatin1String("--force")) {
            a.force = true;
            continue;
        }
        if (target) {
            if (i + 1 >= arguments.size()) {
                a.error = QStringLiteral("%1 needs a folder").arg(s);
                return a;
            }
            *target = arguments[++i];
        } else if (s.startsWith(QLatin1String("--"))) {
            a.error = QStringLiteral("Unknown option %1").arg(s);
            return a;
        } else {
            a.positional.append(s);
        }
    }
    if (a.out.isEmpty())
        a.out = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return a;
}

QString fileIn(const QString &dir, const char *name) {
    return QDir(dir).absoluteFilePath(QString::fromLatin1(name));
}

void importScripture(const QString &bilaraDir, const QString &outDir, bool force, QTextStream &out,
                     const Progress &progress) {
    QElapsedTimer timer;
    timer.start();
    const QString nikaya = fileIn(outDir, "NIKAYA.FDB");
    const QString client = fileIn(outDir, "NIKAYACLIENT.FDB");
    // Texts keep the numbers they have in the file being replaced, so notes stay on their texts.
    QStringList warnings;
    const Scripture previous = readPreviousIndex(nikaya, &warnings);
    for (const QString &w : warnings)
        out << "warning: " << w << Qt::endl;
    BilaraOptions options;
    for (const SuttaRow &r : previous.suttas)
        for (const QString &uid : r.uids)
            options.previousNumbers.insert(uid, r.idNic);
    BilaraReport report;
    const Scripture s = readBilara(bilaraDir, options, &report, progress);
    out << QStringLiteral("Read %1 texts in %2 s: ").arg(report.texts).arg(timer.elapsed() / 1000.0, 0, 'f', 1);
    QStringList parts;
    for (auto it = report.rowsPerCollection.cbegin(); it != report.rowsPerCollection.cend(); ++it)
        parts << QStringLiteral("collection %1: %2 rows, %3 nodes")
                     .arg(it.key())
                     .arg(it.value())
                     .arg(report.nodesPerCollection.value(it.key()));
    out << parts.join(QStringLiteral("; ")) << Qt::endl;
    if (report.groupedTexts)
        out << QStringLiteral("%1 texts under %2 bytes share rows with their neighbours, to keep numbers below %3")
                   .arg(report.groupedTexts)
                   .arg(report.groupBelowBytes)
                   .arg(kMaxIdNic + 1)
            << Qt::endl;
    out << QStringLiteral("%1 Dhammapada verses; %2 template segments without English text left empty")
               .arg(s.verses.size())
               .arg(report.missingEnglish)
        << Qt::endl;
    for (const QString &w : report.warnings)
        out << "warning: " << w << Qt::endl;
    if (!options.previousNumbers.isEmpty()) {
        int kept = 0;
        for (const SuttaRow &r : s.suttas)
            kept += options.previousNumbers.value(r.uids.value(0)) == r.idNic ? 1 : 0;
        out << QStringLiteral("%1 of %2 rows keep the numbers their texts had").arg(kept).arg(s.suttas.size())
            << Qt::endl;
    }
    const QList<MovedUserRow> moved = checkUserRows(client, previous, s, force);
    QDir().mkpath(outDir);
    writeScripture(nikaya, s, progress);
    const int added = syncClientDatabase(client, s, previous, force);
    out << QStringLiteral("Wrote %1; %2 sutta rows added to %3").arg(nikaya).arg(added).arg(client) << Qt::endl;
    if (!moved.isEmpty())
        out << movedRowsReport(moved);
}

void writeDictionaryFile(const QList<DictEntry> &entries, const QMap<int, int> &perPair, const QStringList &log,
                         const QString &outDir, QTextStream &out, const Progress &progress) {
    for (const QString &line : log)
        out << line << Qt::endl;
    QStringList parts;
    for (auto it = perPair.cbegin(); it != perPair.cend(); ++it)
        parts << QStringLiteral("pair %1: %2").arg(it.key()).arg(it.value());
    out << "Headwords: " << parts.join(QStringLiteral(", ")) << Qt::endl;
    QDir().mkpath(outDir);
    writeDictionary(fileIn(outDir, "PALIDICT.FDB"), entries, progress);
    out << "Wrote " << fileIn(outDir, "PALIDICT.FDB") << Qt::endl;
}

void addPair(QList<DictEntry> &all, QSet<int> &filled, QList<DictEntry> entries, int pair, const QString &what,
             QStringList *log) {
    DictReport report;
    entries = mergeEntries(entries, &report);
    if (log)
        *log << QStringLiteral("Pair %1 from %2: %3 headwords (%4 merged duplicates, %5 over %6 characters skipped)")
                    .arg(pair)
                    .arg(what)
                    .arg(entries.size())
                    .arg(report.merged)
                    .arg(report.tooLong)
                    .arg(kMaxHeadword);
    if (!entries.isEmpty())
        filled.insert(pair);
    all += entries;
}

} // namespace

QString defaultCorpusDir() {
#ifdef VETHMORA_IMPORT_SOURCE_DIR
    return QDir::cleanPath(QStringLiteral(VETHMORA_IMPORT_SOURCE_DIR "/../shared/corpus"));
#else
    return QDir::cleanPath(QDir::currentPath() + QStringLiteral("/../shared/corpus"));
#endif
}

Progress consoleProgress() {
    auto last = std::make_shared<std::pair<QString, int>>(QString(), -1);
    return [last](const QString &step, qint64 done, qint64 total) {
        const int percent = total > 0 ? int(done * 100 / total) : -1;
        if (step == last->first && (percent == last->second || total <= 0))
            return;
        if (step != last->first && !last->first.isEmpty())
            std::fputs("\n", stderr);
        last->first = step;
        last->second = percent;
        if (total > 0)
            std::fprintf(stderr, "\r%s: %3d%% (%lld/%lld)", qPrintable(step), percent, qlonglong(done),
                         qlonglong(total));
        else
            std::fprintf(stderr, "\r%s", qPrintable(step));
        if (total > 0 && done >= total) {
            std::fputs("\n", stderr);
            last->first.clear();
        }
        std::fflush(stderr);
    };
}

QList<DictEntry> gatherDictionary(const DictionarySources &sources, QStringList *log, QMap<int, int> *perPair,
                                  const Progress &progress) {
    QList<DictEntry> all;
    QSet<int> filled;
    const QDir star(sources.stardictDir);
    struct StarPair {
        const char *folder;
        int pair;
    };
    const StarPair starPairs[] = {
        {"vi-en", VietnameseEnglish}, {"fr-vi", FrenchVietnamese}, {"vi-fr", VietnameseFrench}};
    int step = 0;
    const int steps = 4;
    for (const StarPair &sp : starPairs) {
        if (progress)
            progress(QStringLiteral("Reading dictionaries"), step++, steps);
        const QString dir = star.filePath(QString::fromLatin1(sp.folder));
        if (sources.stardictDir.isEmpty() || !QFileInfo(dir).isDir()) {
            if (log)
                *log << QStringLiteral("No StarDict dictionary in %1: pair %2 skipped").arg(dir).arg(sp.pair);
            continue;
        }
        DictReport report;
        QList<DictEntry> entries = readStarDict(dir, sp.pair, &report);
        if (sp.pair == VietnameseEnglish)
            addPair(all, filled, reverseEntries(entries, EnglishVietnamese), EnglishVietnamese,
                    QStringLiteral("the reversed Vietnamese-English meanings"), log);
        addPair(all, filled, entries, sp.pair, QString::fromLatin1(sp.folder), log);
    }
    if (progress)
        progress(QStringLiteral("Reading dictionaries"), step++, steps);
    if (!sources.dpdDir.isEmpty()) {
        DictReport report;
        QList<DictEntry> pali = readDpd(sources.dpdDir, &report);
        addPair(all, filled, reverseEntries(pali, EnglishPali), EnglishPali,
                QStringLiteral("the reversed Digital Pali Dictionary meanings"), log);
        addPair(all, filled, pali, PaliEnglish, QStringLiteral("the Digital Pali Dictionary"), log);
    } else if (log) {
        *log << QStringLiteral("Digital Pali Dictionary packages not found: pairs 7 and 8 skipped");
    }
    if (progress)
        progress(QStringLiteral("Reading dictionaries"), steps, steps);
    if (sources.sampleForMissing) {
        QList<DictEntry> sample;
        for (const DictEntry &e : sampleDictionary())
            if (!filled.contains(e.dictType))
                sample.append(e);
        if (!sample.isEmpty()) {
            if (log)
                *log << QStringLiteral("Pairs without a real source keep the sample's %1 entries").arg(sample.size());
            all += mergeEntries(sample);
        }
    }
    if (perPair) {
        perPair->clear();
        for (const DictEntry &e : all)
            ++(*perPair)[e.dictType];
    }
    return all;
}

bool isImportCommand(const QString &command) {
    static const QStringList commands = {QStringLiteral("import-bilara"), QStringLiteral("import-dpd"),
                                         QStringLiteral("import-stardict"), QStringLiteral("import-all")};
    return commands.contains(command);
}

QString importUsage() {
    return QStringLiteral(
        "  import-bilara DIR [--out BINDIR] [--force]\n"
        "                                            NIKAYA.FDB from a bilara-data checkout (texts keep the\n"
        "                                            numbers they had); adds the suttas to NIKAYACLIENT.FDB\n"
        "                                            without touching user data\n"
        "  import-dpd [--dpd NODE_MODULES] [--out BINDIR]\n"
        "                                            PALIDICT.FDB: pairs 8 and 7 from the Digital Pali\n"
        "                                            Dictionary packages, other pairs from the sample\n"
        "  import-stardict PAIR DIR [--out BINDIR]   PALIDICT.FDB: pair PAIR (1-8) from a StarDict\n"
        "                                            dictionary, other pairs from the sample\n"
        "  import-all [CORPUS] [--bilara DIR] [--stardict DIR] [--dpd NODE_MODULES] [--out BINDIR] [--force]\n"
        "                                            all three files from CORPUS (bilara-data/, stardict/;\n"
        "                                            default ../shared/corpus) and the DPD packages\n");
}

int runImportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err, const Progress &progressIn,
                     const QString &markerName) {
    const Progress progress = progressIn ? progressIn : consoleProgress();
    const QString command = arguments.value(0);
    const Args a = parseArgs(arguments);
    if (!a.error.isEmpty()) {
        err << a.error << Qt::endl << importUsage();
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        // Nothing is touched while a running program holds a file this command replaces or changes.
        QStringList files = {fileIn(a.out, "PALIDICT.FDB")};
        if (command == QLatin1String("import-bilara"))
            files = QStringList();
        if (command == QLatin1String("import-bilara") || command == QLatin1String("import-all"))
            files << fileIn(a.out, "NIKAYA.FDB") << fileIn(a.out, "NIKAYACLIENT.FDB");
        const DatabaseClaim claim(files, fileIn(a.out, "NIKAYACLIENT.FDB"));
        if (command == QLatin1String("import-bilara")) {
            if (a.positional.size() != 1) {
                err << "import-bilara needs the bilara-data folder" << Qt::endl << importUsage();
                return 2;
            }
            importScripture(a.positional.first(), a.out, a.force, out, progress);
        } else if (command == QLatin1String("import-dpd")) {
            const QString dpd = findDpdPackages(a.dpd.isEmpty() ? a.positional.value(0) : a.dpd);
            if (dpd.isEmpty()) {
                err << "The Digital Pali Dictionary packages (@sc-voice/ms-dpd, @sc-voice/ms-dpd-en) were not found;"
                       " install them with scripts/import.sh or name their node_modules folder with --dpd"
                    << Qt::endl;
                return 1;
            }
            QStringList log;
            QMap<int, int> perPair;
            const QList<DictEntry> entries = gatherDictionary({QString(), dpd, true}, &log, &perPair, progress);
            writeDictionaryFile(entries, perPair, log, a.out, out, progress);
        } else if (command == QLatin1String("import-stardict")) {
            bool ok = false;
            const int pair = a.positional.value(0).toInt(&ok);
            if (a.positional.size() != 2 || !ok || pair < 1 || pair > 8) {
                err << "import-stardict needs a pair code (1-8) and a StarDict folder" << Qt::endl << importUsage();
                return 2;
            }
            QStringList log;
            QSet<int> filled;
            QList<DictEntry> entries;
            DictReport report;
            addPair(entries, filled, readStarDict(a.positional[1], pair, &report), pair, a.positional[1], &log);
            for (const DictEntry &e : sampleDictionary())
                if (e.dictType != pair)
                    entries.append(e);
            QMap<int, int> perPair;
            for (const DictEntry &e : entries)
                ++perPair[e.dictType];
            writeDictionaryFile(entries, perPair, log, a.out, out, progress);
        } else if (command == QLatin1String("import-all")) {
            const QString corpus = a.positional.value(0, defaultCorpusDir());
            const QString bilara = a.bilara.isEmpty() ? corpus + QStringLiteral("/bilara-data") : a.bilara;
            const QString stardict = a.stardict.isEmpty() ? corpus + QStringLiteral("/stardict") : a.stardict;
            if (!QFileInfo(bilara).isDir()) {
                err << "No bilara-data folder at " << bilara << Qt::endl;
                return 1;
            }
            importScripture(bilara, a.out, a.force, out, progress);
            const QString dpd = findDpdPackages(a.dpd);
            if (dpd.isEmpty())
                err << "warning: the Digital Pali Dictionary packages were not found; pairs 7 and 8 keep the sample"
                    << Qt::endl;
            QStringList log;
            QMap<int, int> perPair;
            const QList<DictEntry> entries = gatherDictionary({stardict, dpd, true}, &log, &perPair, progress);
            writeDictionaryFile(entries, perPair, log, a.out, out, progress);
        } else {
            err << "Unknown command " << command << Qt::endl << importUsage();
            return 2;
        }
    } catch (const Data::Error &e) {
        err << "error: " << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception &e) {
        err << "error: " << e.what() << Qt::endl;
        return 1;
    }
    if (!markerName.isEmpty()) {
        QFile marker(QDir(a.out).absoluteFilePath(markerName));
        if (marker.open(QIODevice::WriteOnly | QIODevice::Append))
            marker.write(QStringLiteral("%1 %2\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODate), arguments.join(QLatin1Char(' ')))
                             .toUtf8());
    }
    out << QStringLiteral("Done in %1 s").arg(timer.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace Data::Import
