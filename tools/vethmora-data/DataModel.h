#pragma once
// Rows of the three databases as the data tool builds them, before they are checked and written.

#include "scripture/DictionaryPairs.h"
#include "scripture/Scripture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Data {

// A chapter or section node of a collection's tree. A top-level node has no parent.
struct TreeRow {
    int idNik = 0;
    int idNit = 0;
    std::optional<int> parentNik; // both set, or both empty for a top-level node
    std::optional<int> parentNit;
    QString nameVie;
    QString namePal;
    QString nameEng;
};

// One sutta. A null QByteArray (isNull()) is stored as SQL null; so is a null nameEng.
struct SuttaRow {
    int idNic = 0;
    int idNik = 0;
    int idNit = 0;
    int numberNic = 0;
    QString nameVie;
    QString nameEng; // null QString -> SQL null
    QString namePal;
    QByteArray contentPal; // UTF-8 HTML
    QByteArray contentEng;
    QByteArray contentVie;
    QByteArray contentVieOther;
    // The source's ids of the texts the row holds ("sn56.11"; several where small texts share a row), kept
    // in NIKAYA_TEXT_UID so that a later import gives each text the number it had. Empty for older files.
    QStringList uids;
    // The citations that lead to the row, kept in NIKAYA_REFERENCE ("mn10", "an1.1-10"; see
    // Scripture::parseTextReference): an imported row's text ids, a few of the sample's rows.
    QStringList references;
};

// One Dhammapada verse.
struct VerseRow {
    int noPhc = 0;
    int noChapter = 0;
    QString contentVie;
    QString contentPali;
    QString contentEng;
    QString chapterVie;
    QString chapterPali;
    QString chapterEng;
};

struct ScriptureRows {
    QList<TreeRow> tree;
    QList<SuttaRow> suttas;
    QList<VerseRow> verses;
};

// One dictionary entry in the line markup the dictionary window renders.
struct DictEntry {
    int dictType = 0; // pair code 1..8
    QString wordName; // headword, at most kMaxHeadwordLength characters
    QString content;  // WORD_CONTENT
    QString content2; // WORD_CONTENT_2, may be empty
};

// An inflected Pali form and one headword it comes from; rank orders the headwords of one form.
struct InflectionRow {
    QString form;
    QString wordName;
    int rank = 0;
};

// Dictionary pair codes and the longest headword, as the program reads them.
using enum ::Scripture::DictionaryPair;
using ::Scripture::isDictionaryPair;
using ::Scripture::kMaxHeadwordLength;

// Numbering facts the reader relies on, shared with it.
using ::Scripture::IdRange;
using ::Scripture::kFirstFreeIdNic;
using ::Scripture::kMaxIdNic;
using ::Scripture::kVerseCount;
using ::Scripture::randomStartRange;
constexpr int kMaxUidLength = 64;

// Whether id may be a sutta number of collection idNik: its own random-start range, or the shared numbers
// past the five ranges.
inline bool numberFitsCollection(int idNic, int idNik, int maxIdNic = kMaxIdNic) {
    return randomStartRange(idNik).contains(idNic) || (idNic >= kFirstFreeIdNic && idNic <= maxIdNic);
}

} // namespace Data
