// Named parameters (":NAME") of a statement text turned into the engine's "?" markers, outside literals and
// comments.
#include "Firebird.h"

namespace Fb {

namespace {

bool isNameChar(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '$';
}

QChar closingQuoteDelimiter(QChar open) {
    switch (open.unicode()) {
    case '(':
        return u')';
    case '[':
        return u']';
    case '{':
        return u'}';
    case '<':
        return u'>';
    default:
        return open;
    }
}

} // namespace

QString rewriteNamedParameters(const QString &sql, QStringList *names) {
    QString out;
    out.reserve(sql.size());
    if (names)
        names->clear();
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out.append(QStringView(sql).mid(i, end - i));
        i = end;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside is an escaped quote: the scan simply re-enters the literal.
            qsizetype end = sql.indexOf(c, i + 1);
            copyUntil(end < 0 ? n : end + 1);
        } else if ((c == u'q' || c == u'Q') && next == u'\'' && i + 2 < n && (i == 0 || !isNameChar(sql.at(i - 1)))) {
            // q'{...}' literal: ends at the closing delimiter followed by a quote.
            const QChar close = closingQuoteDelimiter(sql.at(i + 2));
            qsizetype end = i + 3;
            while (end + 1 < n && !(sql.at(end) == close && sql.at(end + 1) == u'\''))
                ++end;
            copyUntil(end + 1 < n ? end + 2 : n);
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i + 2);
            copyUntil(end < 0 ? n : end);
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
        } else if (c == u':' && next == u':') {
            copyUntil(i + 2);
        } else if (c == u':' && !next.isNull() && isNameChar(next)) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            if (names)
                names->append(sql.mid(i + 1, end - i - 1).toUpper());
            out.append(u'?');
            i = end;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

} // namespace Fb
