#pragma once
// Behind Registry.h: what the registry store's source files share. Registry type numbers and the conversions of
// the registry's own data (UTF-16 strings, raw typed bytes), and where the user's configuration lives.
#include "Registry.h"

namespace Reg::Internal {

// Registry type numbers as Windows defines them.
constexpr quint32 kRegSz = 1;
constexpr quint32 kRegExpandSz = 2;
constexpr quint32 kRegBinary = 3;
constexpr quint32 kRegDword = 4;

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not an absolute path.
QString configHome();

// A string as the registry stores it: UTF-16, little-endian, with a terminating zero when asked.
QByteArray toUtf16Le(const QString &text, bool terminate);

// A value of one of the registry's type numbers from its stored bytes: a type this store does not model, or data
// that does not fit its type (a DWORD of other than 4 bytes), is kept raw.
Value valueFromRaw(quint32 rawType, const QByteArray &bytes);

// Whether text holds a control character, which neither a key path nor a value name may hold.
bool hasControlChars(const QString &text);

} // namespace Reg::Internal
