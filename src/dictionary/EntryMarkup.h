#pragma once
// Dictionary entries are stored as lines whose first character gives the line its role (note, sense heading,
// headword with explanation, example, sub-list heading, caption). This turns an entry into the page the entry
// view shows. Pure: no state survives a call.
#include <QString>
#include <QStringList>

namespace Dictionary {

// The page for an entry, each emitted string followed by CR LF. Entry text and raw HTML lines pass through as
// they stand (an entry may carry its own markup; the view never runs script); the font name is escaped.
QString SaveHTMLFormatted(const QString &entry, const QString &fontName);

// The emitted strings alone, in order (the page is these joined, each followed by CR LF).
QStringList entryPageStrings(const QString &entry, const QString &fontName);

// The entry view's host style sheet: 21 lines joined by CR LF, with the placeholders %0:s background, %1:s text
// colour, %2:s font family, %3:d size in points and %4:s rule colour.
QString entryStyleSheetTemplate();

struct EntryStyle {
    QString background; // "#rrggbb"
    QString text;
    QString fontFamily;
    int pointSize = 12;
    QString rule;
};

// The template with its placeholders filled in.
QString entryStyleSheet(const EntryStyle &style);

} // namespace Dictionary
