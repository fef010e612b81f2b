/*
 * Turns a stored dictionary entry into the strings of an HTML page and builds the entry view's
 * style sheet. entryPageStrings splits the entry into trimmed lines and picks the markup for each
 * line from its first character and the marks of the lines before and after it. A subList flag,
 * carried from line to line, records whether dash and equals lines sit in a list nested under a
 * '!' heading, and so how many lists a line must open or close. SaveHTMLFormatted joins these
 * strings with CR LF. entryStyleSheet fills the template's placeholders by plain text replacement.
 */
#include "EntryMarkup.h"

#include "scripture/PageValues.h"

#include <QRegularExpression>

namespace Dictionary {

namespace {

// Blanks and control characters go at both ends, as the entry format has always trimmed them; other white space
// (a no-break space, say) is part of the text.
QString trimControls(const QString &s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Every code unit at or below 0x20 counts, so a tab, CR or NUL at either end is dropped; "
    // \tab\x01" gives "ab".
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

// Lines as a text control holds them: a final line break ends the last line instead of opening an empty one.
QStringList splitLines(const QString &entry) {
    if (entry.isEmpty())
        return {};
    // CR LF is tried first, so a Windows break splits once instead of leaving an empty line
    // between CR and LF.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = entry.split(breaks);
    // "a\r\nb\r\n" splits into "a", "b", "" and becomes "a", "b"; a lone "\n" becomes one empty
    // line, since at least one line is kept.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QChar kindOf(const QString &trimmedLine) {
    // An empty line gets a null character, which matches no mark, so it falls to the pass-through
    // branch.
    return trimmedLine.isEmpty() ? QChar() : trimmedLine.front();
}

} // namespace

QStringList entryPageStrings(const QString &entry, const QString &fontName) {
    QStringList out;
    out << QStringLiteral("<HTML>") << QStringLiteral("<BODY>") << QStringLiteral("<head>")
        << QStringLiteral("<title></title>")
        << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />")
        << QStringLiteral("<font face=\"") + Scripture::cssFontFamily(fontName) + QStringLiteral("\">");

    QStringList lines = splitLines(entry);
    // Lines are trimmed before their marks are read, so leading blanks do not hide a mark.
    for (QString &l : lines)
        l = trimControls(l);
    // Out of range gives a null character, so the first line has no previous mark and the last
    // line has no next mark.
    auto kindAt = [&lines](qsizetype i) { return i < 0 || i >= lines.size() ? QChar() : kindOf(lines.at(i)); };

    const QString ul = QStringLiteral("<ul>");
    const QString endUl = QStringLiteral("</ul>");
    const QString redItem = QStringLiteral("<li><font color=\"#cc0000\">");
    const QChar star(u'*'), bang(u'!'), dash(u'-'), equals(u'=');
    // True while dash and equals lines belong to a list opened under a '!' heading; each '*'
    // heading resets it.
    bool subList = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QChar kind = kindOf(line);
        const QString text = line.mid(1);
        const QChar next = kindAt(i + 1);
        const QChar previous = kindAt(i - 1);
        // For the text "abc+def", head is "abc" and explanation is "def"; with no '+', head is the
        // whole text and explanation is empty.
        const qsizetype plus = text.indexOf(u'+');
        const QString head = plus < 0 ? text : text.left(plus);
        const QString explanation = plus < 0 ? QString() : text.mid(plus + 1);

        if (kind == u'@') {
            out << QStringLiteral("<em>") + text + QStringLiteral("<br /></em>") << ul;
        } else if (kind == star) {
            subList = false;
            out << QStringLiteral("<li><P STYLE=\"margin-top: 0.2in\">")
                << QStringLiteral("<b><i>") + text + QStringLiteral("<br /></b></i></P>");
            // Of several '*' headings in a row, only the last one opens a list, so the headings
            // before it stay siblings.
            if (next != star)
                out << ul;
        } else if (kind == bang) {
            out << redItem << QStringLiteral("<b><i>") + text + QStringLiteral("<br /></i></b></font>");
            if (next == dash || next == equals) {
                out << ul;
                subList = true;
            } else if (next == star) {
                out << endUl;
            }
        } else if (kind == dash) {
            // A dash line straight after a '!' heading always goes into that heading's sub-list.
            if (previous == bang)
                subList = true;
            if (!subList) {
                out << redItem;
                if (!explanation.isEmpty())
                    out << QStringLiteral("<b>") + head + QStringLiteral(": ") + explanation +
                               QStringLiteral("<br /></b></font>");
                else
                    out << QStringLiteral("<b>") + head + QStringLiteral("<br /></b></font>");
                if (next == star)
                    out << endUl;
                else if (next == equals)
                    out << ul;
                else if (next == bang)
                    subList = true;
            } else {
                // Inside a sub-list, the whole text after the mark is shown, '+' included, with no
                // split into head and explanation.
                out << QStringLiteral("<li><b>") + text + QStringLiteral("<br /></b>");
                if (next == dash) {
                    // still in the sub-list
                } else if (next == equals) {
                    out << ul;
                } else if (next == bang) {
                    subList = false;
                    out << endUl;
                } else {
                    subList = false;
                    // When the sub-list ends on anything other than '-', '=' or '!', both the
                    // sub-list and the list around it are closed.
                    out << endUl << endUl;
                }
            }
        } else if (kind == equals) {
            out << QStringLiteral("<li>");
            if (!subList) {
                if (!explanation.isEmpty())
                    out << QStringLiteral("<b>") + head + QStringLiteral(": </b>") + explanation +
                               QStringLiteral("<br />");
                else
                    out << QStringLiteral("<b>") + head + QStringLiteral("</b><br />");
                if (next == dash || next == bang)
                    out << endUl;
                else if (next == star)
                    out << endUl << endUl;
            } else {
                // Inside a sub-list, the colon is written even when the explanation is empty.
                out << QStringLiteral("<b>") + head + QStringLiteral(": </b>") + explanation + QStringLiteral("<br />");
                if (next == dash) {
                    out << endUl;
                } else if (next == bang) {
                    out << endUl << endUl;
                } else if (next == star) {
                    subList = false;
                    // Before a new '*' heading, this closes the equals list, the sub-list and the
                    // heading's list.
                    out << endUl << endUl << endUl;
                }
            }
        } else if (kind == u'#') {
            out << QStringLiteral("<font color=\"#004586\">")
                << QStringLiteral("<br><b><i><u>") + text + QStringLiteral(": </u><br/></i></b></font>");
        } else {
            // An unmarked line, raw HTML included, is passed through trimmed, with its first
            // character kept.
            out << line;
        }
    }
    // One list is closed after the last line, followed by the closing font, body and html tags.
    out << endUl << QStringLiteral("</FONT>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return out;
}

QString SaveHTMLFormatted(const QString &entry, const QString &fontName) {
    const QStringList strings = entryPageStrings(entry, fontName);
    QString page;
    for (const QString &s : strings) {
        page += s;
        page += QStringLiteral("\r\n");
    }
    return page;
}

QString entryStyleSheetTemplate() {
    const QString fontLine = QStringLiteral("    font-family: \"%2:s\";");
    const QStringList lines = {
        QStringLiteral("body {"),
        QStringLiteral("    background-color: %0:s;"),
        QStringLiteral("    color: %1:s;"),
        fontLine,
        QStringLiteral("    font-size: %3:dpt;"),
        QStringLiteral("    margin: 14px;"),
        QStringLiteral("}"),
        QStringLiteral("h1 {"),
        QStringLiteral("    font-size: %3:dpt;"),
        QStringLiteral("    font-weight: bold;"),
        QStringLiteral("    text-align: center;"),
        QStringLiteral("}"),
        QStringLiteral("input#button {"),
        QStringLiteral("    color: %1:s;"),
        fontLine,
        QStringLiteral("    font-size: %3:dpt;"),
        QStringLiteral("}"),
        QStringLiteral(".ruled {"),
        QStringLiteral("    border-bottom: %4:s solid 2px;"),
        QStringLiteral("    padding-bottom: 6px;"),
        QStringLiteral("}"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString entryStyleSheet(const EntryStyle &style) {
    using Scripture::cssColor;
    QString css = entryStyleSheetTemplate();
    // The template texts are replaced in order; with pointSize 12, "%3:dpt" becomes "12pt".
    css.replace(QStringLiteral("%0:s"), cssColor(style.background));
    css.replace(QStringLiteral("%1:s"), cssColor(style.text));
    css.replace(QStringLiteral("%2:s"), Scripture::cssFontFamily(style.fontFamily));
    css.replace(QStringLiteral("%3:d"), QString::number(style.pointSize));
    css.replace(QStringLiteral("%4:s"), cssColor(style.rule));
    return css;
}

} // namespace Dictionary
