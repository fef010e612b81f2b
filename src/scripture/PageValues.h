#pragma once
// Settings values on their way into a page. A page names its font in a CSS string ('Segoe UI'), as a bare
// family name in an HTML attribute (face="Segoe UI") or in a style sheet; whatever the user's settings hold,
// the value stays that one value in every such place. Window-free.
#include <QString>

namespace Scripture {

// A font family name that can stand inside a CSS string, as a bare family name and inside an HTML attribute:
// outer quotes around the whole name (a CSS habit: "DejaVu Serif") are taken off, and every character that
// could end the name, the string, the declaration or the attribute is written as a CSS escape ("\22 "). Letters
// of any script, digits, blanks, "-" and "_" stay as they are. An empty or blank name gives an empty text.
QString cssFontFamily(const QString &name);

// A colour for a page: "#" with 3, 4, 6 or 8 hex digits, or a colour keyword (letters only), as given; anything
// else gives an empty text, so no other text can reach a page in a colour's place.
QString cssColor(const QString &colour);

} // namespace Scripture
