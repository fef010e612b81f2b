#pragma once
// The main window's ways into the dictionary: the dictionary command, and the look-up of a word of the sutta
// view in the pair of the language the sutta is shown in.
#include <QString>

class QWidget;
class DictionaryWindow;

namespace DictionaryLookup {

// Whether the dictionary database opened at start-up: the dictionary commands need it.
bool dictionaryReady();

// The pair a word of a sutta shown in this content language is looked up in: Pali 5, Vietnamese 6, English 1.
int pairForContentLanguage(int contentLanguage);

// The open dictionary window, found by its name among the application's windows; null when none is open.
DictionaryWindow *findDictionaryWindow();

// The dictionary command: restores an open window when it is minimised, otherwise opens one owned by owner on
// the pair and word last used. A failure to create or show it is swallowed.
void acDictionaryExecute(QWidget *owner);

// The look-up: the pair of the content language becomes GlobalDictType, and the window (found, or created and
// shown) looks the word up. Errors of an existing window's look-up are reported; those of a new one swallowed.
void lookUpWord(QWidget *owner, int contentLanguage, const QString &word);

// A word taken from under the mouse: blanks trimmed, its letters A-Z lowered.
QString wordFromView(const QString &word);

} // namespace DictionaryLookup
