/*
 * Folds text for two kinds of search. One lowers only A-Z and keeps every offset. The other
 * ignores diacritics: it maps each UTF-16 unit through a 65,536-entry table built on first use,
 * drops combining marks and reduces a letter to its lower-case base. The QString and UTF-8 folds
 * read the same table. The span functions walk the original text again, adding up the UTF-8 bytes
 * each character becomes after folding, so a byte offset in the folded UTF-8 maps back to a range
 * of the original; this holds only while the length helpers agree byte for byte with the folds.
 */
#include "TextFold.h"

#include <array>

namespace Scripture {

// Takes its argument by value and writes through data(), which detaches a shared buffer first, so
// the caller's string is untouched; the length never changes, so offsets into the result are
// offsets into the input.
QString foldAsciiCase(QString text) {
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        if (p[i] >= u'A' && p[i] <= u'Z')
            p[i] = char16_t(p[i] + (u'a' - u'A'));
    return text;
}

void foldAsciiCase(char *utf8, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (utf8[i] >= 'A' && utf8[i] <= 'Z')
            utf8[i] = char(utf8[i] + ('a' - 'A'));
}

namespace {

// Only the marks that sit on Latin letters are dropped; the vowel signs of other scripts are letters there.
bool isDroppedMark(char16_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

char16_t computeFold(char16_t c) {
    // A lone surrogate half has no letter to fold, so it is kept and a pair passes through the
    // UTF-16 folds as it was.
    if (QChar::isSurrogate(c))
        return c;
    if (isDroppedMark(c))
        return 0;
    // These four have no canonical decomposition, so the loop below would leave them as
    // themselves; they are sent to d directly.
    if (c == 0x0110 || c == 0x0111 || c == 0x00D0 || c == 0x00F0)
        return u'd';
    // Worked example: ứ decomposes canonically to ư plus a combining acute, and ư to u plus a
    // combining horn, so two passes reach u, within the limit of four.
    char16_t base = c;
    // The first character of a canonical decomposition is the base letter (or decomposes further).
    for (int depth = 0; depth < 4; ++depth) {
        const QChar q(base);
        if (q.decompositionTag() != QChar::Canonical)
            break;
        const QString d = q.decomposition();
        if (d.isEmpty() || d.at(0).isSurrogate() || d.at(0).category() == QChar::Mark_NonSpacing)
            break;
        base = d.at(0).unicode();
    }
    // Case folding comes after the base is found: Ấ reaches A through the loop and ends as a.
    return QChar(base).toCaseFolded().unicode();
}

// A function-local static is initialised once, even across threads; 65,536 entries of 2 bytes make
// 128 KiB.
const std::array<char16_t, 0x10000> &foldTable() {
    static const std::array<char16_t, 0x10000> table = [] {
        std::array<char16_t, 0x10000> t{};
        for (unsigned c = 0; c < 0x10000; ++c)
            t[c] = computeFold(char16_t(c));
        return t;
    }();
    return table;
}

// UTF-8 size of a folded unit as toUtf8 writes it, with a surrogate pair counted as one 4-byte
// sequence charged to its high half. Example: đ folds to d and counts 1; a CJK character stays 3.
int utf8Length(char16_t folded) {
    if (folded == 0)
        return 0;
    if (folded < 0x80)
        return 1;
    if (folded < 0x800)
        return 2;
    if (QChar::isHighSurrogate(folded))
        return 4; // with its low surrogate, which then counts nothing
    if (QChar::isLowSurrogate(folded))
        return 0;
    return 3;
}

} // namespace

char16_t foldDiacriticChar(char16_t c) {
    return foldTable()[c];
}

QString foldDiacritics(QStringView text) {
    const auto &table = foldTable();
    QString out(text.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype n = 0;
    for (const QChar c : text) {
        const char16_t f = table[c.unicode()];
        if (f)
            o[n++] = f;
    }
    out.truncate(n);
    return out;
}

// Sums utf8Length of each folded unit until the sum reaches foldedStart on a unit that yields
// bytes, then sums on to foldedStart + foldedLength; the span is in UTF-16 units. Example: Đức
// folds to duc; for start 1, length 2, Đ adds 1, ứ begins the span, ứ and c reach 3, giving {1,
// 2}.
TextSpan spanOfDiacriticMatch(QStringView plain, qsizetype foldedStart, qsizetype foldedLength) {
    const auto &table = foldTable();
    const qsizetype n = plain.size();
    qsizetype bytes = 0;
    qsizetype i = 0;
    // The first character whose folded form begins at foldedStart.
    for (; i < n; ++i) {
        const int len = utf8Length(table[plain[i].unicode()]);
        if (bytes == foldedStart && len > 0)
            break;
        bytes += len;
        // The sum stepped over foldedStart, so the start lies inside one character's folded bytes
        // and has no place in plain.
        if (bytes > foldedStart)
            return {};
    }
    if (i == n || foldedLength <= 0)
        return {};
    const qsizetype start = i;
    const qsizetype end = foldedStart + foldedLength;
    for (; i < n && bytes < end; ++i)
        bytes += utf8Length(table[plain[i].unicode()]);
    if (bytes != end)
        return {};
    // Marks after the last letter belong to it.
    while (i < n && table[plain[i].unicode()] == 0)
        ++i;
    return {start, i - start};
}

namespace {

// The code point at p of valid UTF-8, and its length in bytes.
char32_t decodeUtf8(const unsigned char *p, int *length) {
    // The lead byte alone picks the length and continuation bytes are not checked, so the input
    // must be valid and complete. Example: E1 BB A9 gives (0x1 << 12) | (0x3B << 6) | 0x29 =
    // 0x1EE9.
    const unsigned char b = p[0];
    if (b < 0x80) {
        *length = 1;
        return b;
    }
    if (b < 0xE0) {
        *length = 2;
        return char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
    }
    if (b < 0xF0) {
        *length = 3;
        return char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    }
    *length = 4;
    return char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
}

// What the fold makes of a code point: 0 when dropped; characters beyond the first plane stay as they are.
char32_t foldCodePoint(char32_t c) {
    return c < 0x10000 ? foldTable()[c] : c;
}

int utf8LengthOf(char32_t c) {
    if (c == 0)
        return 0;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

// Appends without clearing out, so offsets for the span functions count from where this call's
// output began.
void foldDiacriticsUtf8(std::string_view plainUtf8, std::string &out) {
    const auto *p = reinterpret_cast<const unsigned char *>(plainUtf8.data());
    const std::size_t n = plainUtf8.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) { // most of every text: ASCII letters fold to lower case, the rest stays
            const unsigned char b = p[i++];
            out.push_back(char(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b));
            continue;
        }
        int length = 0;
        // Advances by the source sequence's length, not the folded one's: ứ takes 3 bytes in and
        // writes the single byte u.
        const char32_t f = foldCodePoint(decodeUtf8(p + i, &length));
        i += std::size_t(length);
        if (f == 0)
            continue;
        // Re-encodes in the fewest bytes, the same count utf8LengthOf gives, which the span
        // functions depend on.
        if (f < 0x80) {
            out.push_back(char(f));
        } else if (f < 0x800) {
            out.push_back(char(0xC0 | (f >> 6)));
            out.push_back(char(0x80 | (f & 0x3F)));
        } else if (f < 0x10000) {
            out.push_back(char(0xE0 | (f >> 12)));
            out.push_back(char(0x80 | ((f >> 6) & 0x3F)));
            out.push_back(char(0x80 | (f & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (f >> 18)));
            out.push_back(char(0x80 | ((f >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((f >> 6) & 0x3F)));
            out.push_back(char(0x80 | (f & 0x3F)));
        }
    }
}

// The UTF-8 walk of spanOfDiacriticMatch, with start and length in bytes of plainUtf8. Example:
// Đức is C4 90 E1 BB A9 63 and folds to duc; for start 1, length 1, Đ adds 1, ứ starts at byte 2
// and reaches the end, c is not a mark, so the result is {2, 3}.
TextSpan spanOfDiacriticMatchUtf8(std::string_view plainUtf8, qsizetype foldedStart, qsizetype foldedLength) {
    const auto *p = reinterpret_cast<const unsigned char *>(plainUtf8.data());
    const qsizetype n = qsizetype(plainUtf8.size());
    qsizetype bytes = 0;
    qsizetype i = 0;
    int length = 0;
    for (; i < n; i += length) {
        const int folded = utf8LengthOf(foldCodePoint(decodeUtf8(p + i, &length)));
        if (bytes == foldedStart && folded > 0)
            break;
        bytes += folded;
        if (bytes > foldedStart)
            return {};
    }
    if (i >= n || foldedLength <= 0)
        return {};
    const qsizetype start = i;
    const qsizetype end = foldedStart + foldedLength;
    for (; i < n && bytes < end; i += length)
        bytes += utf8LengthOf(foldCodePoint(decodeUtf8(p + i, &length)));
    if (bytes != end)
        return {};
    while (i < n && foldCodePoint(decodeUtf8(p + i, &length)) == 0)
        i += length;
    return {start, i - start};
}

// Carries i and bytes from one start to the next, so the text is walked once however many matches
// there are.
std::vector<TextSpan> spansOfDiacriticMatchesUtf8(std::string_view plainUtf8,
                                                  const std::vector<qsizetype> &foldedStarts, qsizetype foldedLength) {
    const auto *p = reinterpret_cast<const unsigned char *>(plainUtf8.data());
    const qsizetype n = qsizetype(plainUtf8.size());
    std::vector<TextSpan> spans;
    spans.reserve(foldedStarts.size());
    qsizetype i = 0;     // byte of the plain text
    qsizetype bytes = 0; // bytes of folded text before it
    int length = 0;
    for (const qsizetype foldedStart : foldedStarts) {
        // Up to the first character that folds to something at foldedStart.
        bool ok = foldedLength > 0 && foldedStart >= bytes;
        for (; ok && i < n; i += length) {
            const int folded = utf8LengthOf(foldCodePoint(decodeUtf8(p + i, &length)));
            if (bytes == foldedStart && folded > 0)
                break;
            bytes += folded;
            ok = bytes <= foldedStart;
        }
        if (!ok || i >= n) {
            spans.push_back({});
            continue;
        }
        const qsizetype start = i;
        const qsizetype end = foldedStart + foldedLength;
        for (; i < n && bytes < end; i += length)
            bytes += utf8LengthOf(foldCodePoint(decodeUtf8(p + i, &length)));
        if (bytes != end) {
            spans.push_back({});
            continue;
        }
        // Trailing marks are taken here, so the next search begins past them.
        while (i < n && foldCodePoint(decodeUtf8(p + i, &length)) == 0)
            i += length;
        spans.push_back({start, i - start});
    }
    return spans;
}

} // namespace Scripture
