#pragma once
// The sutta search: which suttas hold a phrase, in the text of one content language, with a piece of text from
// the first hit on. The scripture database does not change while the program runs, so the stripped and folded
// texts of a language are kept between searches (SearchTextCache); the plain scan (scanRows) is the same search
// without anything kept, row by row. Window-free; the database rows come from the caller.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <string>
#include <vector>

namespace Scripture {

// The most characters of a hit's sample text.
constexpr int kSampleLength = 127;

// The phrase a search looks for: the edit text without the blanks and control characters at either end.
QString searchPhrase(const QString &editText);

// One sutta row as the search reads it: the key fields, the Vietnamese name, and the content column of the
// language searched (UTF-8 HTML; null or empty when the sutta has no text in that language).
struct SearchRow {
    int idNik = 0;
    int idNit = 0;
    int idNic = 0;
    int numberNic = 0;
    QString nameVie;
    QByteArray content;
};

struct SearchHit {
    int idNik = 0;
    int idNit = 0;
    int idNic = 0;
    int numberNic = 0;
    QString nameVie;
    QString sampleText;  // the plain text from the hit on, at most kSampleLength characters
    QString matchedText; // the text the phrase matched, as it is written there
};

enum class MatchMode {
    AsciiCase,        // letters A-Z in either case; everything else exactly
    IgnoreDiacritics, // also without the marks and case of every letter (see TextFold.h)
};

// The text the search sees in a row's content: decoded as UTF-8 (bad bytes become U+FFFD) and stripped of its
// markup by StripTags.
QString searchText(const QByteArray &content);

// The search without a cache, row by row in the order given: each row decoded, stripped, folded and searched
// for the first occurrence of the phrase. An empty phrase finds nothing.
QList<SearchHit> scanRows(const QList<SearchRow> &rows, const QString &phrase, MatchMode mode = MatchMode::AsciiCase);

// The stripped texts of one language, ready to be searched again and again. Built once from the rows (which
// must come in ID_NIC order, as hits are listed in the order of the rows); a search then gives the same hits
// as scanRows over the same rows.
class SearchTextCache {
public:
    struct RowInfo {
        int idNik = 0;
        int idNit = 0;
        int idNic = 0;
        int numberNic = 0;
        QString nameVie;
    };

    // Strips and folds the rows on up to `threads` threads (0: one per core). done, when given, counts the rows
    // finished, for a progress display on another thread.
    void build(const QList<SearchRow> &rows, int threads = 0, std::atomic<int> *done = nullptr);
    bool isBuilt() const { return m_built; }
    int rowCount() const { return int(m_rows.size()); }
    const RowInfo &row(int i) const { return m_rows[std::size_t(i)]; }
    // The row of a sutta number; -1 when none.
    int rowOfIdNic(int idNic) const;
    // The stripped text of a row, as UTF-8, and the bytes of all of them.
    QByteArray plainText(int i) const;
    qint64 textBytes() const { return qint64(m_plain.size()); }

    // The suttas that hold the phrase, in row order. done counts the rows searched. The first search without
    // diacritics also folds the texts that way, once.
    QList<SearchHit> find(const QString &phrase, MatchMode mode = MatchMode::AsciiCase, int threads = 0,
                          std::atomic<int> *done = nullptr);

    // The distinct ways row i writes what the phrase matches without diacritics ("satipaṭṭhāna", "satipaṭṭhānā",
    // ...; letter case aside), in the order they first occur, at most limit of them: the view marks each.
    QStringList writtenForms(int i, const QString &phrase, int limit = 16);

private:
    void buildDiacriticTexts(int threads);

    std::vector<RowInfo> m_rows;
    std::vector<std::size_t> m_start;    // row i's text is [m_start[i], m_start[i + 1]) of m_plain and m_folded
    std::string m_plain;                 // stripped texts, UTF-8
    std::string m_folded;                // the same with A-Z in lower case (same byte offsets)
    std::vector<std::size_t> m_diaStart; // likewise for m_diacritics
    std::string m_diacritics;            // folded without diacritics; empty until first needed
    bool m_built = false;
    bool m_diacriticsBuilt = false;
};

// Threads the search uses when asked for 0: one per core, at least one.
int searchThreads();

} // namespace Scripture
