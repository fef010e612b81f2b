#pragma once
// Sort keys that order headwords the way a reader of the headword's language expects.
#include <QByteArray>
#include <QString>

namespace Data {

enum class SortLanguage { Pali, Vietnamese, Latin };

// The language of the headwords of a dictionary pair (1..8).
SortLanguage headwordLanguage(int dictType);

// Bytes whose plain byte order is the dictionary order of the word (at most 250 bytes).
QByteArray sortKey(SortLanguage language, const QString &word);

} // namespace Data
