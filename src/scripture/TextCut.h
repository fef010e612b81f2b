#pragma once
// Cutting a name to the length of the column that stores it without breaking a character: a cut
// between the halves of a surrogate pair stores a "?", one before a combining mark drops the mark
// from its letter. Qt Core only.
#include <QString>

namespace Scripture {

// The sutta and chapter name columns hold this many UTF-16 units (NAME_NIC_*, NAME_SUT_*, NAME_NIT_*).
constexpr qsizetype kNameLength = 127;

// The longest start of text, at most maxLength UTF-16 units long, that ends between two user-perceived
// characters (a letter with its marks, an emoji sequence). text itself when it fits. A single character
// longer than maxLength is cut between its code points rather than leaving nothing.
QString cutAtCharacter(const QString &text, qsizetype maxLength);

} // namespace Scripture
