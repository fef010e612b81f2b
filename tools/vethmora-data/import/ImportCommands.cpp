/*
 * Runs the import commands that rebuild the scripture and dictionary databases. importScripture
 * reads the bilara texts, carries over row numbers and reader-supplied Vietnamese texts from the
 * file being replaced, checks user rows, then writes the scripture file and adds rows to the
 * client database. Dictionary import works in two phases. readDictionarySources collects each pair
 * into a DictionaryImport together with log lines and refusals; StarDict pairs are streamed, while
 * reversed and Digital Pali Dictionary pairs are held in memory. writeDictionaryImport then
 * combines them with the pairs not being replaced, taken from the current file or from the sample.
 * The public commands create a DatabaseClaim on the files they change before either step and keep
 * it until they return.
 */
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

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Data::Import {

namespace {

// Vietnamese texts of the file being replaced that the new texts have none for (a reader's own translation, put
// in with import-translation) stay on their rows when the rows hold the same texts; the names of what cannot stay
// are returned. The sample's texts are not kept: they are no translation.
QStringList keepVietnameseTexts(const QList<SuttaRow> &previous, ScriptureRows &next, int *kept) {
    QHash<QString, SuttaRow *> byTexts;
    // uids is taken by value and sorted, so the key does not depend on order: ["mn2","mn1"] and
    // ["mn1","mn2"] both give "mn1 mn2".
    const auto textsOf = [](QStringList uids) {
        std::sort(uids.begin(), uids.end());
        return uids.join(QLatin1Char(' '));
    };
    // If two new rows have the same set of texts, insert keeps the last one.
    for (SuttaRow &r : next.suttas)
        byTexts.insert(textsOf(r.uids), &r);
    QStringList lost;
    for (const SuttaRow &old : previous) {
        // Rows with no texts, and rows of the sample, are skipped.
        if (old.uids.isEmpty() || old.uids.first().startsWith(QLatin1String("sample:")))
            continue;
        SuttaRow *now = byTexts.value(textsOf(old.uids));
        if (now && now->idNic != old.idNic)
            now = nullptr; // the numbers stay with the texts; another number is another row
        bool keptHere = false;
        // An old text is copied only where the new row has none of its own, so new texts win. The
        // Vietnamese name is carried over only when it differed from the Pali name.
        if (!old.contentVie.isNull() && (!now || now->contentVie.isNull())) {
            if (now) {
                now->contentVie = old.contentVie;
                if (old.nameVie.trimmed() != old.namePal.trimmed())
                    now->nameVie = old.nameVie;
                keptHere = true;
            } else {
                // A row that loses both kinds of text is named twice here; removeDuplicates below
                // leaves a single entry.
                lost << QStringLiteral("%1 (%2)").arg(old.idNic).arg(old.uids.join(QStringLiteral(", ")));
            }
        }
        if (!old.contentVieOther.isNull() && (!now || now->contentVieOther.isNull())) {
            if (now) {
                now->contentVieOther = old.contentVieOther;
                keptHere = true;
            } else {
                lost << QStringLiteral("%1 (%2)").arg(old.idNic).arg(old.uids.join(QStringLiteral(", ")));
            }
        }
        // kept counts rows, not texts.
        if (keptHere)
            ++*kept;
    }
    lost.removeDuplicates();
    return lost;
}

// The order matters. The previous index is read before the new texts so their numbers can be
// reused, and checkUserRows runs before the folder is created or anything is written.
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
    // A row covering several texts maps each of its uids to the row's number.
    for (const SuttaRow &r : previous.suttas)
        for (const QString &uid : r.uids)
            options.previousNumbers.insert(uid, r.idNic);
    BilaraReport report;
    ScriptureRows s = readBilara(bilaraDir, options, &report, progress);
    // Elapsed milliseconds are shown as seconds with one decimal, so 12345 ms reads "12.3 s".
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
        // A row counts as keeping its number when its first uid had that same number before.
        for (const SuttaRow &r : s.suttas)
            kept += options.previousNumbers.value(r.uids.value(0)) == r.idNic ? 1 : 0;
        out << QStringLiteral("%1 of %2 rows keep the numbers their texts had").arg(kept).arg(s.suttas.size())
            << Qt::endl;
    }
    if (!previous.suttas.isEmpty()) {
        int kept = 0;
        // The Vietnamese texts are read again from the file being replaced, since the previous
        // index loaded above is used here only to decide whether there was one.
        const QStringList lost = keepVietnameseTexts(readVietnameseTexts(nikaya), s, &kept);
        if (kept)
            out << QStringLiteral("%1 rows keep the Vietnamese texts they had and the new texts lack").arg(kept)
                << Qt::endl;
        if (!lost.isEmpty())
            out << "warning: the Vietnamese texts of these rows cannot stay, their texts now lie elsewhere (import "
                   "them again with import-translation): "
                << lost.join(QStringLiteral("; ")) << Qt::endl;
    }
    // checkUserRows runs before writeScripture and syncClientDatabase; the rows it reports as
    // moved are printed after both have finished.
    const QList<MovedUserRow> moved = checkUserRows(client, previous, s, force);
    QDir().mkpath(outDir);
    writeScripture(nikaya, s, progress);
    const int added = syncClientDatabase(client, s, previous, force);
    out << QStringLiteral("Wrote %1; %2 sutta rows added to %3").arg(nikaya).arg(added).arg(client) << Qt::endl;
    if (!moved.isEmpty())
        out << movedRowsReport(moved);
}

