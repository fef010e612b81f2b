/*
 * Finds the sutta rows whose stripped text holds a phrase. scanRows does this by scanning each row
 * afresh; SearchTextCache keeps texts for reuse. build decodes and strips every row once into one
 * UTF-8 string with per-row offsets, plus an A-Z-lowered copy at the same offsets. The first
 * diacritic-free search adds a third text of different length with offsets of its own. Rows are
 * split into chunks of about equal bytes, one thread each, each writing only its own buffers or
 * slots. Hits found in a folded text are mapped back to the plain text for sample and matched
 * text.
 */
#include "SuttaSearch.h"

#include "Functions.h"
#include "TextFold.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>

namespace Scripture {

namespace {

// One bound of each chunk of rows, so that every chunk holds about the same number of bytes.
std::vector<int> chunkBounds(const std::vector<std::size_t> &rowBytes, int chunks) {
    std::size_t total = 0;
    for (const std::size_t b : rowBytes)
        total += b;
    std::vector<int> bounds{0};
    std::size_t sum = 0;
    const int n = int(rowBytes.size());
    for (int i = 0; i < n && int(bounds.size()) < chunks; ++i) {
        sum += rowBytes[std::size_t(i)];
        // A bound is set where the running sum first reaches the next share of the total. For
        // example rows of 10, 10, 10, 10 bytes in 2 chunks reach 20*2 >= 40*1 at row 1, giving
        // bounds {0, 2, 4}.
        if (sum * std::size_t(chunks) >= total * bounds.size())
            bounds.push_back(i + 1);
    }
    // The result has chunks + 1 entries, chunk c being rows [bounds[c], bounds[c+1]). With fewer
    // rows than chunks, the trailing chunks are empty.
    while (int(bounds.size()) <= chunks)
        bounds.push_back(n);
    bounds.back() = n;
    return bounds;
}

// Runs work(0) .. work(chunks - 1), all but the first on threads of their own.
template <class Work> void runChunks(int chunks, const Work &work) {
    // Chunk 0 runs on the calling thread. Every thread is joined before returning, so work and
    // what it captures by reference outlive every call.
    std::vector<std::thread> threads;
    for (int c = 1; c < chunks; ++c)
        threads.emplace_back([&work, c] { work(c); });
    work(0);
    for (std::thread &t : threads)
        t.join();
}

// Each thread gets at least 64 rows: 200 rows asked on 8 threads run on 3, and fewer than 128 rows
// run on one.
int effectiveThreads(int threads, int rows) {
    const int t = threads > 0 ? threads : searchThreads();
    return std::max(1, std::min(t, std::max(1, rows / 64)));
}

// glibc's memmem (a hashed Horspool for short needles, two-way beyond) measured faster here than
// std::boyer_moore_horspool_searcher on these texts; see bench_search.
std::ptrdiff_t findIn(const char *text, std::size_t size, std::string_view needle) {
    if (needle.size() > size)
        return -1;
    const void *hit = memmem(text, size, needle.data(), needle.size());
    return hit ? static_cast<const char *>(hit) - text : -1;
}

// At most kSampleLength UTF-16 units of the UTF-8 text that starts at p.
QString sampleFrom(const char *p, std::size_t available) {
    // One UTF-16 unit never takes more than three UTF-8 bytes, so this slice holds enough text.
    // Stepping back over 10xxxxxx bytes makes it end at a character start.
    std::size_t n = std::min<std::size_t>(available, std::size_t(kSampleLength) * 3);
    while (n < available && n > 0 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80)
        --n; // never cut a character in two
    QString s = QString::fromUtf8(p, qsizetype(n));
    s.truncate(kSampleLength);
    return s;
}

SearchHit hitOf(const SearchTextCache::RowInfo &r) {
    SearchHit h;
    h.idNik = r.idNik;
    h.idNit = r.idNit;
    h.idNic = r.idNic;
    h.numberNic = r.numberNic;
    h.nameVie = r.nameVie;
    return h;
}

SearchHit hitOf(const SearchRow &r) {
    SearchHit h;
    h.idNik = r.idNik;
    h.idNit = r.idNit;
    h.idNic = r.idNic;
    h.numberNic = r.numberNic;
    h.nameVie = r.nameVie;
    return h;
}

QString foldPhrase(const QString &phrase, MatchMode mode) {
    return mode == MatchMode::AsciiCase ? foldAsciiCase(phrase) : foldDiacritics(phrase);
}

} // namespace

// Only code units up to U+0020 are cut, and only at the ends, so a phrase of several words keeps
// its inner blanks.
QString searchPhrase(const QString &editText) {
    qsizetype from = 0, to = editText.size();
    while (from < to && editText.at(from).unicode() <= u' ')
        ++from;
    while (to > from && editText.at(to - 1).unicode() <= u' ')
        --to;
    return editText.mid(from, to - from);
}

QString searchText(const QByteArray &content) {
    return StripTags(QString::fromUtf8(content));
}

// hardware_concurrency gives 0 when unknown; the clamp makes that 1, and caps the count at 8.
int searchThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return int(std::clamp(n, 1u, 8u));
}

