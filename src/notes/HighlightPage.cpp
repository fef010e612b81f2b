/*
 * Wraps a selection's HTML in a fixed head and tail, rewrites the result as CR LF lines, and
 * converts between that page text and stored bytes, which are UTF-8 after a byte-order mark. The
 * title and plain-text helpers both go through highlightPageText, so stored bytes decode the same
 * whether or not they start with the mark.
 */
#include "HighlightPage.h"

#include "scripture/Functions.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>

namespace Notes {

namespace {

const char *const kHead[] = {
    "<HTML>", "<head>",       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
    "<body>", "<blockquote>", "<font face = \"Segoe UI\">",
};
const char *const kTail[] = {"</font>", "</blockquote>", "</body>", "</head>", "</HTML>"};

const QByteArray kBom("\xEF\xBB\xBF");

} // namespace

// Head pieces are joined by CR, the selection follows the last head piece with no break, and each
// tail piece is preceded by CR. The split then turns every break into CR LF; for example, the
// selection "a\nb" gives the lines "...>a", "b" and "</font>".
QString buildHighlightPage(const QString &selectionHtml) {
    QString page;
    for (const char *piece : kHead) {
        if (!page.isEmpty())
            page += QLatin1Char('\r');
        page += QLatin1String(piece);
    }
    page += selectionHtml;
    for (const char *piece : kTail)
        page += QLatin1Char('\r') + QLatin1String(piece);

    // One line per CR, LF or CR LF; a break at the very end ends the last line rather than opening another.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = page.split(breaks);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}

QByteArray highlightPageBytes(const QString &pageText) {
    return kBom + pageText.toUtf8();
}

QString highlightPageText(const QByteArray &bytes) {
    return QString::fromUtf8(bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes);
}

QString defaultHighlightTitle(const QByteArray &pageBytes) {
    const QString text = Scripture::StripTags(highlightPageText(pageBytes));
    // Example: with a 100-unit text, n is 63; if unit 63 is the first half of a surrogate pair, n
    // drops to 62 so the pair is not split. When n equals the text length, the whole text is kept.
    qsizetype n = qMin<qsizetype>(kDefaultTitleLength, text.size());
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        --n; // never half of a letter outside the basic plane
    return text.left(n);
}

QString highlightPlainText(const QByteArray &pageBytes) {
    // Each line of the converted text is trimmed; the final trim drops blank lines at the start
    // and end, while blank lines inside the passage are kept.
    QStringList lines =
        QTextDocumentFragment::fromHtml(highlightPageText(pageBytes)).toPlainText().split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char('\n')).trimmed();
}

} // namespace Notes