// "pair 5 (38350)" or "pairs 1 (40819), 2 (42119)": pairs with their headword counts.
QString pairList(const QList<int> &pairs, const QMap<int, qint64> &counts) {
    // A pair missing from counts shows 0.
    QStringList parts;
    for (const int pair : pairs)
        parts << QStringLiteral("%1 (%2)").arg(pair).arg(counts.value(pair));
    return (pairs.size() == 1 ? QStringLiteral("pair ") : QStringLiteral("pairs ")) + parts.join(QStringLiteral(", "));
}

QString pairLog(int pair, const QString &what, qint64 headwords, const DictReport &report) {
    return QStringLiteral("Pair %1 from %2: %3 headwords (%4 merged duplicates, %5 over %6 characters skipped)")
        .arg(pair)
        .arg(what)
        .arg(headwords)
        .arg(report.merged)
        .arg(report.tooLong)
        .arg(kMaxHeadwordLength);
}

// Merges a pair's entries into the import; a pair left without a usable headword is refused, not written empty.
void addPair(DictionaryImport &import, QList<DictEntry> entries, int pair, const QString &what) {
    // read is taken before merging, so a refusal gives the number of entries actually read.
    // Inserting replaces any list already held for the pair.
    DictReport report;
    const qsizetype read = entries.size();
    entries = mergeEntries(std::move(entries), &report);
    import.log << pairLog(pair, what, entries.size(), report);
    if (entries.isEmpty()) {
        import.refused << QStringLiteral("pair %1 from %2: none of its %3 entries has a usable headword and content")
                              .arg(pair)
                              .arg(what)
                              .arg(read);
        return;
    }
    import.pairs.insert(pair, std::move(entries));
}

// A StarDict pair, read entry by entry as it is written.
void addStarDictPair(DictionaryImport &import, std::shared_ptr<StarDictPair> source, int pair, const QString &what) {
    import.log << pairLog(pair, what, source->headwords(), source->report()) +
                      QStringLiteral("; those without content are left out as they are read");
    // headwords() comes from the StarDict index, so the check runs before any entry is read.
    if (source->headwords() == 0) {
        import.refused << QStringLiteral("pair %1 from %2: none of its headwords is usable").arg(pair).arg(what);
        return;
    }
    import.streamed.insert(pair, std::move(source));
}

} // namespace

// Resolves "../shared/corpus" against the build-time source folder when it is defined, otherwise
// against the current directory.
QString defaultCorpusDir() {
#ifdef VETHMORA_IMPORT_SOURCE_DIR
    return QDir::cleanPath(QStringLiteral(VETHMORA_IMPORT_SOURCE_DIR "/../shared/corpus"));
#else
    return QDir::cleanPath(QDir::currentPath() + QStringLiteral("/../shared/corpus"));
#endif
}

