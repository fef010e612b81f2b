#pragma once
// The interface language without a window: the language list at start-up, the entry to select
// for the stored language, and the switch command's steps.
#include <QString>
#include <QStringList>

#include <functional>

class LanguageManager;

namespace InterfaceLanguage {

// Identifier of the language the windows are designed in (Vietnamese).
inline constexpr quint32 kDesignedLanguageId = 1066;

// Sets the designed language, scans `folder` for "*.lng" files (no sub-folders) and returns the
// names of the list, entry 0 ("Vietnamese") first.
QStringList setUp(LanguageManager &manager, const QString &folder);

// The chooser entry for a stored language: the stored number when the list has that entry,
// otherwise -1 (nothing selected; the switch then falls back to entry 0).
int initialSelection(int storedLang, int count);

// The switch (acChangeLang): entry i = `selected`, or 0 when nothing is selected or the entry is not
// in the list, becomes the current language (retranslating every live window); GlobalInterfaceLang
// = i; `showNameColumns(i)` lets the tree show its Vietnamese names for 0 and English ones otherwise;
// "InterfaceLang" = i is stored (0 when that write fails). Returns i.
int acChangeLang(LanguageManager &manager, int selected, const std::function<void(int)> &showNameColumns = {});

} // namespace InterfaceLanguage
