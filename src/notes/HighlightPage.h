#pragma once
// The page a highlight keeps: the selected HTML between a fixed head and tail, and the texts made from it.
// Window-free.
#include <QByteArray>
#include <QString>

namespace Notes {

// Head + selection + tail, split into lines at every CR, LF or CR LF (the selection's own included) and every
// line ended by CR LF.
QString buildHighlightPage(const QString &selectionHtml);
// The stored bytes of a page text: UTF-8 after a byte-order mark.
QByteArray highlightPageBytes(const QString &pageText);
// The page text of stored bytes (UTF-8, byte-order mark dropped).
QString highlightPageText(const QByteArray &bytes);

// The default title: the start of the page's visible text (markup stripped), at most 63 characters, never
// ending in half a character.
QString defaultHighlightTitle(const QByteArray &pageBytes);
constexpr int kDefaultTitleLength = 63;

// The passage of a page as plain text: blocks on their own lines, entities decoded.
QString highlightPlainText(const QByteArray &pageBytes);

} // namespace Notes