// Progress is reported in four steps: one per StarDict folder, one for the Digital Pali
// Dictionary, and a final call with steps of steps. A missing folder is only logged; a source that
// fails to read is added to refused. The caller decides what a refusal means.
DictionaryImport readDictionarySources(const DictionarySources &sources, const Progress &progress) {
    DictionaryImport import;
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
        // The Vietnamese-English folder also produces the reversed English-Vietnamese pair, so its
        // label names both pairs.
        const QString pairs = sp.pair == VietnameseEnglish
                                  ? QStringLiteral("pairs %1 and %2").arg(sp.pair).arg(EnglishVietnamese)
                                  : QStringLiteral("pair %1").arg(sp.pair);
        if (sources.stardictDir.isEmpty() || !QFileInfo(dir).isDir()) {
            import.log << QStringLiteral("No StarDict dictionary in %1: %2 not read").arg(dir, pairs);
            continue;
        }
        try {
            auto source = std::make_shared<StarDictPair>(dir, sp.pair);
            if (sp.pair == VietnameseEnglish) {
                // The reverse pair is made of every entry as read, one at a time.
                EntryReverser reverser(EnglishVietnamese);
                // Every entry is read once here to build the reverse pair. The same source is read
                // again, entry by entry, when the dictionary is written.
                source->forEachEntry([&](const DictEntry &e) { reverser.add(e); });
                addPair(import, reverser.take(), EnglishVietnamese,
                        QStringLiteral("the reversed Vietnamese-English meanings"));
            }
            addStarDictPair(import, std::move(source), sp.pair, QString::fromLatin1(sp.folder));
        } catch (const Data::Error &e) {
            import.pairs.remove(EnglishVietnamese);
            import.refused << QStringLiteral("%1 from %2: %3").arg(pairs, dir, e.message());
        }
    }
    if (progress)
        progress(QStringLiteral("Reading dictionaries"), step++, steps);
    if (!sources.dpdDir.isEmpty()) {
        try {
            // The English-Pali pair is built from pali before pali is moved into the Pali-English
            // pair, so the order of these two calls matters.
            QList<DictEntry> pali = readDpd(sources.dpdDir);
            DictReport forms;
            QList<InflectionRow> inflections = readDpdInflections(sources.dpdDir, &forms);
            addPair(import, reverseEntries(pali, EnglishPali), EnglishPali,
                    QStringLiteral("the reversed Digital Pali Dictionary meanings"));
            addPair(import, std::move(pali), PaliEnglish, QStringLiteral("the Digital Pali Dictionary"));
            import.log << QStringLiteral("Inflected forms from the Digital Pali Dictionary: %1 (%2 rows)")
                              .arg(forms.read)
                              .arg(inflections.size());
            // The forms lead to the pair's headwords: they come and go with it.
            if (import.pairs.contains(PaliEnglish))
                import.inflections = std::move(inflections);
        } catch (const Data::Error &e) {
            import.refused << QStringLiteral("pairs 7 and 8 from %1: %2").arg(sources.dpdDir, e.message());
        }
    } else {
        import.log << QStringLiteral("Digital Pali Dictionary packages not found: pairs 7 and 8 not read");
    }
    if (progress)
        progress(QStringLiteral("Reading dictionaries"), steps, steps);
    return import;
}