QList<SearchHit> scanRows(const QList<SearchRow> &rows, const QString &phrase, MatchMode mode) {
    QList<SearchHit> hits;
    const QString needle = foldPhrase(phrase, mode);
    if (needle.isEmpty())
        return hits;
    for (const SearchRow &row : rows) {
        const QString text = searchText(row.content);
        // ASCII folding keeps the string's length, so p indexes the unfolded text as well.
        if (mode == MatchMode::AsciiCase) {
            const qsizetype p = foldAsciiCase(text).indexOf(needle);
            if (p < 0)
                continue;
            SearchHit h = hitOf(row);
            h.sampleText = text.mid(p, kSampleLength);
            h.matchedText = text.mid(p, needle.size());
            hits << h;
        } else {
            const QString folded = foldDiacritics(text);
            const qsizetype p = folded.indexOf(needle);
            if (p < 0)
                continue;
            // Diacritic folding can change lengths. The match is therefore passed as a UTF-8 byte
            // offset and length in the folded text and mapped back to a span of text; a negative
            // start skips the row.
            const TextSpan span =
                spanOfDiacriticMatch(text, QStringView(folded).left(p).toUtf8().size(), needle.toUtf8().size());
            if (span.start < 0)
                continue;
            SearchHit h = hitOf(row);
            h.sampleText = text.mid(span.start, kSampleLength);
            h.matchedText = text.mid(span.start, span.length);
            hits << h;
        }
    }
    return hits;
}

// Resetting first drops texts, offsets and both flags from an earlier build, so the diacritic text
// is made again for the new rows when needed.
void SearchTextCache::build(const QList<SearchRow> &rows, int threads, std::atomic<int> *done) {
    *this = SearchTextCache();
    const int n = int(rows.size());
    m_rows.reserve(std::size_t(n));
    std::vector<std::size_t> rowBytes;
    rowBytes.reserve(std::size_t(n));
    for (const SearchRow &r : rows) {
        m_rows.push_back({r.idNik, r.idNit, r.idNic, r.numberNic, r.nameVie});
        rowBytes.push_back(std::size_t(r.content.size()));
    }
    // Chunks are balanced by content bytes, so each thread gets about the same amount of HTML to
    // strip.
    const int chunks = effectiveThreads(threads, n);
    const std::vector<int> bounds = chunkBounds(rowBytes, chunks);
    struct Piece {
        std::string text;
        std::vector<std::size_t> lengths;
    };
    std::vector<Piece> pieces(static_cast<std::size_t>(chunks));
    // Each chunk writes only its own Piece; threads share only the read-only rows and the done
    // counter.
    runChunks(chunks, [&](int c) {
        Piece &piece = pieces[std::size_t(c)];
        for (int i = bounds[std::size_t(c)]; i < bounds[std::size_t(c) + 1]; ++i) {
            QByteArray text;
            try {
                text = searchText(rows[i].content).toUtf8();
            } catch (...) {
                text.clear(); // a row that cannot be read finds nothing; the others go on
            }
            piece.text.append(text.constData(), std::size_t(text.size()));
            // A length is pushed for every row, even an empty one, so m_start ends with exactly
            // rowCount() + 1 entries.
            piece.lengths.push_back(std::size_t(text.size()));
            if (done)
                done->fetch_add(1, std::memory_order_relaxed);
        }
    });
    std::size_t total = 0;
    for (const Piece &p : pieces)
        total += p.text.size();
    m_plain.reserve(total);
    m_start.reserve(std::size_t(n) + 1);
    m_start.push_back(0);
    // Chunk order is row order, so for example lengths 3, 0, 5 give m_start {0, 3, 3, 8}. Each
    // piece is freed once copied, so its text is not held twice.
    for (Piece &p : pieces) {
        m_plain += p.text;
        for (const std::size_t len : p.lengths)
            m_start.push_back(m_start.back() + len);
        p = Piece();
    }
    // Lowering only A-Z bytes keeps every offset, so m_start serves m_folded too.
    m_folded = m_plain;
    foldAsciiCase(m_folded.data(), m_folded.size());
    m_built = true;
}

