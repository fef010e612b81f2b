#include "scripture/ParallelPage.h"

#include <QHash>

namespace Scripture {

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// "h1".."h6" at the start of a tag name (followed by the name's end), else 0.
int headingLevel(QByteArrayView name) {
    if (name.size() < 2 || lowerAscii(name[0]) != 'h' || name[1] < '1' || name[1] > '6')
        return 0;
    if (name.size() > 2 && name[2] != ' ' && name[2] != '>' && name[2] != '\t' && name[2] != '\n' && name[2] != '\r' &&
        name[2] != '/')
        return 0;
    return name[1] - '0';
}

// The value of data-seg="..." (or '...') inside one start tag's text, or a null array.
QByteArray segmentId(QByteArrayView tag) {
    static const QByteArray attr = "data-seg=";
    const qsizetype at = QByteArrayView(tag).indexOf(attr);
    if (at < 0 || at + attr.size() >= tag.size())
        return {};
    const char quote = tag[at + attr.size()];
    if (quote != '"' && quote != '\'')
        return {};
    const qsizetype start = at + attr.size() + 1;
    const qsizetype end = tag.indexOf(quote, start);
    if (end < 0)
        return {};
    QByteArray id = tag.sliced(start, end - start).toByteArray();
    if (id.isNull())
        id = QByteArray(""); // an empty id is still an id
    return id;
}

QByteArray escapedId(const QByteArray &id) {
    return QString::fromUtf8(id).toHtmlEscaped().toUtf8();
}

// What lies between <body ...> and </body>, or the whole page when it has no body element.
QByteArray bodyOf(const QByteArray &page) {
    const QByteArray lower = page.toLower();
    qsizetype open = lower.indexOf("<body");
    if (open < 0)
        return page;
    open = lower.indexOf('>', open);
    if (open < 0)
        return page;
    qsizetype close = lower.lastIndexOf("</body");
    if (close < open)
        close = page.size();
    return page.mid(open + 1, close - open - 1);
}

QByteArray pageHead() {
    // The literals "#FFFFF0", "Segoe UI" and "150%" are those the reader replaces by the user's settings.
    return "<html><head><meta charset=\"utf-8\"><style>\n"
           ".vm-row { display: flex; gap: 1.5em; align-items: flex-start; content-visibility: auto; "
           "contain-intrinsic-size: auto 2em }\n"
           ".vm-row > div { flex: 1 1 0; min-width: 0; overflow-wrap: anywhere }\n"
           ".vm-row h1 { font-size: 1.5em } .vm-row h2 { font-size: 1.3em } .vm-row h3 { font-size: 1.15em }\n"
           ".vm-row p, .vm-row h1, .vm-row h2, .vm-row h3, .vm-row h4, .vm-row h5, .vm-row h6 { margin: 0.3em 0 }\n"
           ".vm-tr { opacity: 0.85 }\n"
           ".vm-next { border-top: 1px solid rgba(128, 128, 128, 0.4); margin: 1em 0 }\n"
           "@media (max-width: 40em) { .vm-row { display: block } .vm-tr { margin: 0 0 0.6em 1em } }\n"
           "</style></head><body bgcolor=\"#FFFFF0\"><div style=\"font-family: 'Segoe UI'; font-size: 150%\">";
}

QByteArray pageTail() {
    return "</div></body></html>";
}

QByteArray cell(const char *cls, const QByteArray &text, int heading) {
    QByteArray out = "<div class=\"";
    out += cls;
    out += "\">";
    if (heading > 0) {
        const QByteArray h = "h" + QByteArray::number(heading);
        out += "<" + h + ">" + text + "</" + h + ">";
    } else {
        out += "<p>" + text + "</p>";
    }
    out += "</div>";
    return out;
}

} // namespace

