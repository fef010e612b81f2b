#pragma once
// Statement texts of the reader and the rules that pick what the tree opens on. Window-free.
#include "app/RandomSource.h"

#include <QString>

namespace Reader {

// Which name column the tree shows; also the code ViewSuttaName takes.
enum NameLang { NamePali = 0, NameVie = 1, NameEng = 2 };

// The tree query as designed: nodes and suttas of one collection (:ID_NIK), one line per element.
QString designedTreeSql();

// The condition that narrows the sutta half of the union by the name column shown; empty when
// no name column is shown. The shown columns are checked Pali, then Vietnamese, then English.
QString treeFilterCondition(bool paliShown, bool vieShown, bool engShown);

// The tree query text for a filter: the designed text, plus the condition as a further line when
// the trimmed filter is not empty (and a name column is shown).
QString treeSql(const QString &defSql, const QString &filter, bool paliShown, bool vieShown, bool engShown);

// The value of :SEARCH_TEXT for a filter: "%" + trimmed, lower-cased filter + "%".
QString searchTextParam(const QString &filter);

int randomCollection(const RandomSource &rnd);        // 1..5
int randomSutta(int nikaya, const RandomSource &rnd); // within the range; 0 outside 1..5

// The collection InitReader opens: 1 the last one read, 2 a random one, 3 the first; any other
// choice keeps `current`.
int startCollection(int openSutta, int lastNikaya, int current, const RandomSource &rnd);
// The ID_NIC the first load locates: the last sutta for choice 1, a random one of the collection
// for choice 2, none (0) otherwise.
int startSutta(int openSutta, int lastSutta, int nikaya, const RandomSource &rnd);

} // namespace Reader
