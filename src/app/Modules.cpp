#include "Modules.h"

namespace {
Appearance *g_interface = nullptr;
ScriptureDatabase *g_nikaya = nullptr;
NotesDatabase *g_clients = nullptr;
DictionaryDatabase *g_dictionary = nullptr;
} // namespace

namespace Modules {

Appearance *appearance() {
    return g_interface;
}
ScriptureDatabase *scriptureDatabase() {
    return g_nikaya;
}
NotesDatabase *notesDatabase() {
    return g_clients;
}
DictionaryDatabase *dictionaryDatabase() {
    return g_dictionary;
}

void setAppearance(Appearance *m) {
    g_interface = m;
}
void setScriptureDatabase(ScriptureDatabase *m) {
    g_nikaya = m;
}
void setNotesDatabase(NotesDatabase *m) {
    g_clients = m;
}
void setDictionaryDatabase(DictionaryDatabase *m) {
    g_dictionary = m;
}

} // namespace Modules
