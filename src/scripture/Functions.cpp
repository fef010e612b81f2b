#include "Functions.h"

#include <cstring>

namespace Scripture {

namespace {

bool isBreakOrBlank(char16_t u) {
    return u == u'\t' || u == u'\n' || u == u'\r' || u == u' ' || u == u'<';
}

// The entity that starts at p (p[0] is '&'), with what it stands for; 0 when none of the five starts there. The
// five cannot overlap (each runs from its "&" to the first ";"), so one pass from the left decodes exactly what
// replacing each in turn over the whole text would.
int entityAt(const char16_t *p, const char16_t *end, char16_t *decoded) {
    struct Entity {
        const char16_t *text;
        int length;
        char16_t value;
    };
    static const Entity entities[] = {
        {u"&quot;", 6, u'"'}, {u"&apos;", 6, u'\''}, {u"&gt;", 4, u'>'}, {u"&lt;", 4, u'<'}, {u"&amp;", 5, u'&'},
    };
    for (const Entity &e : entities)
        if (end - p >= e.length && std::memcmp(p, e.text, std::size_t(e.length) * sizeof(char16_t)) == 0) {
            *decoded = e.value;
            return e.length;
        }
    return 0;
}

} // namespace

QString StripTags(const QString &html) {
    const qsizetype n = html.size();
    QString out(n, Qt::Uninitialized);
    const char16_t *in = reinterpret_cast<const char16_t *>(html.constData());
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype w = 0;
    bool inTag = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = in[i];
        if (inTag) {
            // Everything up to the closing ">" goes, line breaks included.
            if (u == u'>')
                inTag = false;
            continue;
        }
        switch (u) {
        case u'\n':
        case u'\r':
        case u'>':
            continue;
        case u'<':
            inTag = true;
            continue;
        case u'\t':
        case u' ':
            if (i + 1 < n && isBreakOrBlank(in[i + 1]))
                continue;
            break;
        default:
            break;
        }
        o[w++] = u;
    }
    // The five entities, once each: what a decoding gives is never read again.
    qsizetype r = 0, d = 0;
    const char16_t *end = o + w;
    while (r < w) {
        char16_t decoded;
        const int length = o[r] == u'&' ? entityAt(o + r, end, &decoded) : 0;
        if (length > 0) {
            o[d++] = decoded;
            r += length;
        } else {
            o[d++] = o[r++];
        }
    }
    out.truncate(d);
    return out;
}

} // namespace Scripture
