#include "scripture/PageBuilder.h"

#include "scripture/PageValues.h"

#include <cstring>

namespace Scripture {

namespace {
const char kCR = '\r';

bool sameIgnoringCase(const char *a, const char *b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

QString hostStyleSheet(const QString &backgroundHtml) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("body {background-color: %1}").arg(cssColor(backgroundHtml)) + crlf + QStringLiteral("p {") +
           crlf + QStringLiteral("line-height: 175%") + crlf + QStringLiteral("}") + crlf;
}

MarginWrapper marginWrapper(int width) {
    switch (width) {
    case 1:
        return {"<blockquote>", "</blockquote>"};
    case 2:
        return {"<blockquote> <blockquote>", "</blockquote> </blockquote>"};
    case 3:
        return {"<blockquote> <blockquote> <blockquote>", "</blockquote> </blockquote> </blockquote>"};
    default:
        return {};
    }
}

QByteArray replaceIgnoringCase(const QByteArray &text, const QByteArray &from, const QByteArray &to) {
    if (from.isEmpty() || text.size() < from.size())
        return text;
    QByteArray out;
    out.reserve(text.size());
    const char *p = text.constData();
    const qsizetype n = text.size(), m = from.size();
    qsizetype i = 0, copied = 0;
    while (i + m <= n) {
        if (sameIgnoringCase(p + i, from.constData(), m)) {
            out.append(p + copied, i - copied);
            out.append(to);
            i += m;
            copied = i;
        } else {
            ++i;
        }
    }
    out.append(p + copied, n - copied);
    return out;
}

QByteArray applyReadingSettings(const QByteArray &content, const PageSettings &settings) {
    // The literals stand in attributes, style attributes and style sheets alike: the values go in escaped.
    const QByteArray colour = cssColor(settings.backgroundHtml).toUtf8();
    QByteArray page = replaceIgnoringCase(content, "#FFFFF0", colour);
    page = replaceIgnoringCase(page, "#FFFFFF", colour);
    page = replaceIgnoringCase(page, "Segoe UI", cssFontFamily(settings.fontName).toUtf8());
    return replaceIgnoringCase(page, "150%", "200%");
}

QByteArray placeholderPage(const QString &heading, const QList<PageLink> &links) {
    QByteArray page;
    page += "<HTML>";
    page += kCR;
    page += "<head>";
    page += kCR;
    page += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />";
    page += kCR;
    page += "<font face = \"Segoe UI\">";
    page += kCR;
    page += "<h3> <p ALIGN=\"CENTER\"> <br> <font face=\"Times New Roman\" color=\"#800000\">";
    page += heading.toHtmlEscaped().toUtf8(); // names come from the database: shown as text, never as markup
    page += "</font> </p> </h3>";
    if (!links.isEmpty()) {
        page += "<p ALIGN=\"CENTER\"> <font face=\"Times New Roman\">";
        for (qsizetype i = 0; i < links.size(); ++i) {
            if (i)
                page += " &nbsp;&middot;&nbsp; ";
            page += "<a href=\"" + links[i].href.toHtmlEscaped().toUtf8() + "\">";
            page += links[i].label.toHtmlEscaped().toUtf8() + "</a>";
        }
        page += "</font> </p>";
    }
    page += "</font>";
    page += kCR;
    page += "</head>";
    page += kCR;
    page += "</HTML>";
    return page;
}

QString placeholderHeading(bool isNode, int interfaceLang, const QString &nodeNameVie, const QString &nodeNameEng) {
    if (isNode)
        return interfaceLang >= 1 ? nodeNameEng : nodeNameVie;
    return interfaceLang >= 1 ? QStringLiteral("No data to display...") : QStringLiteral("Chưa có dữ liệu...");
}

QByteArray buildPage(const QByteArray &content, const PageSettings &settings, const QString &heading,
                     const QList<PageLink> &links) {
    const MarginWrapper wrapper = marginWrapper(settings.marginWidth);
    const QByteArray page = applyReadingSettings(content, settings);
    if (page.isEmpty())
        return placeholderPage(heading, links);
    if (wrapper.opening.isEmpty())
        return page;
    return wrapper.opening + kCR + page + kCR + wrapper.closing;
}

} // namespace Scripture
