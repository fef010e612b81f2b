#pragma once
// The long-lived modules, created once in a fixed order by the entry point and reachable from every
// window for the life of the program.

class Appearance;
class ScriptureDatabase;
class NotesDatabase;
class DictionaryDatabase;

namespace Modules {

Appearance *appearance();
ScriptureDatabase *scriptureDatabase();
NotesDatabase *notesDatabase();
DictionaryDatabase *dictionaryDatabase();

void setAppearance(Appearance *m);
void setScriptureDatabase(ScriptureDatabase *m);
void setNotesDatabase(NotesDatabase *m);
void setDictionaryDatabase(DictionaryDatabase *m);

} // namespace Modules
