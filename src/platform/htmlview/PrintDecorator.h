#pragma once
// Printing a page with a header and a footer. The browser engine lays the page out as PDF and prints no header
// or footer of its own; each PDF page is drawn onto the printer here, under a header and over a footer made from
// codes:
//
//   &w  the document's title      &u  its address          &p  the page number      &P  the number of pages
//   &d  the date, short form      &D  the date, long form  &t  the time             &T  the time, 24 hours
//   &b  starts the next part: the first part stands at the left; with one &b the second stands at the right;
//       with two, the second is centred and the third stands at the right
//   &&  an ampersand
//
// Any other '&' is kept as it is.
#include <QByteArray>
#include <QDateTime>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>

class QPrinter;

namespace PrintDecorator {

// What the codes name, for one print job.
struct Fields {
    QString title;
    QString address;
    QDateTime when;
};

// A header or footer line in its three places.
struct Parts {
    QString left;
    QString centre;
    QString right;
    bool operator==(const Parts &o) const { return left == o.left && centre == o.centre && right == o.right; }
};

// The line a code makes for page `page` (counted from 1) of `pages`.
Parts expand(const QString &code, const Fields &fields, int page, int pages);

// The layout the engine is to give the content: the printer's paper and orientation, with margins that leave room
// above for the header and below for the footer (never less than the printer's own margins).
QPageLayout contentLayout(const QPrinter &printer);

// Draws each page of `pdf` that the printer's page range asks for (all when it names none), with the header and
// footer made from the codes. False when the PDF cannot be read, no page is in the range, or the printer cannot
// be painted on.
bool print(const QByteArray &pdf, QPrinter *printer, const QString &headerCode, const QString &footerCode,
           const Fields &fields);

} // namespace PrintDecorator
