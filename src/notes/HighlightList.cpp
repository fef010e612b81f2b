/*
 * Builds the highlights list query from a collection index and a search text, and writes a list of
 * highlights out as Markdown or HTML. The query side trims the search, turns it into an
 * upper-cased LIKE pattern with its wildcards escaped, and adds where clauses with named
 * parameters to the given base SQL. The export side renders each ExportItem as title, sutta label,
 * priority, keywords, date, quoted passage and optional note. The user's text is escaped for the
 * target format, and both formats return UTF-8 bytes.
 */
#include "HighlightList.h"

#include <QStringList>

namespace Notes {

namespace {

// Any language of 1 or more picks English; 0 or below picks Vietnamese.
QString tr2(int lang, const char *vietnamese, const char *english) {
    return QString::fromUtf8(lang >= 1 ? english : vietnamese);
}

QStringList linesOf(const QString &text) {
    QString t = text;
    // CRLF is replaced before a lone CR, so "a\r\nb\rc" gives three lines, not four with an empty
    // one.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Markdown punctuation in the user's text is written as itself, never as formatting or markup; "&" too, or a typed
// "&lt;" would show as "<".
QString mdEscape(const QString &text) {
    // Each listed character gets a backslash before it: "a*b<c" becomes "a\*b\<c".
    static const QString special = QStringLiteral("\\`*_[]<>#|~!&");
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// A value that stands on one line of the file (a heading, a list item): its own line breaks become blanks.
QString oneLine(const QString &text) {
    return linesOf(text).join(QLatin1Char(' '));
}

// A line of the user's text that begins a line of the file, where Markdown also reads what opens a block: a list
// ("- ", "+ ", "1. ", "1) "), a heading underline or rule ("===", "---") or, after four blanks, a code block. The
// leading blanks go (Markdown drops them from a paragraph anyway); the opening character is escaped.
QString mdLineStart(const QString &line) {
    qsizetype start = 0;
    while (start < line.size() && (line.at(start) == u' ' || line.at(start) == u'\t'))
        ++start;
    const QString text = line.mid(start);
    QString out = mdEscape(text);
    // A leading "-", "+" or "=" is not escaped by mdEscape, so it gets its backslash here: "  -
    // item" becomes "\- item".
    if (text.startsWith(u'-') || text.startsWith(u'+') || text.startsWith(u'='))
        return QLatin1Char('\\') + out;
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
        ++digits;
    // Only ASCII digits are counted, and a "." or ")" must follow them: "12. Item" becomes "12\.
    // Item", while "12" alone is left as it is.
    if (digits > 0 && digits < text.size() && (text.at(digits) == u'.' || text.at(digits) == u')'))
        out.insert(digits, QLatin1Char('\\')); // the digits come through the escaping unchanged
    return out;
}

QString dateText(const QDateTime &date) {
    // An invalid date gives an empty value after the "Date: " label.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

QString titleOf(const ExportItem &item, int lang) {
    // A title that is empty or all blanks is replaced; any other title is used untrimmed.
    return item.title.trimmed().isEmpty() ? tr2(lang, "(không có tiêu đề)", "(untitled)") : item.title;
}

// Each item gives a level-two heading, the sutta label line, a three-item list, the passage as a
// block quote and the note when it is not blank. Priority names come from priorityName and are
// written unescaped.
QByteArray markdown(const QList<ExportItem> &items, int lang) {
    QString out =
        QStringLiteral("# ") + tr2(lang, "Những đoạn kinh quan trọng", "Highlighted passages") + QStringLiteral("\n");
    for (const ExportItem &item : items) {
        out += QStringLiteral("\n## ") + mdEscape(oneLine(titleOf(item, lang))) + QStringLiteral("\n\n");
        out += mdLineStart(oneLine(item.suttaLabel)) + QStringLiteral("\n\n");
        out += QStringLiteral("- ") + tr2(lang, "Mức", "Priority") + QStringLiteral(": ") +
               priorityName(item.priority, lang) + QLatin1Char('\n');
        out += QStringLiteral("- ") + tr2(lang, "Từ khóa", "Keywords") + QStringLiteral(": ") +
               mdEscape(oneLine(item.keywords)) + QLatin1Char('\n');
        out += QStringLiteral("- ") + tr2(lang, "Ngày", "Date") + QStringLiteral(": ") + dateText(item.date) +
               QStringLiteral("\n\n");
        for (const QString &line : linesOf(item.passage.trimmed()))
            out += (line.trimmed().isEmpty() ? QStringLiteral(">") : QStringLiteral("> ") + mdLineStart(line)) +
                   QLatin1Char('\n');
        if (!item.note.trimmed().isEmpty()) {
            out += QLatin1Char('\n') + tr2(lang, "Ghi chú", "Description") + QStringLiteral(":\n\n");
            // Two blanks at a line's end keep the note's own line breaks.
            for (const QString &line : linesOf(item.note.trimmed()))
                out += mdLineStart(line) + QStringLiteral("  \n");
        }
        // The line before this one already ends in a newline, so "---" follows an empty line and
        // is read as a rule, not as a heading underline of the text above it.
        out += QStringLiteral("\n---\n");
    }
    return out.toUtf8();
}

// Each line is HTML-escaped and the lines are joined with <br>, so line breaks survive and the
// user's text cannot add markup.
QString htmlLines(const QString &text) {
    QStringList escaped;
    for (const QString &line : linesOf(text.trimmed()))
        escaped << line.toHtmlEscaped();
    return escaped.join(QStringLiteral("<br>\n"));
}

QByteArray html(const QList<ExportItem> &items, int lang) {
    const QString heading = tr2(lang, "Những đoạn kinh quan trọng", "Highlighted passages");
    // The lang attribute follows the same language choice as tr2.
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<title>%2</title>\n<style>\n"
                                 "body { font-family: \"Segoe UI\", sans-serif; max-width: 50em; margin: 2em auto; "
                                 "line-height: 1.5; }\n"
                                 "blockquote { background: #F2F3F4; margin: 1em 0; padding: 0.5em 1em; }\n"
                                 ".sutta { color: #555; }\n"
                                 "</style>\n</head>\n<body>\n<h1>%2</h1>\n")
                      .arg(lang >= 1 ? QStringLiteral("en") : QStringLiteral("vi"), heading.toHtmlEscaped());
    for (const ExportItem &item : items) {
        out += QStringLiteral("<section>\n<h2>") + titleOf(item, lang).toHtmlEscaped() + QStringLiteral("</h2>\n");
        out += QStringLiteral("<p class=\"sutta\">") + item.suttaLabel.toHtmlEscaped() + QStringLiteral("</p>\n");
        out += QStringLiteral("<ul>\n<li>") + tr2(lang, "Mức", "Priority") + QStringLiteral(": ") +
               priorityName(item.priority, lang).toHtmlEscaped() + QStringLiteral("</li>\n<li>") +
               tr2(lang, "Từ khóa", "Keywords") + QStringLiteral(": ") + item.keywords.toHtmlEscaped() +
               QStringLiteral("</li>\n<li>") + tr2(lang, "Ngày", "Date") + QStringLiteral(": ") + dateText(item.date) +
               QStringLiteral("</li>\n</ul>\n");
        out += QStringLiteral("<blockquote><p>") + htmlLines(item.passage) + QStringLiteral("</p></blockquote>\n");
        if (!item.note.trimmed().isEmpty())
            out += QStringLiteral("<p class=\"note\"><b>") + tr2(lang, "Ghi chú", "Description") +
                   QStringLiteral(":</b><br>\n") + htmlLines(item.note) + QStringLiteral("</p>\n");
        out += QStringLiteral("</section>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

} // namespace

// Only code units 32 or below (controls and space) are trimmed, not wider Unicode blanks: "\t abc
// \n" gives "abc", and an all-blank text gives an empty string.
QString trimSearchText(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

// Upper-cases the text, escapes backslash, % and _ for the escape '\\' clause and wraps the result
// in %: "50%_x" becomes "%50\%\_X%".
QString containsPattern(const QString &text) {
    QString escaped;
    for (QChar c : text.toUpper()) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

HighlightListQuery highlightListQuery(const QString &defSql, int collectionIndex, const QString &searchText) {
    HighlightListQuery q;
    const QString search = trimSearchText(searchText);
    QStringList lines{defSql};
    // A collection index of 0 or below adds no collection filter.
    if (collectionIndex > 0) {
        lines << QStringLiteral(" where F.NIK_SUT = :A_NIK ");
        q.params.insert(QStringLiteral("A_NIK"), collectionIndex);
    }
    if (!search.isEmpty()) {
        // Without the cast the parameter takes the column's length, and a pattern longer than a title is refused
        // with an error instead of finding nothing.
        const QString pattern = QStringLiteral("cast(:SEARCH_TEXT as varchar(%1))").arg(2 * kSearchTextMax + 2);
        // Both sides are upper-cased, so the match ignores case; the one parameter serves both the
        // title and the keyword test.
        lines << (collectionIndex > 0 ? QStringLiteral(" and ") : QStringLiteral(" where ")) +
                     QStringLiteral(" ((upper(F.NAME_FOC) like %1 escape '\\') or  "
                                    "(upper(F.KEYWORD_FOC) like %1 escape '\\'))")
                         .arg(pattern);
        q.params.insert(QStringLiteral("SEARCH_TEXT"), containsPattern(search));
    }
    q.sql = lines.join(QLatin1Char('\n'));
    return q;
}

// Any value outside 1 to 4 gives an empty name, so the list line shows only its label.
QString priorityName(int priority, int interfaceLang) {
    switch (priority) {
    case 1:
        return tr2(interfaceLang, "Đặc biệt", "Special");
    case 2:
        return tr2(interfaceLang, "Cao", "High");
    case 3:
        return tr2(interfaceLang, "Bình thường", "Normal");
    case 4:
        return tr2(interfaceLang, "Thấp", "Low");
    default:
        return {};
    }
}

QByteArray exportHighlights(const QList<ExportItem> &items, ExportFormat format, int interfaceLang) {
    // Any format other than Html is written as Markdown.
    return format == ExportFormat::Html ? html(items, interfaceLang) : markdown(items, interfaceLang);
}

} // namespace Notes