QList<Segment> segmentsOf(const QByteArray &page) {
    QList<Segment> out;
    int heading = 0;
    const qsizetype n = page.size();
    qsizetype i = page.indexOf('<');
    while (i >= 0 && i < n) {
        const qsizetype close = page.indexOf('>', i + 1);
        if (close < 0)
            break;
        const QByteArrayView tag(page.constData() + i + 1, close - i - 1);
        if (!tag.isEmpty() && tag[0] == '/') {
            const int level = headingLevel(tag.sliced(1));
            if (level && level == heading)
                heading = 0;
        } else if (const int level = headingLevel(tag)) {
            heading = level;
        } else if (tag.size() > 4 && lowerAscii(tag[0]) == 's' && lowerAscii(tag[1]) == 'p' &&
                   lowerAscii(tag[2]) == 'a' && lowerAscii(tag[3]) == 'n') {
            const QByteArray id = segmentId(tag);
            if (!id.isNull()) {
                qsizetype end = page.indexOf('<', close + 1);
                if (end < 0)
                    end = n;
                out.append({id, page.mid(close + 1, end - close - 1), heading});
            }
        }
        i = page.indexOf('<', close + 1);
    }
    return out;
}

QList<ParallelRow> pairSegments(const QList<Segment> &pali, const QList<Segment> &translation) {
    QList<ParallelRow> rows;
    QHash<QByteArray, qsizetype> rowOf;
    rows.reserve(pali.size());
    for (const Segment &s : pali) {
        const auto it = rowOf.constFind(s.id);
        if (it != rowOf.constEnd()) {
            rows[*it].left += ' ' + s.text;
            continue;
        }
        rowOf.insert(s.id, rows.size());
        rows.append({s.text, {}, s.heading});
    }

    // Rows of segments only the translation has go after the row of the translation segment before them.
    QHash<qsizetype, QList<ParallelRow>> extraAfter; // key: row index, -1 for the top
    qsizetype previousRow = -1;
    QHash<QByteArray, std::pair<qsizetype, qsizetype>> extraOf; // id -> (row before, place in its list)
    for (const Segment &s : translation) {
        const auto it = rowOf.constFind(s.id);
        if (it != rowOf.constEnd()) {
            ParallelRow &row = rows[*it];
            row.right = row.right.isEmpty() ? s.text : row.right + ' ' + s.text;
            if (!row.heading)
                row.heading = s.heading;
            previousRow = *it;
            continue;
        }
        const auto seen = extraOf.constFind(s.id);
        if (seen != extraOf.constEnd()) {
            ParallelRow &row = extraAfter[seen->first][seen->second];
            row.right += ' ' + s.text;
            continue;
        }
        QList<ParallelRow> &extras = extraAfter[previousRow];
        extraOf.insert(s.id, {previousRow, extras.size()});
        extras.append({{}, s.text, s.heading});
    }

    QList<ParallelRow> out;
    out.reserve(rows.size() + extraOf.size());
    auto keep = [&out](const ParallelRow &r) {
        if (!r.left.trimmed().isEmpty() || !r.right.trimmed().isEmpty())
            out.append(r);
    };
    for (const ParallelRow &r : extraAfter.value(-1))
        keep(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        keep(rows[i]);
        for (const ParallelRow &r : extraAfter.value(i))
            keep(r);
    }
    return out;
}

QByteArray parallelPage(const QByteArray &pali, const QByteArray &translation) {
    if (pali.isEmpty())
        return translation;
    if (translation.isEmpty())
        return pali;
    const QList<Segment> left = segmentsOf(pali);
    const QList<Segment> right = segmentsOf(translation);
    if (left.isEmpty() || right.isEmpty()) {
        QByteArray page = pageHead();
        page += "<div class=\"vm-pli\">" + bodyOf(pali) + "</div><div class=\"vm-next\"></div>";
        page += "<div class=\"vm-tr\">" + bodyOf(translation) + "</div>";
        return page + pageTail();
    }
    QByteArray page = pageHead();
    for (const ParallelRow &r : pairSegments(left, right)) {
        page += "<div class=\"vm-row\">";
        page += cell("vm-pli", r.left, r.heading);
        page += cell("vm-tr", r.right, r.heading);
        page += "</div>\n";
    }
    return page + pageTail();
}

} // namespace Scripture
