#include "Functions.h"

namespace Scripture {

namespace {
bool isBreakOrBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == u'\r' || u == u' ' || u == u'<';
}
} // namespace

QString StripTags(const QString &html) {
    QString out;
    out.reserve(html.size());
    bool inTag = false;
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html.at(i);
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r')
            continue;
        if (u == u'<') {
            inTag = true;
            continue;
        }
        if (u == u'>') {
            inTag = false;
            continue;
        }
        if (inTag)
            continue;
        if ((u == u'\t' || u == u' ') && i + 1 < n && isBreakOrBlank(html.at(i + 1)))
            continue;
        out.append(c);
    }
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&apos;"), QLatin1String("'"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

} // namespace Scripture
