#pragma once
// What the dictionary window asks of PALIDICT.FDB: the three statements of the dictionary database (word list of
// a pair, entry of a headword, headword check), the list of headwords an inflected Pali form comes from, and the
// rules that turn the search box's text into their parameters.
#include "firebird/Firebird.h"
#include "scripture/DictionaryPairs.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Dictionary {

// The pair codes (EnglishVietnamese, ...) as the data tool writes them.
using enum Scripture::DictionaryPair;

// A word longer than the longest headword is no headword of any pair.
using Scripture::kMaxHeadwordLength;

bool isPairCode(int code);

// Statement texts, as the database contract fixes them.
QString wordListSql();                // the whole list of :A_DICT
QString wordListWhereClause();        // the two "starting with" conditions
QString wordListSql(bool searchText); // with the where clause when searchText
QString wordContentSql();             // :DICT_TYPE, :WORD_NAME, :MULTI_DICT
QString checkWordSql();               // :TYPE_DICT, :A_WORD
QString inflectedWordsSql();          // :A_DICT, :A_FORM
QString listSearchSql();              // :SEARCHTEXT, :SEARCHTEXT_MIXER for the next word list

// Blanks and control characters removed at both ends (other white space stays).
QString trimControls(const QString &text);
// Letters A-Z lowered; every other character, accented capitals included, unchanged.
QString lowerAsciiLetters(const QString &text);

// The word list's search parameters made from the search box text as it stands.
struct SearchParams {
    QString trimmed;    // the box text trimmed; empty: no where clause, the whole pair is listed
    QString searchText; // the trimmed text with A-Z lowered
    QString mixer;      // the untrimmed text with its first character upper-cased (full Unicode rules)
};
SearchParams searchParams(const QString &boxText);

// The spelling a headword check sends for a pair: A-Z lowered for pair 1, upper case for the others.
QString checkSpelling(int pair, const QString &word);

// The key an inflected form is looked up under: NFC, lower case, niggahita "ṁ" for either spelling.
QString inflectionKey(const QString &form);

// The look-up's choice of pair within the group of the current pair, and, when the group has no headword for
// the text, the inflected-form fallback among the Pali pairs.
struct LookupChoice {
    int pair = 0;      // the pair to switch to; 0 keeps the current one
    QString text;      // the search box text afterwards (the look-up may drop a final "s")
    QStringList stems; // set when the text is an inflected form: the headwords to list instead of a prefix search
};
using CheckWord = std::function<bool(int pair, const QString &spelledWord)>;
using InflectedWords = std::function<QStringList(int pair, const QString &form)>;
// text is the box text, already trimmed. check gets the spelling of checkSpelling(); inflected may be empty.
LookupChoice chooseLookup(int currentPair, const QString &text, const CheckWord &check,
                          const InflectedWords &inflected = {});

// --- Database ---------------------------------------------------------------------------------------------------

// Tells the database the search texts of the word list about to be opened, so that it hands over only the rows
// that can match instead of the whole pair; empty texts (an empty box) clear them. The list statement still
// filters, so the rows listed are the same either way.
void setListSearch(Fb::Database &db, Fb::Transaction &tr, const SearchParams &params);

// Statement 3: true when the procedure answers RESULT = 1. A word longer than a headword can be is not looked up.
bool checkWord(Fb::Database &db, Fb::Transaction &tr, int pair, const QString &spelledWord);
// Statement 2: WORD_CONTENT of the first row; empty when there is none.
QString wordContent(Fb::Database &db, Fb::Transaction &tr, int pair, const QString &wordName, bool multiDict);
// The headwords of pair that form comes from, most likely first.
QStringList inflectedWords(Fb::Database &db, Fb::Transaction &tr, int pair, const QString &form);

} // namespace Dictionary
