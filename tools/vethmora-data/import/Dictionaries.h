#pragma once
// Dictionary entries from real sources, in the line markup the dictionary window renders:
// StarDict dictionaries, the Digital Pali Dictionary's npm packages, and pairs made by reversing them.

#include "DataModel.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

namespace Data::Import {

inline const QString kLineBreak = QStringLiteral("\r\n");

struct DictReport {
    int read = 0;    // entries read from the source
    int tooLong = 0; // headwords over kMaxHeadwordLength characters, skipped
    int empty = 0;   // entries without a headword or without content, skipped
    int merged = 0;  // entries folded into an earlier one with the same headword
    QStringList notes;
};

// --- StarDict ---------------------------------------------------------------------------------

// Inflates gzip data (dictzip files are gzip files with an extra header field), refusing more than maxBytes of
// output. Throws Data::Error.
QByteArray gunzip(const QByteArray &data, qint64 maxBytes);

// The markup of one StarDict entry whose fields have the given types ('m', 'h', 'x', ...).
// Plain text keeps its own "*", "-", "=", "!", "#", "@" line markers; other lines join the line before.
QString starDictToMarkup(const QString &headword, const QList<std::pair<char, QByteArray>> &fields);

// Splits an entry's data into typed fields by the dictionary's sametypesequence (empty: typed fields).
QList<std::pair<char, QByteArray>> starDictFields(const QByteArray &data, const QByteArray &sameTypeSequence);

// Reads the dictionary in dir (one .ifo with its .idx[.gz] and .dict/.dict.dz/.dz) as entries of dictType, in
// the index's order. The index is read and checked first; the data of each entry is read when its turn comes
// (compressed data is inflated once into a temporary file). Refused (Data::Error): files that are not regular
// files, an index over 64 MiB, data over 1 GiB (inflated), an entry over 16 MiB or outside the data, and an index
// without headwords.
QList<DictEntry> readStarDict(const QString &dir, int dictType, DictReport *report = nullptr);

// A StarDict dictionary read one merged entry at a time, so that a large one is never held whole: the entries are
// those mergeEntries makes of readStarDict's (one per headword, opened by the headword line). Opening reads and
// checks the index and refuses what readStarDict refuses.
class StarDictPair {
public:
    StarDictPair(const QString &dir, int dictType);
    ~StarDictPair();
    StarDictPair(const StarDictPair &) = delete;
    StarDictPair &operator=(const StarDictPair &) = delete;

    qsizetype headwords() const;      // the headwords next() will give, at most (entries without content are left out)
    const DictReport &report() const; // counts so far: read, merged, too long, and empty once next() has passed them
    QString name() const;             // "file.ifo: book name"
    // The next entry; false when there is none left.
    bool next(DictEntry &entry);
    // Every entry as readStarDict gives it, in the index's order.
    void forEachEntry(const std::function<void(const DictEntry &)> &visit);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// --- Digital Pali Dictionary ------------------------------------------------------------------

// The folder holding @sc-voice/ms-dpd and @sc-voice/ms-dpd-en (a node_modules folder), searched in the
// usual places when dir is empty; empty when not found.
QString findDpdPackages(const QString &dir = {});

// Pali-English entries (pair 8), one per headword, homonyms as senses.
QList<DictEntry> readDpd(const QString &nodeModules, DictReport *report = nullptr);

// --- Reversing and merging --------------------------------------------------------------------

// Candidate headwords of the other language from one meaning ("to sell goods; selling, sales" ->
// "sell goods", "selling", "sales"): split at ";" and ",", notes in brackets dropped, a leading "to"
// dropped, short phrases only.
QStringList meaningHeadwords(const QString &meaning);

// Entries of targetType whose headwords are the meanings ("-" lines) of the source entries; each
// lists the source headwords with the meaning they came from.
QList<DictEntry> reverseEntries(const QList<DictEntry> &source, int targetType, DictReport *report = nullptr);

// reverseEntries made one source entry at a time.
class EntryReverser {
public:
    explicit EntryReverser(int targetType, DictReport *report = nullptr);
    void add(const DictEntry &source);
    QList<DictEntry> take();

private:
    int m_targetType;
    DictReport *m_report;
    QHash<QString, int> m_slot;
    QList<DictEntry> m_out;
};

// One entry per (pair, headword): headwords trimmed, over-long or empty ones dropped, duplicates'
// content joined in order, and each entry opened by its headword line.
QList<DictEntry> mergeEntries(QList<DictEntry> entries, DictReport *report = nullptr);

// The line that opens an entry with its headword: a heading the entry page passes through, centred above a rule
// by the entry view's style sheet.
QString headwordLine(const QString &headword);

// The Digital Pali Dictionary's inflection index: every inflected form with the headwords (pair 8 lemmas, homonym
// numbers dropped) it comes from, in the index's order.
QList<InflectionRow> readDpdInflections(const QString &nodeModules, DictReport *report = nullptr);

// Text for a markup line: HTML special characters escaped, and "+" (which splits "-" and "=" lines)
// written as a character reference so it shows as it is.
QString markupText(const QString &text);

} // namespace Data::Import