// Takes the import by value so its lists can be moved into the writer. Pairs 1 to 8 that are not
// replaced are kept, and when no inflections were read the current inflected forms are kept.
// Everything is read before writing, so any throw leaves the file unchanged.
void writeDictionaryImport(DictionaryImport import, const QString &outDir, QTextStream &out, const Progress &progress) {
    for (const QString &line : std::as_const(import.log))
        out << line << Qt::endl;
    QList<int> replaced = import.pairs.keys() + import.streamed.keys();
    std::sort(replaced.begin(), replaced.end());
    if (replaced.isEmpty())
        throw Error(QStringLiteral("no dictionary pair to import. Nothing was changed."));
    const QString path = fileIn(outDir, ::Scripture::kDictionaryFile);
    QList<int> kept;
    for (int pair = 1; pair <= 8; ++pair)
        if (!replaced.contains(pair))
            kept << pair;
    const bool keepForms = !import.inflections.has_value();

    // What is not replaced is read from the file being replaced, as it is written: nothing is held whole.
    QMap<int, qint64> counts;
    QList<DictEntry> entries;
    QList<InflectionRow> inflections;
    QList<EntryStream> streams;
    std::unique_ptr<DictionaryReader> current;
    QString keptFrom;
    if (QFileInfo::exists(path)) {
        try {
            // The reader is opened only for the kept pairs. An error about a running program is
            // rethrown unchanged; any other error is rethrown with a note that the kept pairs
            // would be lost.
            current = std::make_unique<DictionaryReader>(path, kept);
            if (keepForms)
                inflections = current->inflections();
        } catch (const Error &e) {
            if (e.message().contains(QLatin1String("is open in a running program")))
                throw;
            throw Error(QStringLiteral("the pairs this import does not replace cannot be read from the current "
                                       "dictionary, so they would be lost (%1). Nothing was changed; move the file "
                                       "away to start from the sample's entries.")
                            .arg(e.message()));
        }
        if (current->otherRows() > 0)
            out << "warning: " << current->otherRows() << " entries of " << QDir::toNativeSeparators(path)
                << " have pair codes outside 1-8 and are not kept" << Qt::endl;
        counts = current->counts();
        qint64 total = 0;
        for (const qint64 n : std::as_const(counts))
            total += n;
        DictionaryReader *reader = current.get();
        // The kept rows are pulled one by one as the writer asks for them. total is the number of
        // rows to expect, and the empty string means no message for an empty stream.
        streams.append({[reader](DictEntry &e) { return reader->next(e); }, total, QString()});
        keptFrom = QStringLiteral("as %1 holds them").arg(QDir::toNativeSeparators(path));
    } else {
        // With no current file, the kept pairs come from the sample's entries, merged and counted
        // per pair.
        for (const DictEntry &e : sampleDictionary())
            if (kept.contains(e.dictType))
                entries.append(e);
        entries = mergeEntries(std::move(entries));
        for (const DictEntry &e : std::as_const(entries))
            ++counts[e.dictType];
        if (keepForms)
            inflections = sampleInflections();
        keptFrom = QStringLiteral("from the sample (there is no %1 yet)").arg(QDir::toNativeSeparators(path));
    }
    // Counts of replaced pairs overwrite any kept count. For streamed pairs the count is the
    // index's headword count, an upper bound because entries without content are left out while
    // writing.
    for (auto it = import.pairs.cbegin(); it != import.pairs.cend(); ++it)
        counts[it.key()] = it.value().size();
    for (auto it = import.streamed.cbegin(); it != import.streamed.cend(); ++it)
        counts[it.key()] = it.value()->headwords();

    QString keeping = kept.isEmpty() ? QString() : pairList(kept, counts);
    if (keepForms)
        keeping += (keeping.isEmpty() ? QString() : QStringLiteral(" and ")) +
                   QStringLiteral("%1 inflected forms").arg(inflections.size());
    out << "Replacing " << pairList(replaced, counts)
        << (keepForms ? QString() : QStringLiteral(" and the inflected forms (%1)").arg(import.inflections->size()))
        << " (headwords in brackets; those of a StarDict index at most)" << Qt::endl;
    if (!keeping.isEmpty())
        out << QStringLiteral("Keeping %1 %2").arg(keeping, keptFrom) << Qt::endl;

    // Each pair's list is moved into entries and then cleared, so every entry is held only once.
    for (auto it = import.pairs.begin(); it != import.pairs.end(); ++it) {
        entries += std::move(it.value());
        it.value().clear();
    }
    import.pairs.clear();
    for (auto it = import.streamed.cbegin(); it != import.streamed.cend(); ++it) {
        StarDictPair *source = it.value().get();
        // Each StarDict source becomes a stream with its headword count and a message naming it,
        // for the case where it holds no entry with content.
        streams.append({[source](DictEntry &e) { return source->next(e); }, source->headwords(),
                        QStringLiteral("%1 holds no entry with content: nothing was changed").arg(source->name())});
    }
    if (!keepForms)
        inflections = std::move(*import.inflections);
    import.inflections.reset();
    QDir().mkpath(outDir);
    const QMap<int, qint64> written = writeDictionary(path, entries, progress, inflections, streams);
    // report().empty is filled while the source is streamed, so it is read only after writing.
    for (auto it = import.streamed.cbegin(); it != import.streamed.cend(); ++it)
        if (const int empty = it.value()->report().empty; empty > 0)
            out << QStringLiteral("Pair %1: entries without content left out: %2").arg(it.key()).arg(empty) << Qt::endl;
    QStringList parts;
    // A pair is listed when it was written or counted, with 0 when nothing was written for it.
    for (int pair = 1; pair <= 8; ++pair)
        if (written.contains(pair) || counts.contains(pair))
            parts << QStringLiteral("pair %1: %2").arg(pair).arg(written.value(pair));
    out << "Headwords: " << parts.join(QStringLiteral(", ")) << Qt::endl;
    out << "Wrote " << QDir::toNativeSeparators(path) << Qt::endl;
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
    // Returns 1 without claiming anything when the packages are not found, and 0 after writing.
    // Any refusal throws before the file is touched.
    const QString dpd = findDpdPackages(nodeModules);
    if (dpd.isEmpty()) {
        err << "The Digital Pali Dictionary packages (@sc-voice/ms-dpd, @sc-voice/ms-dpd-en) were not found;"
               " install them with scripts/import.sh or name their node_modules folder with --dpd"
            << Qt::endl;
        return 1;
    }
    const DatabaseClaim claim({fileIn(outDir, ::Scripture::kDictionaryFile)}, QString());
    // The empty StarDict folder means the three StarDict folders are only logged as not read.
    DictionaryImport import = readDictionarySources({QString(), dpd}, progress);
    if (!import.refused.isEmpty())
        throw Error(import.refused.join(QLatin1Char('\n')) + QStringLiteral("\nNothing was changed."));
    writeDictionaryImport(std::move(import), outDir, out, progress);
    return 0;
}