// Linear scan; the first row with that number wins.
int SearchTextCache::rowOfIdNic(int idNic) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].idNic == idNic)
            return int(i);
    return -1;
}

// i must lie in 0..rowCount() - 1.
QByteArray SearchTextCache::plainText(int i) const {
    const std::size_t from = m_start[std::size_t(i)];
    return QByteArray(m_plain.data() + from, qsizetype(m_start[std::size_t(i) + 1] - from));
}

void SearchTextCache::buildDiacriticTexts(int threads) {
    const int n = rowCount();
    std::vector<std::size_t> rowBytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        rowBytes[std::size_t(i)] = m_start[std::size_t(i) + 1] - m_start[std::size_t(i)];
    const int chunks = effectiveThreads(threads, n);
    const std::vector<int> bounds = chunkBounds(rowBytes, chunks);
    std::vector<std::string> texts(static_cast<std::size_t>(chunks));
    std::vector<std::vector<std::size_t>> lengths(static_cast<std::size_t>(chunks));
    runChunks(chunks, [&](int c) {
        std::string &text = texts[std::size_t(c)];
        for (int i = bounds[std::size_t(c)]; i < bounds[std::size_t(c) + 1]; ++i) {
            const std::size_t before = text.size();
            // The fold appends to the chunk's string, and the string's growth is the row's folded
            // length. That length can differ from the plain one, hence m_diaStart.
            foldDiacriticsUtf8(std::string_view(m_plain).substr(m_start[std::size_t(i)], rowBytes[std::size_t(i)]),
                               text);
            lengths[std::size_t(c)].push_back(text.size() - before);
        }
    });
    // assign(1, 0) also drops offsets from an earlier fold.
    m_diaStart.assign(1, 0);
    m_diacritics.clear();
    for (int c = 0; c < chunks; ++c) {
        m_diacritics += texts[std::size_t(c)];
        for (const std::size_t len : lengths[std::size_t(c)])
            m_diaStart.push_back(m_diaStart.back() + len);
    }
    m_diacriticsBuilt = true;
}

