/*
 * Turns dictionary entries round into entries of the other language and tidies imported entries
 * into one per headword. meaningHeadwords cuts one meaning into short candidate phrases.
 * EntryReverser keeps a map from each candidate to its place in m_out, so a word met under several
 * source entries gathers all of them in one entry, and take() hands the list out and resets the
 * map. mergeEntries keys entries by pair and trimmed headword, appends duplicates' content in
 * order, then opens each entry with headwordLine unless it already starts with "<h1".
 */
#include "Dictionaries.h"

#include <QRegularExpression>

#include <utility>

namespace Data::Import {

namespace {

// "&amp;" is replaced last so that "&amp;lt;" comes out as "&lt;" and not as "<".
QString unescape(QString s) {
    s.replace(QLatin1String("&#43;"), QLatin1String("+"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

// Words are counted by spaces: "sell goods" is two, "to sell one's goods now" (once "to" is gone)
// is four and still kept.
constexpr int kMaxWords = 4; // longer pieces are explanations, not equivalents

} // namespace

QStringList meaningHeadwords(const QString &meaning) {
    static const QRegularExpression brackets(QStringLiteral("\\([^()]*\\)|\\[[^\\[\\]]*\\]"));
    static const QRegularExpression leadingTo(QStringLiteral("^to\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QString trim = QStringLiteral(".!?:\"'“”‘’…*·");
    QString text = meaning;
    // Each pass removes only innermost brackets: "(a (b) c)" loses "(b)" in the first pass and "(a
    // c)" in the second, so the four passes leave deeper nesting partly in place.
    for (int guard = 0; guard < 4 && text.contains(brackets); ++guard)
        text.remove(brackets);
    QStringList out;
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    // "to sell goods; selling, sales" gives "to sell goods", " selling" and " sales"; simplified()
    // and leadingTo turn the first into "sell goods".
    for (QString piece : text.split(separators)) {
        piece = piece.simplified();
        piece.remove(leadingTo);
        while (!piece.isEmpty() && trim.contains(piece.back()))
            piece.chop(1);
        while (!piece.isEmpty() && trim.contains(piece.front()))
            piece.remove(0, 1);
        // Stripping punctuation can expose spaces again ("* word" -> " word"), hence the second
        // trim.
        piece = piece.trimmed();
        if (piece.isEmpty() || piece.size() > kMaxHeadwordLength || !piece.front().isLetterOrNumber())
            continue;
        if (piece.count(QLatin1Char(' ')) + 1 > kMaxWords)
            continue;
        // "Half-civilized" -> "half-civilized"; acronyms ("UN") keep their case.
        if (piece.front().isUpper() && (piece.size() == 1 || piece.at(1).isLower()))
            piece[0] = piece.front().toLower();
        // A piece repeated within one meaning is kept once, in the order first seen.
        if (!out.contains(piece))
            out.append(piece);
    }
    return out;
}

EntryReverser::EntryReverser(int targetType, DictReport *report) : m_targetType(targetType), m_report(report) {}

void EntryReverser::add(const DictEntry &e) {
    for (const QString &rawLine : e.content.split(kLineBreak)) {
        const QString line = rawLine.trimmed();
        if (!line.startsWith(QLatin1Char('-')))
            continue;
        // After unescaping, every "+" becomes a space, including one that stood for a literal plus
        // sign, so "a+b" reads as "a b".
        const QString meaning = unescape(line.mid(1)).replace(QLatin1Char('+'), QLatin1Char(' ')).simplified();
        if (meaning.isEmpty())
            continue;
        for (const QString &word : meaningHeadwords(meaning)) {
            // read counts candidate headwords, not source entries.
            if (m_report)
                ++m_report->read;
            auto it = m_slot.constFind(word);
            // First sighting of a word appends an empty entry of the target pair; later sightings
            // reuse its place and count as merged.
            if (it == m_slot.constEnd()) {
                it = m_slot.insert(word, int(m_out.size()));
                DictEntry n;
                n.dictType = m_targetType;
                n.wordName = word;
                m_out.append(n);
            } else if (m_report) {
                ++m_report->merged;
            }
            QString &content = m_out[*it].content;
            // Each line is "-source headword+meaning", both escaped with markupText so a "+"
            // inside either cannot split the line.
            const QString add = QLatin1Char('-') + markupText(e.wordName) + QLatin1Char('+') + markupText(meaning);
            if (content.contains(add))
                continue;
            if (!content.isEmpty())
                content += kLineBreak;
            content += add;
        }
    }
}

// Moving m_out out and clearing m_slot leaves the reverser empty, so later add() calls start a new
// list.
QList<DictEntry> EntryReverser::take() {
    m_slot.clear();
    return std::exchange(m_out, {});
}

QList<DictEntry> reverseEntries(const QList<DictEntry> &source, int targetType, DictReport *report) {
    EntryReverser reverser(targetType, report);
    for (const DictEntry &e : source)
        reverser.add(e);
    return reverser.take();
}

QString headwordLine(const QString &headword) {
    return QStringLiteral("<h1 class=\"ruled\">%1</h1>").arg(headword.toHtmlEscaped());
}

QList<DictEntry> mergeEntries(QList<DictEntry> entries, DictReport *report) {
    // Entries move from the list given to the one returned, so a large pair is held once.
    QHash<QString, int> slot;
    QList<DictEntry> out;
    out.reserve(entries.size());
    for (DictEntry &e : entries) {
        const QString word = e.wordName.trimmed();
        if (word.isEmpty() || e.content.trimmed().isEmpty()) {
            if (report)
                ++report->empty;
            continue;
        }
        if (word.size() > kMaxHeadwordLength) {
            if (report)
                ++report->tooLong;
            continue;
        }
        // The separator keeps the same headword in different pairs apart: pair 8 and "dhamma" give
        // "8\x1fdhamma".
        const QString key = QString::number(e.dictType) + QLatin1Char('\x1f') + word;
        const auto it = slot.constFind(key);
        if (it == slot.constEnd()) {
            slot.insert(key, int(out.size()));
            e.wordName = word;
            out.append(std::move(e));
            continue;
        }
        if (report)
            ++report->merged;
        DictEntry &target = out[*it];
        // content2 is joined only when the duplicate has one; an empty target simply takes it.
        target.content += kLineBreak + e.content;
        if (!e.content2.isEmpty())
            target.content2 = target.content2.isEmpty() ? e.content2 : target.content2 + kLineBreak + e.content2;
        // The moved-from duplicate is reset so its strings are freed while the loop goes on.
        e = DictEntry();
    }
    entries.clear();
    entries.squeeze();
    // Imported entries say what they explain: the headword opens the page, above the senses.
    for (DictEntry &e : out)
        if (!e.content.startsWith(QLatin1String("<h1")))
            e.content = headwordLine(e.wordName) + kLineBreak + e.content;
    return out;
}

} // namespace Data::Import