void importStarDict(int pair, const QString &dir, const QString &outDir, QTextStream &out, const Progress &progress) {
    const DatabaseClaim claim({fileIn(outDir, ::Scripture::kDictionaryFile)}, QString());
    DictionaryImport import;
    // Constructing the StarDictPair here is outside any try, so its errors reach the caller before
    // anything is written.
    addStarDictPair(import, std::make_shared<StarDictPair>(dir, pair), pair, QDir::toNativeSeparators(dir));
    if (!import.refused.isEmpty())
        throw Error(import.refused.join(QLatin1Char('\n')) + QStringLiteral("\nNothing was changed."));
    writeDictionaryImport(std::move(import), outDir, out, progress);
}

int importAll(const QString &corpus, const QString &bilaraDir, const QString &stardictDir, const QString &dpdDir,
              const QString &outDir, bool force, QTextStream &out, QTextStream &err, const Progress &progress) {
    // Sources not named on the command line default to folders under corpus.
    const QString bilara = bilaraDir.isEmpty() ? corpus + QStringLiteral("/bilara-data") : bilaraDir;
    const QString stardict = stardictDir.isEmpty() ? corpus + QStringLiteral("/stardict") : stardictDir;
    // A missing bilara-data folder returns 1 before any claim is made or file is touched.
    if (!QFileInfo(bilara).isDir()) {
        err << "No bilara-data folder at " << bilara << Qt::endl;
        return 1;
    }
    const DatabaseClaim claim({fileIn(outDir, ::Scripture::kDictionaryFile),
                               fileIn(outDir, ::Scripture::kScriptureFile), fileIn(outDir, ::Scripture::kUserFile)},
                              fileIn(outDir, ::Scripture::kUserFile));
    QElapsedTimer timer;
    timer.start();
    // Scripture is imported first. A missing Digital Pali Dictionary or refused dictionary source
    // is reported as a warning, and the pairs involved keep what they hold.
    importScripture(bilara, outDir, force, out, progress);
    const QString dpd = findDpdPackages(dpdDir);
    if (dpd.isEmpty())
        err << "warning: the Digital Pali Dictionary packages were not found; pairs 7 and 8 and the inflected forms "
               "keep what they hold"
            << Qt::endl;
    DictionaryImport import = readDictionarySources({stardict, dpd}, progress);
    // The refusals are copied before import is moved into the writer, so they can still be counted
    // afterwards.
    const QStringList refused = import.refused;
    for (const QString &r : refused)
        err << "warning: not imported: " << r << "; its pairs keep what they hold" << Qt::endl;
    if (!import.pairs.isEmpty())
        writeDictionaryImport(std::move(import), outDir, out, progress);
    else
        out << "No dictionary pair could be read: " << fileIn(outDir, ::Scripture::kDictionaryFile)
            << " was left as it was" << Qt::endl;
    if (!refused.isEmpty()) {
        out << QStringLiteral("Done in %1 s, without %2 refused dictionary source(s) (see above)")
                   .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                   .arg(refused.size())
            << Qt::endl;
        // A run that wrote everything it could but refused some dictionary sources ends with
        // kExitIncomplete instead of 0.
        return kExitIncomplete;
    }
    out << QStringLiteral("Done in %1 s").arg(timer.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace Data::Import
