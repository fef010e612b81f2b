#include "PrintDecorator.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPageRanges>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

namespace PrintDecorator {

namespace {

// Room above and below the content for the header and the footer, and the least margin at the sides.
constexpr qreal kBandMm = 16.0;
constexpr qreal kSideMm = 12.0;
// Pages are drawn as pictures at no more than this resolution: sharp on paper, and a page of A4 stays near 35 MB.
constexpr int kMaxRenderDpi = 300;
constexpr qreal kLinePointSize = 8.0;

QString expandOne(const QString &code, const Fields &fields, int page, int pages) {
    const QLocale locale;
    QString out;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c != QLatin1Char('&') || i + 1 == code.size()) {
            out += c;
            continue;
        }
        switch (code.at(i + 1).unicode()) {
        case 'w':
            out += fields.title;
            break;
        case 'u':
            out += fields.address;
            break;
        case 'd':
            out += locale.toString(fields.when.date(), QLocale::ShortFormat);
            break;
        case 'D':
            out += locale.toString(fields.when.date(), QLocale::LongFormat);
            break;
        case 't':
            out += locale.toString(fields.when.time(), QLocale::ShortFormat);
            break;
        case 'T':
            out += fields.when.time().toString(QStringLiteral("HH:mm"));
            break;
        case 'p':
            out += QString::number(page);
            break;
        case 'P':
            out += QString::number(pages);
            break;
        case '&':
            out += QLatin1Char('&');
            break;
        default:
            out += c; // not a code: the '&' stays, the next character follows as text
            continue;
        }
        ++i;
    }
    return out;
}

// Splits at "&b", leaving "&&b" (an ampersand, then b) alone.
QStringList splitParts(const QString &code) {
    QStringList parts;
    QString current;
    for (int i = 0; i < code.size(); ++i) {
        if (code.at(i) == QLatin1Char('&') && i + 1 < code.size()) {
            const QChar next = code.at(i + 1);
            if (next == QLatin1Char('b')) {
                parts << current;
                current.clear();
                ++i;
                continue;
            }
            current += code.at(i);
            current += next;
            ++i;
            continue;
        }
        current += code.at(i);
    }
    parts << current;
    return parts;
}

bool loadPdf(QPdfDocument &document, QBuffer &buffer) {
    document.load(&buffer);
    // An in-memory document is read at once; a few turns of the event loop cover an engine that reports later.
    QElapsedTimer waited;
    waited.start();
    while (document.status() == QPdfDocument::Status::Loading && waited.elapsed() < 10000)
        QEventLoop().processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    return document.status() == QPdfDocument::Status::Ready && document.pageCount() > 0;
}

void drawLine(QPainter &painter, const QRectF &band, const Parts &parts) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal gap = metrics.height();
    // The centre part keeps its place and the right part its length (up to half the line); the left part takes
    // what is left, and any part cut short ends in an ellipsis.
    qreal leftRoom = band.width();
    qreal rightRoom = band.width();
    if (!parts.centre.isEmpty()) {
        leftRoom = rightRoom = qMax<qreal>(0, (band.width() - metrics.horizontalAdvance(parts.centre)) / 2 - gap);
    } else if (!parts.right.isEmpty()) {
        rightRoom = qMin(metrics.horizontalAdvance(parts.right) + 1, band.width() / 2);
        leftRoom = qMax<qreal>(0, band.width() - rightRoom - gap);
    }
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    painter.drawText(band, flags | Qt::AlignLeft, metrics.elidedText(parts.left, Qt::ElideRight, leftRoom));
    painter.drawText(band, flags | Qt::AlignHCenter, metrics.elidedText(parts.centre, Qt::ElideRight, band.width()));
    painter.drawText(band, flags | Qt::AlignRight, metrics.elidedText(parts.right, Qt::ElideLeft, rightRoom));
}

} // namespace

Parts expand(const QString &code, const Fields &fields, int page, int pages) {
    const QStringList parts = splitParts(code);
    Parts out;
    out.left = expandOne(parts.value(0), fields, page, pages);
    if (parts.size() == 2) {
        out.right = expandOne(parts.value(1), fields, page, pages);
    } else if (parts.size() > 2) {
        out.centre = expandOne(parts.value(1), fields, page, pages);
        // Further parts join the right-hand one.
        out.right = expandOne(parts.mid(2).join(QString()), fields, page, pages);
    }
    return out;
}

QPageLayout contentLayout(const QPrinter &printer) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF own = layout.margins();
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF(qMax(own.left(), kSideMm), qMax(own.top(), kBandMm), qMax(own.right(), kSideMm),
                                qMax(own.bottom(), kBandMm)));
    return layout;
}

bool print(const QByteArray &pdf, QPrinter *printer, const QString &headerCode, const QString &footerCode,
           const Fields &fields) {
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    if (!loadPdf(document, buffer))
        return false;
    const int pages = document.pageCount();
    const QPageRanges ranges = printer->printRange() == QPrinter::PageRange ? printer->pageRanges() : QPageRanges();
    QList<int> chosen;
    for (int p = 1; p <= pages; ++p)
        if (ranges.isEmpty() || ranges.contains(p))
            chosen << p;
    if (chosen.isEmpty())
        return false;

    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // The painter starts at the printable area's corner; the PDF pages and the bands are measured on the paper.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer->pageRect(QPrinter::DevicePixel);
    const QRectF sheet = paper.translated(-printable.topLeft());
    const QPageLayout layout = contentLayout(*printer);
    const QMarginsF margins = layout.marginsPixels(printer->resolution());
    const QRectF header(sheet.left() + margins.left(), sheet.top(), sheet.width() - margins.left() - margins.right(),
                        margins.top() * 0.75);
    const QRectF footer(header.left(), sheet.bottom() - margins.bottom() * 0.75, header.width(),
                        margins.bottom() * 0.75);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(kLinePointSize);
    const int dpi = qMin(printer->resolution(), kMaxRenderDpi);

    bool first = true;
    for (int p : chosen) {
        if (!first && !printer->newPage())
            return false;
        first = false;
        const QSizeF points = document.pagePointSize(p - 1);
        const QImage image = document.render(p - 1, (points * dpi / 72.0).toSize());
        painter.drawImage(sheet, image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        drawLine(painter, header, expand(headerCode, fields, p, pages));
        drawLine(painter, footer, expand(footerCode, fields, p, pages));
    }
    return painter.end();
}

} // namespace PrintDecorator
