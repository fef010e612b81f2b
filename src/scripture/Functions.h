#pragma once
// Text helpers several windows share. Window-free.
#include <QString>

namespace Scripture {

// The text of an HTML string without its markup, in one linear pass over the characters: line breaks are
// dropped (not replaced), everything from "<" to ">" is dropped, a tab or blank is dropped when a tab, line
// break, blank or "<" follows it, and then "&quot;", "&apos;", "&gt;", "&lt;" and "&amp;" are decoded, in
// that order and each once (so "&amp;lt;" becomes "&lt;"). No other entity is decoded.
QString StripTags(const QString &html);

} // namespace Scripture
