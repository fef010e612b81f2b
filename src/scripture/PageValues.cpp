#include "scripture/PageValues.h"

#include <QList>

namespace Scripture {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "\hh " with the blank that ends the escape, so a letter or digit after it is read as itself.
QString hexEscape(char32_t code) {
    return QLatin1Char('\\') + QString::number(code, 16) + QLatin1Char(' ');
}

QString unquoted(const QString &name) {
    QString n = name.trimmed();
    while (n.size() >= 2 && (n.front() == u'"' || n.front() == u'\'') && n.back() == n.front())
        n = n.mid(1, n.size() - 2).trimmed();
    return n;
}

} // namespace

QString cssFontFamily(const QString &name) {
    const QString family = unquoted(name);
    QString out;
    out.reserve(family.size() + 8);
    bool wordStart = true;
    for (const uint ucs4 : family.toUcs4()) {
        const char32_t code = ucs4;
        const QChar c = code < 0x10000 ? QChar(char16_t(code)) : QChar();
        if (code == u' ') {
            out += QLatin1Char(' ');
            wordStart = true;
            continue;
        }
        // A bare family name is a row of identifiers: none of them may start with a digit or a hyphen.
        const bool plain =
            code >= 0xA0 || isAsciiLetter(c) || code == u'_' || (!wordStart && (isAsciiDigit(c) || code == u'-'));
        if (!plain)
            out += hexEscape(code == 0 ? 0xFFFD : code);
        else if (code < 0x10000)
            out += c;
        else
            out += QString::fromUcs4(&code, 1);
        wordStart = false;
    }
    return out;
}

QString cssColor(const QString &colour) {
    const QString c = colour.trimmed();
    if (c.startsWith(u'#')) {
        const qsizetype digits = c.size() - 1;
        if (digits != 3 && digits != 4 && digits != 6 && digits != 8)
            return {};
        for (qsizetype i = 1; i < c.size(); ++i)
            if (!isHexDigit(c.at(i)))
                return {};
        return c;
    }
    if (c.isEmpty())
        return {};
    for (const QChar ch : c)
        if (!isAsciiLetter(ch))
            return {};
    return c;
}

} // namespace Scripture
