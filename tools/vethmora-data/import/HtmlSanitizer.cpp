/*
 * Rewrites HTML from outside sources into markup rebuilt from allow-lists, in a single pass over
 * the bytes. clean skips comments, doctypes and processing instructions. It reads each tag into a
 * Tag with readTag, and if the element is allowed, appendTag writes it back with only the
 * permitted attributes. Those values pass through decodeReferences, linkTarget or keptStyle and
 * are then HTML-escaped. Stray '<', '>' and bare '&' become entities, and NUL bytes are dropped.
 * An element whose content is dropped sets m_dropUntil, which survives between calls to clean, so
 * the dropping can continue into the next piece; sanitizeHtml uses a fresh sanitizer for each
 * input.
 */
#include "HtmlSanitizer.h"

#include <QList>
#include <QSet>
#include <QString>

namespace Data::Import {

namespace {

// ASCII only. Bytes of UTF-8 multi-byte sequences are all 0x80 or above, so they never match this
// or the other byte tests.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The elements the text templates use, and a few more of the same harmless kind.
const QSet<QByteArray> &allowedElements() {
    // Built once on first use. The names are lower case because tag names are lowered before
    // lookup.
    static const QSet<QByteArray> names = {
        "a",     "abbr", "article", "aside",   "b",     "blockquote", "br",     "caption",    "cite",   "code",
        "dd",    "del",  "dfn",     "div",     "dl",    "dt",         "em",     "figcaption", "figure", "footer",
        "h1",    "h2",   "h3",      "h4",      "h5",    "h6",         "header", "hr",         "i",      "ins",
        "kbd",   "li",   "mark",    "nav",     "ol",    "p",          "pre",    "q",          "rp",     "rt",
        "ruby",  "s",    "samp",    "section", "small", "span",       "strong", "sub",        "sup",    "table",
        "tbody", "td",   "tfoot",   "th",      "thead", "tr",         "u",      "ul",         "var",    "wbr"};
    return names;
}

// End tags of these elements are never written, since void elements have none.
bool isVoid(const QByteArray &name) {
    return name == "br" || name == "hr" || name == "wbr";
}

// Content that a page runs, hides or shows as source, never as text: dropped with the element.
bool dropsContent(const QByteArray &name) {
    static const QSet<QByteArray> names = {"script",   "style", "template", "iframe", "noembed",  "noframes",
                                           "noscript", "title", "textarea", "xmp",    "plaintext"};
    return names.contains(name);
}

// One parsed start or end tag. Attributes keep the order they were read in, and only the first of
// a repeated name is kept.
struct Tag {
    QByteArray name;
    bool end = false;
    QList<std::pair<QByteArray, QByteArray>> attributes; // names in lower case, values as written
};

// ASCII-only lowering; bytes 0x80 and above pass unchanged, so UTF-8 text is not altered.
QByteArray lower(QByteArrayView s) {
    QByteArray out(s.constData(), s.size());
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// Reads the tag that starts at s[at] == '<' and ends before limit. A quoted value that does not close
// before limit is an error unless lenient, where it runs to limit. Returns the index after '>' or -1.
qsizetype readTag(QByteArrayView s, qsizetype at, qsizetype limit, bool lenient, Tag &tag, bool *openQuote) {
    // j starts just after '<'. A tag name ends at whitespace, '/' or '>', so "<DIV class=x>" gives
    // the name "div".
    qsizetype j = at + 1;
    tag = Tag();
    if (s[j] == '/') {
        tag.end = true;
        ++j;
    }
    const qsizetype nameStart = j;
    while (j < limit && !isSpace(s[j]) && s[j] != '/' && s[j] != '>')
        ++j;
    tag.name = lower(s.sliced(nameStart, j - nameStart));
    while (true) {
        // Slashes between attributes are skipped, so "<br/>" and "<br />" read like "<br>".
        while (j < limit && (isSpace(s[j]) || s[j] == '/'))
            ++j;
        // When lenient, limit is the index of the '>' that clean found, so limit + 1 is the index
        // just after it.
        if (j >= limit)
            return lenient ? limit + 1 : -1;
        if (s[j] == '>')
            return j + 1;
        const qsizetype attrStart = j;
        ++j; // a first "=" belongs to the name
        while (j < limit && !isSpace(s[j]) && s[j] != '/' && s[j] != '>' && s[j] != '=')
            ++j;
        const QByteArray name = lower(s.sliced(attrStart, j - attrStart));
        QByteArray value;
        qsizetype k = j;
        while (k < limit && isSpace(s[k]))
            ++k;
        // An attribute without '=' gets an empty value. j is not moved past the spaces, because
        // the next round skips them anyway.
        if (k < limit && s[k] == '=') {
            ++k;
            while (k < limit && isSpace(s[k]))
                ++k;
            if (k < limit && (s[k] == '"' || s[k] == '\'')) {
                const char quote = s[k];
                qsizetype close = k + 1;
                while (close < limit && s[close] != quote)
                    ++close;
                // A quote with no closing mark before limit fails in strict mode and sets
                // openQuote, so clean can retry leniently. In lenient mode the value runs to
                // limit.
                if (close >= limit) {
                    if (!lenient) {
                        *openQuote = true;
                        return -1;
                    }
                    value = QByteArray(s.constData() + k + 1, limit - k - 1);
                    j = limit;
                } else {
                    value = QByteArray(s.constData() + k + 1, close - k - 1);
                    j = close + 1;
                }
            } else {
                // An unquoted value ends only at whitespace or '>', so "href=/x" keeps its slash.
                const qsizetype valueStart = k;
                while (k < limit && !isSpace(s[k]) && s[k] != '>')
                    ++k;
                value = QByteArray(s.constData() + valueStart, k - valueStart);
                j = k;
            }
        }
        // For example, <p class=a class=b> keeps class "a".
        bool seen = false;
        for (const auto &a : tag.attributes)
            seen |= a.first == name;
        if (!seen) // the first of repeated attributes counts, as in a browser
            tag.attributes.append({name, value});
    }
}

// Character references in an attribute value: numeric ones and the few named ones markup writers use.
QString decodeReferences(const QByteArray &value) {
    // A reference needs a closing ';'. One that is unknown, malformed, zero, above 0x10FFFF or a
    // surrogate keeps its '&' as text, and scanning goes on from the next character. For example,
    // "&#x41;" gives "A" and i jumps to the ';'.
    const QString s = QString::fromUtf8(value);
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('&')) {
            out += s[i];
            continue;
        }
        const qsizetype semi = s.indexOf(QLatin1Char(';'), i + 1);
        // indexOf returns -1 when there is no ';', which makes ref empty and ok false.
        const QString ref = semi > i ? s.mid(i + 1, semi - i - 1) : QString();
        char32_t code = 0;
        bool ok = false;
        if (ref.startsWith(QLatin1String("#x")) || ref.startsWith(QLatin1String("#X")))
            code = ref.mid(2).toUInt(&ok, 16);
        else if (ref.startsWith(QLatin1Char('#')))
            code = ref.mid(1).toUInt(&ok, 10);
        else {
            static const QList<std::pair<QLatin1String, char32_t>> named = {
                {QLatin1String("amp"), '&'},  {QLatin1String("lt"), '<'},    {QLatin1String("gt"), '>'},
                {QLatin1String("quot"), '"'}, {QLatin1String("apos"), '\''}, {QLatin1String("nbsp"), 0xA0}};
            for (const auto &[n, c] : named)
                if (ref == n) {
                    code = c;
                    ok = true;
                }
        }
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            out += QString::fromUcs4(&code, 1);
            i = semi;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A style that could load something (url(), image(), imports, old script hooks) or hide such a thing behind
// escapes, comments or references is dropped whole.
bool safeStyle(const QByteArray &raw) {
    // The value is lowered once, so "URL(" and "Url(" are caught too. One hit rejects the whole
    // attribute, not just one declaration.
    const QByteArray v = lower(raw);
    if (v.contains('\\') || v.contains('&') || v.contains("/*"))
        return false;
    for (const char *bad : {"url(", "image", "src(", "@import", "expression", "binding", "behavior", "javascript:"})
        if (v.contains(bad))
            return false;
    return true;
}

// --- What a style may say -----------------------------------------------------------------------------------
// Only what shapes text where it stands: colours, fonts, alignment, and small spacing, borders and sizes.
// Nothing that takes content out of its flow or over the view (position, z-index, transform, float, shadows,
// outlines, negative margins, sizes of the view) passes, and no length is larger than a few lines.

QList<QByteArray> tokens(const QByteArray &value) {
    // simplified() turns every run of whitespace into a single space, so " 1px  solid red " gives
    // [1px, solid, red].
    QList<QByteArray> out;
    for (const QByteArray &t : value.simplified().split(' '))
        if (!t.isEmpty())
            out << t;
    return out;
}

// Letters and hyphens only, starting with a letter. Digits are excluded.
bool isIdentifier(const QByteArray &t) {
    if (t.isEmpty() || !isAlpha(t[0]))
        return false;
    for (const char c : t)
        if (!isAlpha(c) && c != '-')
            return false;
    return true;
}

// A hex colour needs 3, 4, 6 or 8 hex digits after '#'. A functional form is checked only for the
// characters allowed between its parentheses.
bool isColor(const QByteArray &t) {
    if (t.startsWith('#')) {
        const qsizetype n = t.size() - 1;
        if (n != 3 && n != 4 && n != 6 && n != 8)
            return false;
        for (qsizetype i = 1; i < t.size(); ++i)
            if (!isHex(t[i]))
                return false;
        return true;
    }
    for (const char *f : {"rgb(", "rgba(", "hsl(", "hsla("}) {
        if (!t.startsWith(f) || !t.endsWith(')'))
            continue;
        // Scans from just after the opening "rgb(" (or similar) up to the byte before the closing
        // ')'.
        for (qsizetype i = qstrlen(f); i + 1 < t.size(); ++i)
            if (!isDigit(t[i]) && t[i] != '.' && t[i] != ',' && t[i] != '%' && t[i] != '/' && t[i] != ' ')
                return false;
        return true;
    }
    return isIdentifier(t); // a colour name; an unknown one is ignored by the engine
}

// The largest a length may be: in CSS pixels, and in per cent of the containing box.
struct LengthCap {
    double px = 0;
    double percent = 0;
};

// A non-negative length within the cap ("0", "1.5em", "12px", "50%"); view units are never allowed.
bool isLength(const QByteArray &t, LengthCap cap) {
    qsizetype i = 0;
    while (i < t.size() && (isDigit(t[i]) || t[i] == '.'))
        ++i;
    if (i == 0)
        return false;
    bool ok = false;
    const double number = t.left(i).toDouble(&ok);
    if (!ok)
        return false;
    const QByteArray unit = t.mid(i);
    if (unit.isEmpty())
        return number == 0;
    if (unit == "%")
        return number <= cap.percent;
    static const QList<std::pair<QByteArray, double>> pixels = {{"px", 1},    {"pt", 4.0 / 3}, {"pc", 16}, {"em", 16},
                                                                {"rem", 16},  {"ex", 8},       {"ch", 8},  {"mm", 3.78},
                                                                {"cm", 37.8}, {"in", 96}};
    for (const auto &[name, factor] : pixels)
        if (unit == name)
            return number * factor <= cap.px;
    return false;
}

// Exact, case-sensitive match; callers pass lowered text.
bool oneOf(const QByteArray &t, std::initializer_list<const char *> words) {
    for (const char *w : words)
        if (t == w)
            return true;
    return false;
}

constexpr LengthCap kSpacing{80, 10};   // margins, padding, indents: five lines at most
constexpr LengthCap kBorder{4, 0};      // a line, not an area
constexpr LengthCap kWidth{640, 100};   // a column of text, never the view
constexpr LengthCap kHeight{320, 100};  // a few lines of a table
constexpr LengthCap kFontSize{40, 250}; // a heading's size
constexpr LengthCap kLineHeight{48, 300};
constexpr LengthCap kLetterSpacing{8, 0};

// One token of a border shorthand: a thin width, a style keyword or a colour.
bool isBorderPart(const QByteArray &t) {
    return isLength(t, kBorder) ||
           oneOf(t, {"thin", "medium", "none", "hidden", "solid", "dotted", "dashed", "double", "groove", "ridge",
                     "inset", "outset"}) ||
           isColor(t);
}

// Whether a declaration (property and value in lower case, without "!important") may stay.
bool allowedDeclaration(const QByteArray &name, const QByteArray &value) {
    // Properties are dispatched by name, and an unlisted property returns false. single needs
    // exactly one token that passes; all needs every token to pass.
    const QList<QByteArray> t = tokens(value);
    if (t.isEmpty())
        return false;
    const auto all = [&](auto test) {
        for (const QByteArray &x : t)
            if (!test(x))
                return false;
        return true;
    };
    const auto single = [&](auto test) { return t.size() == 1 && test(t[0]); };
    // A functional colour such as "rgb(0, 0, 0)" splits into several tokens, so a value containing
    // '(' is checked whole after whitespace is collapsed.
    if (oneOf(name, {"color", "background-color", "background", "border-color", "text-decoration-color"}))
        return value.contains('(') ? isColor(value.simplified()) : single(isColor);
    if (value.contains('('))
        return false; // calc(), var(), attr() and the like can say anything
    if (name == "font-weight")
        return single([](const QByteArray &x) {
            return oneOf(x, {"normal", "bold", "bolder", "lighter", "100", "200", "300", "400", "500", "600", "700",
                             "800", "900"});
        });
    if (name == "font-style")
        return single([](const QByteArray &x) { return oneOf(x, {"normal", "italic", "oblique"}); });
    if (name == "font-variant")
        return single([](const QByteArray &x) { return oneOf(x, {"normal", "small-caps"}); });
    // Checked character by character over the whole value: letters, digits, spaces, commas,
    // hyphens and quotes.
    if (name == "font-family") {
        for (const char c : value)
            if (!isAlpha(c) && !isDigit(c) && !oneOf(QByteArray(1, c), {" ", ",", "-", "'", "\""}))
                return false;
        return true;
    }
    if (name == "font-size")
        return single([](const QByteArray &x) {
            return isLength(x, kFontSize) || oneOf(x, {"xx-small", "x-small", "small", "medium", "large", "x-large",
                                                       "xx-large", "smaller", "larger"});
        });
    if (name == "line-height")
        return single([](const QByteArray &x) {
            // A unitless multiplier from 0 to 3 is accepted, as well as a length within
            // kLineHeight.
            bool number = false;
            const double n = x.toDouble(&number);
            return x == "normal" || (number && n >= 0 && n <= 3) || isLength(x, kLineHeight);
        });
    if (oneOf(name, {"letter-spacing", "word-spacing"}))
        return single([](const QByteArray &x) { return x == "normal" || isLength(x, kLetterSpacing); });
    if (oneOf(name, {"text-decoration", "text-decoration-line", "text-decoration-style"}))
        return all([](const QByteArray &x) {
            return oneOf(x, {"none", "underline", "overline", "line-through", "solid", "double", "dotted", "dashed",
                             "wavy"}) ||
                   isColor(x);
        });
    if (name == "text-transform")
        return single([](const QByteArray &x) { return oneOf(x, {"none", "capitalize", "uppercase", "lowercase"}); });
    if (name == "text-align")
        return single([](const QByteArray &x) {
            return oneOf(x, {"left", "right", "center", "justify", "start", "end"});
        });
    if (name == "vertical-align")
        return single([](const QByteArray &x) {
            return oneOf(x, {"baseline", "sub", "super", "top", "middle", "bottom", "text-top", "text-bottom"});
        });
    if (name == "white-space")
        return single([](const QByteArray &x) {
            return oneOf(x, {"normal", "nowrap", "pre", "pre-wrap", "pre-line"});
        });
    if (name == "display")
        return single([](const QByteArray &x) {
            return oneOf(x, {"inline", "block", "inline-block", "list-item", "table", "table-row", "table-cell",
                             "table-caption", "table-row-group", "table-header-group", "table-footer-group"});
        });
    if (oneOf(name, {"list-style-type", "list-style-position", "list-style"}))
        return all([](const QByteArray &x) { return isIdentifier(x); });
    // Up to four tokens, one per side. "auto" is allowed, and the unsigned lengths rule out
    // negative margins.
    if (oneOf(name, {"margin", "margin-top", "margin-right", "margin-bottom", "margin-left"}))
        return t.size() <= 4 && all([](const QByteArray &x) { return x == "auto" || isLength(x, kSpacing); });
    // text-indent takes a single length, while padding may take up to four.
    if (oneOf(name, {"padding", "padding-top", "padding-right", "padding-bottom", "padding-left", "text-indent"}))
        return t.size() <= 4 && all([](const QByteArray &x) { return isLength(x, kSpacing); }) &&
               (name != "text-indent" || t.size() == 1);
    if (oneOf(name, {"width", "min-width", "max-width"}))
        return single([](const QByteArray &x) { return x == "auto" || isLength(x, kWidth); });
    if (oneOf(name, {"height", "min-height", "max-height"}))
        return single([](const QByteArray &x) { return x == "auto" || isLength(x, kHeight); });
    if (oneOf(name,
              {"border", "border-top", "border-right", "border-bottom", "border-left", "border-width", "border-style"}))
        return t.size() <= 4 && all(isBorderPart);
    if (name == "border-collapse")
        return single([](const QByteArray &x) { return oneOf(x, {"collapse", "separate"}); });
    if (name == "border-spacing")
        return t.size() <= 2 && all([](const QByteArray &x) { return isLength(x, kBorder); });
    // Anything not handled above, such as position, is rejected.
    return false;
}

// The declarations of a style attribute that may stay, as "name: value; name: value"; empty when none may.
QByteArray keptStyle(const QByteArray &raw) {
    // The checks use the lowered value, but the kept text is the value as written. For example,
    // "color: Red; position: absolute" gives "color: Red".
    if (!safeStyle(raw))
        return {};
    QList<QByteArray> kept;
    for (const QByteArray &declaration : raw.split(';')) {
        const qsizetype colon = declaration.indexOf(':');
        // A piece with no colon, or with nothing before the colon, is skipped; this covers empty
        // pieces after a trailing ';'.
        if (colon <= 0)
            continue;
        const QByteArray name = lower(declaration.left(colon)).trimmed();
        QByteArray value = declaration.mid(colon + 1).trimmed();
        QByteArray lowered = lower(value);
        // "!important" and everything after it are cut from both the kept value and the checked
        // value.
        const qsizetype important = lowered.indexOf("!important");
        if (important >= 0) {
            value = value.left(important).trimmed();
            lowered = lowered.left(important).trimmed();
        }
        if (allowedDeclaration(name, lowered))
            kept << name + ": " + value;
    }
    return kept.join("; ");
}

// Browsers drop control characters and blanks from link addresses before reading them.
QString linkTarget(const QString &value) {
    // Removes every character at or below U+0020 anywhere in the value, so " #a b" becomes "#ab".
    QString out;
    for (const QChar c : value)
        if (c.unicode() > 0x20)
            out += c;
    return out;
}

// href and style never reach this function; appendTag handles them. Bare "data-" is refused
// because the size test needs at least one character after the prefix.
bool allowedAttribute(const QByteArray &element, const QByteArray &name) {
    static const QSet<QByteArray> everywhere = {"class", "id", "lang", "title", "dir", "align"};
    if (everywhere.contains(name))
        return true;
    if (name.startsWith("data-") && name.size() > 5) // the templates' own counters; inert without scripts
        return true;
    if (element == "a")
        return name == "name";
    if (element == "td" || element == "th")
        return name == "colspan" || name == "rowspan";
    if (element == "ol")
        return name == "start";
    return false;
}

// An end tag of a void element writes nothing. Attributes are written in the order read, and a
// start tag never gets a self-closing slash.
void appendTag(QByteArray &out, const Tag &tag) {
    if (tag.end) {
        if (!isVoid(tag.name)) {
            out += "</";
            out += tag.name;
            out += '>';
        }
        return;
    }
    out += '<';
    out += tag.name;
    for (const auto &[name, raw] : tag.attributes) {
        QString value;
        // After decoding and stripping, the link must begin with '#', so only in-page fragments
        // stay. href on any other element goes to allowedAttribute, which refuses it.
        if (name == "href" && tag.name == "a") {
            value = linkTarget(decodeReferences(raw));
            if (!value.startsWith(QLatin1Char('#')))
                continue;
        } else if (name == "style") {
            const QByteArray style = keptStyle(raw);
            if (style.isEmpty())
                continue;
            value = QString::fromUtf8(style);
        } else if (allowedAttribute(tag.name, name)) {
            value = decodeReferences(raw);
        } else {
            continue;
        }
        // NULs are removed and the value is escaped and double-quoted, so no value can end the
        // attribute early.
        value.remove(QChar(0));
        out += ' ';
        out += name;
        out += "=\"";
        out += value.toHtmlEscaped().toUtf8();
        out += '"';
    }
    out += '>';
}

// Length of a character reference at s[at] == '&' ("&amp;", "&#233;", "&#xE9;"), 0 when there is none.
qsizetype referenceLength(QByteArrayView s, qsizetype at) {
    // Counts only references closed by ';'. For example, "&amp;" gives 5, "&#xE9;" gives 6, and
    // "&x" or "&amp" give 0.
    qsizetype j = at + 1;
    if (j < s.size() && s[j] == '#') {
        ++j;
        const bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        while (j < s.size() && (hex ? isHex(s[j]) : isDigit(s[j])))
            ++j;
        if (j == digits)
            return 0;
    } else {
        if (j >= s.size() || !isAlpha(s[j]))
            return 0;
        while (j < s.size() && (isAlpha(s[j]) || isDigit(s[j])))
            ++j;
    }
    return j < s.size() && s[j] == ';' ? j + 1 - at : 0;
}

// A plain substring search from the given index; returns -1 when there is no match.
qsizetype findFrom(QByteArrayView s, qsizetype from, const char *what) {
    const QByteArrayView w(what);
    for (qsizetype i = from; i + w.size() <= s.size(); ++i)
        if (s.sliced(i, w.size()) == w)
            return i;
    return -1;
}

// Index of the closing tag "</name" (any case) at or after from, or -1.
qsizetype findClosing(QByteArrayView s, qsizetype from, const QByteArray &name) {
    // The name is compared case-insensitively, and the following byte must end the name. So
    // "</scripts" does not close "script".
    for (qsizetype i = from; i + 2 + name.size() <= s.size(); ++i) {
        if (s[i] != '<' || s[i + 1] != '/')
            continue;
        if (lower(s.sliced(i + 2, name.size())) != name)
            continue;
        const qsizetype after = i + 2 + name.size();
        if (after == s.size() || isSpace(s[after]) || s[after] == '>' || s[after] == '/')
            return i;
    }
    return -1;
}

} // namespace

// i only moves forward. Each branch either consumes the bytes it handled or returns what has been
// built so far.
QByteArray HtmlSanitizer::clean(QByteArrayView s) {
    QByteArray out;
    out.reserve(s.size());
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        // While dropping, only the matching closing tag is looked for. If it is not in this piece,
        // the output so far is returned and m_dropUntil stays set for the next piece.
        if (!m_dropUntil.isEmpty()) {
            const qsizetype close = findClosing(s, i, m_dropUntil);
            if (close < 0)
                return out;
            m_dropUntil.clear();
            // The closing tag itself is skipped up to its '>'. If there is no '>', nothing more of
            // the piece is read.
            const qsizetype gt = s.indexOf('>', close);
            if (gt < 0)
                return out;
            i = gt + 1;
            continue;
        }
        const char c = s[i];
        // A '<' that is the last byte falls through to the switch and is written as "&lt;".
        if (c == '<' && i + 1 < n) {
            const char next = s[i + 1];
            // A comment with no "-->", or a declaration with no '>', swallows the rest of the
            // piece.
            if (next == '!' || next == '?') { // comments, doctypes, processing instructions
                qsizetype end = -1;
                if (s.sliced(i).startsWith("<!--")) {
                    end = findFrom(s, i + 4, "-->");
                    end = end < 0 ? n : end + 3;
                } else {
                    end = s.indexOf('>', i);
                    end = end < 0 ? n : end + 1;
                }
                i = end;
                continue;
            }
            // Only '<' followed by a letter, or by '/' and a letter, starts a tag. "< 3" and "<3"
            // are written as text.
            if (isAlpha(next) || (next == '/' && i + 2 < n && isAlpha(s[i + 2]))) {
                Tag tag;
                bool openQuote = false;
                qsizetype after = readTag(s, i, n, false, tag, &openQuote);
                if (after < 0 && openQuote) {
                    // A quote left open ("<p data-counter='13>"): the tag ends at its first ">".
                    const qsizetype gt = s.indexOf('>', i);
                    if (gt >= 0)
                        after = readTag(s, i, gt, true, tag, &openQuote);
                }
                if (after < 0)
                    return out; // a tag that never ends is no text
                i = after;
                // The opening tag of a dropped element is not written. A closing tag of such an
                // element with no opening tag is simply not written, since these elements are not
                // in the allowed list.
                if (!tag.end && dropsContent(tag.name)) {
                    m_dropUntil = tag.name;
                    continue;
                }
                // An element not in the list loses its tags but keeps its content, so
                // "<font>hi</font>" gives "hi".
                if (allowedElements().contains(tag.name))
                    appendTag(out, tag);
                continue;
            }
        }
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&': {
            // A complete reference is copied unchanged; any other '&' becomes "&amp;".
            const qsizetype len = referenceLength(s, i);
            if (len > 0) {
                out.append(s.constData() + i, len);
                i += len;
                continue;
            }
            out += "&amp;";
            break;
        }
        case '\0':
            break;
        default:
            out += c;
        }
        ++i;
    }
    return out;
}

// A fresh sanitizer per call means no dropping carries over. If a dropped element never closes,
// everything after its opening tag is lost.
QByteArray sanitizeHtml(QByteArrayView html) {
    HtmlSanitizer sanitizer;
    return sanitizer.clean(html);
}

} // namespace Data::Import
