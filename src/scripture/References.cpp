/*
 * Reads citations as readers write them and references as rows store them, and leads one to the
 * other. Both parsers lower-case the book and turn "thi" and "tha" into "thig" and "thag", so both
 * meet under one key. Only codes in kBooks pass as citations. ReferenceIndex keeps parsed
 * references per book in the order they were added, and find takes the first that fits.
 */
#include "References.h"

#include <QRegularExpression>

namespace Scripture {

namespace {

struct Book {
    const char *code;
    const char *label;
};

// The books of the Sutta Pitaka by the codes of the texts' source, with their usual printed abbreviation.
const Book kBooks[] = {{"dn", "DN"},   {"mn", "MN"},     {"sn", "SN"},     {"an", "AN"},    {"kp", "Kp"},
                       {"dhp", "Dhp"}, {"ud", "Ud"},     {"iti", "Iti"},   {"snp", "Snp"},  {"vv", "Vv"},
                       {"pv", "Pv"},   {"thag", "Thag"}, {"thig", "Thig"}, {"thi", "Thig"}, {"ja", "Ja"},
                       {"cp", "Cp"},   {"mil", "Mil"},   {"ne", "Ne"},     {"pe", "Pe"},    {"tha", "Thag"},
                       {"bv", "Bv"},   {"ps", "Ps"},     {"nidd", "Nidd"}};

const Book *bookOf(const QString &code) {
    for (const Book &b : kBooks)
        if (code == QLatin1String(b.code))
            return &b;
    return nullptr;
}

// "thi" and "tha" are what some write for the two Theragāthā books; they cite the same texts.
QString canonicalCode(const QString &code) {
    if (code == QLatin1String("thi"))
        return QStringLiteral("thig");
    if (code == QLatin1String("tha"))
        return QStringLiteral("thag");
    return code;
}

// Accepts 0..999999 only, so a seven-digit run from a stored reference is rejected. On failure
// *out keeps its old value.
bool toNumber(const QString &digits, int *out) {
    bool ok = false;
    const int v = digits.toInt(&ok);
    if (!ok || v < 0 || v > 999999)
        return false;
    *out = v;
    return true;
}

} // namespace

// A code missing from the table prints as itself. For example "sn", 56, 11 gives "SN 56.11", and
// "mn", 10, -1 gives "MN 10".
QString Citation::label() const {
    const Book *b = bookOf(book);
    QString text = b ? QString::fromLatin1(b->label) : book;
    text += QLatin1Char(' ') + QString::number(first);
    if (second >= 0)
        text += QLatin1Char('.') + QString::number(second);
    return text;
}

// For example " Dhp. 183 " gives dhp 183, and "sn 56:11" gives sn 56 11. "xx 5" passes the regex
// but fails at bookOf.
std::optional<Citation> parseCitation(const QString &phrase) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z]{2,4})\\s*\\.?\\s*(\\d{1,6})(?:\\s*[.:,]\\s*(\\d{1,6}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(phrase);
    if (!m.hasMatch())
        return std::nullopt;
    Citation c;
    c.book = canonicalCode(m.captured(1).toLower());
    if (!bookOf(c.book) || !toNumber(m.captured(2), &c.first))
        return std::nullopt;
    if (m.capturedLength(3) > 0 && !toNumber(m.captured(3), &c.second))
        return std::nullopt;
    return c;
}

// For example "an1.1-10" gives an, chapter 1, range 1..10, and "dhp179-196" gives no chapter and
// 179..196. The book is not checked against the table.
std::optional<TextReference> parseTextReference(const QString &reference) {
    static const QRegularExpression re(QStringLiteral("^([a-z]+)(\\d+)(?:\\.(\\d+))?(?:-(\\d+))?$"));
    const QRegularExpressionMatch m = re.match(reference.trimmed().toLower());
    if (!m.hasMatch())
        return std::nullopt;
    TextReference r;
    r.book = canonicalCode(m.captured(1));
    int a = 0;
    if (!toNumber(m.captured(2), &a))
        return std::nullopt;
    if (m.capturedLength(3) > 0) {
        r.chapter = a;
        if (!toNumber(m.captured(3), &r.first))
            return std::nullopt;
    } else {
        r.first = a;
    }
    r.last = r.first;
    if (m.capturedLength(4) > 0 && (!toNumber(m.captured(4), &r.last) || r.last < r.first))
        return std::nullopt;
    return r;
}

// find returns the first entry that fits, so an earlier overlapping reference wins.
void ReferenceIndex::add(const QString &reference, int idNic) {
    const std::optional<TextReference> r = parseTextReference(reference);
    if (r)
        m_byBook[r->book].append({*r, idNic});
}

int ReferenceIndex::find(const Citation &citation) const {
    const auto it = m_byBook.constFind(citation.book);
    if (it == m_byBook.cend())
        return 0;
    const QList<Entry> &entries = *it;
    // Two numbers need the chapter to match: "sn 56.11" finds "sn56.1-20" but never a chapterless
    // "sn56".
    if (citation.second >= 0) {
        for (const Entry &e : entries)
            if (e.reference.chapter == citation.first && citation.second >= e.reference.first &&
                citation.second <= e.reference.last)
                return e.idNic;
        return 0;
    }
    for (const Entry &e : entries)
        if (e.reference.chapter < 0 && citation.first >= e.reference.first && citation.first <= e.reference.last)
            return e.idNic;
    // For example "an 1" finds no chapterless entry, so it gives the row of "an1.1-10" rather than
    // that of "an1.11-20".
    const Entry *best = nullptr;
    for (const Entry &e : entries)
        if (e.reference.chapter == citation.first && (!best || e.reference.first < best->reference.first))
            best = &e;
    return best ? best->idNic : 0;
}

} // namespace Scripture
