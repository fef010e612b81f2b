#pragma once
// How the sutta search compares letters. The ordinary search folds the letters A-Z to lower case and nothing
// else; the search without diacritics also drops the marks of Pali and Vietnamese letters and their case, so
// "duc the ton" finds "Đức Thế Tôn". Window-free.
#include <QString>
#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Scripture {

// A-Z become a-z; every other character, capitals with marks included, stays as it is.
QString foldAsciiCase(QString text);
// The same on UTF-8 bytes in place: no byte of a multi-byte sequence is an ASCII letter.
void foldAsciiCase(char *utf8, std::size_t size);

// The letter a character compares as without diacritics: its base letter in lower case, with "đ", "Đ" and
// "Ð" (written for "Đ" in some texts) as "d". Combining marks give 0 (dropped); characters without a base
// letter of their own (surrogates, CJK, digits, punctuation) only lose their case.
char16_t foldDiacriticChar(char16_t c);
// A text with every character folded that way; the result is never longer than the input.
QString foldDiacritics(QStringView text);

// Where a match found in the diacritic-folded UTF-8 of plain lies in plain itself: the match starts at byte
// foldedStart of the folded text and is foldedLength bytes long. The span includes the marks that follow its
// last letter. {-1, 0} when the offsets do not fall inside the text.
struct TextSpan {
    qsizetype start = -1;
    qsizetype length = 0;
};
TextSpan spanOfDiacriticMatch(QStringView plain, qsizetype foldedStart, qsizetype foldedLength);

// The same two on valid UTF-8 (as QString::toUtf8 makes it), without going through UTF-16: the folded text is
// appended to out, and the span is in bytes of plainUtf8.
void foldDiacriticsUtf8(std::string_view plainUtf8, std::string &out);
TextSpan spanOfDiacriticMatchUtf8(std::string_view plainUtf8, qsizetype foldedStart, qsizetype foldedLength);
// The same for many matches at once, in one walk over the text: foldedStarts must be in ascending order and the
// matches must not overlap. A span that does not fall inside the text is {-1, 0}.
std::vector<TextSpan> spansOfDiacriticMatchesUtf8(std::string_view plainUtf8,
                                                  const std::vector<qsizetype> &foldedStarts, qsizetype foldedLength);

} // namespace Scripture