QList<SearchHit> SearchTextCache::find(const QString &phrase, MatchMode mode, int threads, std::atomic<int> *done) {
    QList<SearchHit> hits;
    const QString folded = foldPhrase(phrase, mode);
    // Decoded texts never hold a lone surrogate; such a phrase can match nothing.
    if (!m_built || folded.isEmpty() || !QStringView(folded).isValidUtf16()) {
        // done is set to the full count so a progress display waiting for every row completes.
        if (done)
            done->store(rowCount());
        return hits;
    }
    const bool plainCase = mode == MatchMode::AsciiCase;
    // The diacritic-free text is built on its first need, with the same thread count.
    if (!plainCase && !m_diacriticsBuilt)
        buildDiacriticTexts(threads);
    const QByteArray needleBytes = folded.toUtf8();
    const std::string_view needle(needleBytes.constData(), std::size_t(needleBytes.size()));
    const std::string &text = plainCase ? m_folded : m_diacritics;
    const std::vector<std::size_t> &start = plainCase ? m_start : m_diaStart;

    const int n = rowCount();
    std::vector<std::size_t> rowBytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        rowBytes[std::size_t(i)] = start[std::size_t(i) + 1] - start[std::size_t(i)];
    const int chunks = effectiveThreads(threads, n);
    const std::vector<int> bounds = chunkBounds(rowBytes, chunks);
    // Per row the offset of its first occurrence, -1 for none.
    std::vector<std::ptrdiff_t> found(static_cast<std::size_t>(n), -1);
    // Each slot of found is written by one thread only. Hits are gathered afterwards on this
    // thread in row order, so the result does not depend on the thread count.
    runChunks(chunks, [&](int c) {
        for (int i = bounds[std::size_t(c)]; i < bounds[std::size_t(c) + 1]; ++i) {
            found[std::size_t(i)] = findIn(text.data() + start[std::size_t(i)], rowBytes[std::size_t(i)], needle);
            if (done)
                done->fetch_add(1, std::memory_order_relaxed);
        }
    });

    for (int i = 0; i < n; ++i) {
        const std::ptrdiff_t at = found[std::size_t(i)];
        if (at < 0)
            continue;
        SearchHit h = hitOf(m_rows[std::size_t(i)]);
        // Sample and matched text come from m_plain, whichever text was searched.
        const std::size_t from = m_start[std::size_t(i)];
        const std::size_t size = m_start[std::size_t(i) + 1] - from;
        if (plainCase) {
            // Folding A-Z keeps every byte in its place: the hit's offset is the same in the plain text.
            h.sampleText = sampleFrom(m_plain.data() + from + std::size_t(at), size - std::size_t(at));
            h.matchedText = QString::fromUtf8(m_plain.data() + from + std::size_t(at), needleBytes.size());
        } else {
            const TextSpan span = spanOfDiacriticMatchUtf8(std::string_view(m_plain).substr(from, size), qsizetype(at),
                                                           needleBytes.size());
            if (span.start < 0)
                continue;
            const char *hit = m_plain.data() + from + span.start;
            h.sampleText = sampleFrom(hit, size - std::size_t(span.start));
            h.matchedText = QString::fromUtf8(hit, span.length);
        }
        hits << h;
    }
    return hits;
}

// Occurrences are found without overlap, since the search resumes past the whole needle: "aa" in
// "aaaa" gives offsets 0 and 2.
QStringList SearchTextCache::writtenForms(int i, const QString &phrase, int limit) {
    QStringList forms;
    const QByteArray needle = foldDiacritics(phrase).toUtf8();
    if (!m_built || i < 0 || i >= rowCount() || needle.isEmpty())
        return forms;
    if (!m_diacriticsBuilt)
        buildDiacriticTexts(0);
    const std::size_t from = m_diaStart[std::size_t(i)];
    const std::size_t size = m_diaStart[std::size_t(i) + 1] - from;
    std::vector<qsizetype> starts;
    const std::string_view needleView(needle.constData(), std::size_t(needle.size()));
    for (std::size_t at = 0; at < size;) {
        const std::ptrdiff_t p = findIn(m_diacritics.data() + from + at, size - at, needleView);
        if (p < 0)
            break;
        starts.push_back(qsizetype(at) + p);
        at += std::size_t(p) + needleView.size();
    }
    const std::string_view plain = std::string_view(m_plain).substr(
        m_start[std::size_t(i)], m_start[std::size_t(i) + 1] - m_start[std::size_t(i)]);
    // All starts are mapped back to the plain text in one call; spans that cannot be placed are
    // skipped.
    for (const TextSpan &span : spansOfDiacriticMatchesUtf8(plain, starts, needle.size())) {
        if (span.start < 0)
            continue;
        const QString form = QString::fromUtf8(plain.data() + span.start, span.length);
        if (!forms.contains(form, Qt::CaseInsensitive)) { // the view's marks ignore letter case
            forms << form;
            // The limit counts distinct forms, not occurrences.
            if (forms.size() >= limit)
                break;
        }
    }
    return forms;
}

} // namespace Scripture
