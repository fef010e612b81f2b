#pragma once
// The project's own sample texts: every collection with nested chapters, a sutta for every number
// of the random-start ranges, the shapes the reader must handle, 423 verses, a small dictionary.

#include "DataModel.h"

namespace Data {

ScriptureRows sampleScripture();
QList<DictEntry> sampleDictionary();
// Inflected forms of the sample's Pali headwords, in both spellings of the niggahita.
QList<InflectionRow> sampleInflections();

} // namespace Data
