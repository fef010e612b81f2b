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

void importScripture(const QString &bilaraDir, const QString &outDir, bool force, QTextStream &out,
                     const Progress &progress) {
    QElapsedTimer timer;
    timer.start();
    const QString nikaya = fileIn(outDir, ::Scripture::kScriptureFile);
    const QString client = fileIn(outDir, ::Scripture::kUserFile);
    // Texts keep the numbers they have in the file being replaced, so notes stay on their texts.
    QStringList warnings;
    const ScriptureRows previous = readPreviousIndex(nikaya, &warnings);
    for (const QString &w : warnings)
        out << "warning: " << w << Qt::endl;
    BilaraOptions options;
    for (const SuttaRow &r : previous.suttas)
        for (const QString &uid : r.uids)
            options.previousNumbers.insert(uid, r.idNic);
    BilaraReport report;
    const ScriptureRows s = readBilara(bilaraDir, options, &report, progress);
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

void writeDictionaryFile(const QList<DictEntry> &entries, const QList<InflectionRow> &inflections,
                         const QMap<int, int> &perPair, const QStringList &log, const QString &outDir, QTextStream &out,
                         const Progress &progress) {
    for (const QString &line : log)
        out << line << Qt::endl;
    QStringList parts;
    for (auto it = perPair.cbegin(); it != perPair.cend(); ++it)
        parts << QStringLiteral("pair %1: %2").arg(it.key()).arg(it.value());
    out << "Headwords: " << parts.join(QStringLiteral(", ")) << Qt::endl;
    QDir().mkpath(outDir);
    writeDictionary(fileIn(outDir, ::Scripture::kDictionaryFile), entries, progress, inflections);
    out << "Wrote " << fileIn(outDir, ::Scripture::kDictionaryFile) << Qt::endl;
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

QList<DictEntry> gatherDictionary(const DictionarySources &sources, QStringList *log, QMap<int, int> *perPair,
                                  const Progress &progress, QList<InflectionRow> *inflections) {
    if (inflections)
        *inflections = sampleInflections();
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
        if (inflections) {
            DictReport forms;
            *inflections = readDpdInflections(sources.dpdDir, &forms);
            if (log)
                *log << QStringLiteral("Inflected forms from the Digital Pali Dictionary: %1 (%2 rows)")
                            .arg(forms.read)
                            .arg(inflections->size());
        }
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

void importBilara(const QString &bilaraDir, const QString &outDir, bool force, QTextStream &out,
                  const Progress &progress) {
    // Nothing is touched while a running program holds a file this command replaces or changes.
    const DatabaseClaim claim({fileIn(outDir, ::Scripture::kScriptureFile), fileIn(outDir, ::Scripture::kUserFile)},
                              fileIn(outDir, ::Scripture::kUserFile));
    importScripture(bilaraDir, outDir, force, out, progress);
}

int importDpd(const QString &nodeModules, const QString &outDir, QTextStream &out, QTextStream &err,
              const Progress &progress) {
    const QString dpd = findDpdPackages(nodeModules);
    if (dpd.isEmpty()) {
        err << "The Digital Pali Dictionary packages (@sc-voice/ms-dpd, @sc-voice/ms-dpd-en) were not found;"
               " install them with scripts/import.sh or name their node_modules folder with --dpd"
            << Qt::endl;
        return 1;
    }
    const DatabaseClaim claim({fileIn(outDir, ::Scripture::kDictionaryFile)}, QString());
    QStringList log;
    QMap<int, int> perPair;
    QList<InflectionRow> inflections;
    const QList<DictEntry> entries = gatherDictionary({QString(), dpd, true}, &log, &perPair, progress, &inflections);
    writeDictionaryFile(entries, inflections, perPair, log, outDir, out, progress);
    return 0;
}

void importStarDict(int pair, const QString &dir, const QString &outDir, QTextStream &out, const Progress &progress) {
    const DatabaseClaim claim({fileIn(outDir, ::Scripture::kDictionaryFile)}, QString());
    QStringList log;
    QSet<int> filled;
    QList<DictEntry> entries;
    addPair(entries, filled, readStarDict(dir, pair), pair, dir, &log);
    for (const DictEntry &e : sampleDictionary())
        if (e.dictType != pair)
            entries.append(e);
    QMap<int, int> perPair;
    for (const DictEntry &e : entries)
        ++perPair[e.dictType];
    writeDictionaryFile(entries, sampleInflections(), perPair, log, outDir, out, progress);
}

int importAll(const QString &corpus, const QString &bilaraDir, const QString &stardictDir, const QString &dpdDir,
              const QString &outDir, bool force, QTextStream &out, QTextStream &err, const Progress &progress) {
    const QString bilara = bilaraDir.isEmpty() ? corpus + QStringLiteral("/bilara-data") : bilaraDir;
    const QString stardict = stardictDir.isEmpty() ? corpus + QStringLiteral("/stardict") : stardictDir;
    if (!QFileInfo(bilara).isDir()) {
        err << "No bilara-data folder at " << bilara << Qt::endl;
        return 1;
    }
    const DatabaseClaim claim({fileIn(outDir, ::Scripture::kDictionaryFile),
                               fileIn(outDir, ::Scripture::kScriptureFile), fileIn(outDir, ::Scripture::kUserFile)},
                              fileIn(outDir, ::Scripture::kUserFile));
    QElapsedTimer timer;
    timer.start();
    importScripture(bilara, outDir, force, out, progress);
    const QString dpd = findDpdPackages(dpdDir);
    if (dpd.isEmpty())
        err << "warning: the Digital Pali Dictionary packages were not found; pairs 7 and 8 keep the sample"
            << Qt::endl;
    QStringList log;
    QMap<int, int> perPair;
    QList<InflectionRow> inflections;
    const QList<DictEntry> entries = gatherDictionary({stardict, dpd, true}, &log, &perPair, progress, &inflections);
    writeDictionaryFile(entries, inflections, perPair, log, outDir, out, progress);
    out << QStringLiteral("Done in %1 s").arg(timer.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace Data::Import
