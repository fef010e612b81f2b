#pragma once
// Facts about the scripture and the program's data files that the program and the data tool share:
// collection codes and their number ranges, the limits of sutta and node numbers, the file names and
// the database password's default. Qt Core only.
#include <QString>

namespace Scripture {

// Collections 1 Digha, 2 Majjhima, 3 Anguttara, 4 Samyutta, 5 Khuddaka.
constexpr int kFirstCollection = 1;
constexpr int kLastCollection = 5;
constexpr bool isCollection(int idNik) {
    return idNik >= kFirstCollection && idNik <= kLastCollection;
}

// The short caption of a collection ("DN" .. "KN"), as its button shows it; empty for any other code.
constexpr const char *collectionCaption(int idNik) {
    constexpr const char *captions[] = {"DN", "MN", "AN", "SN", "KN"};
    return isCollection(idNik) ? captions[idNik - kFirstCollection] : "";
}

// A run of sutta numbers, both ends included; empty when last < first.
struct IdRange {
    int first = 0;
    int last = -1;
    constexpr bool isEmpty() const { return last < first; }
    constexpr bool contains(int id) const { return id >= first && id <= last; }
};

// The numbers a random start draws from, per collection; empty for any other code.
constexpr IdRange randomStartRange(int idNik) {
    switch (idNik) {
    case 1:
        return {1, 34};
    case 2:
        return {35, 186};
    case 3:
        return {187, 221};
    case 4:
        return {222, 297};
    case 5:
        return {298, 416};
    default:
        return {};
    }
}

constexpr int kFirstFreeIdNic = 417; // the first number past the five ranges
constexpr int kMaxIdNic = 2999;      // sutta numbers stay below the first node row
constexpr int kFirstNodeRow = 3000;  // the tree numbers its chapter and section rows from here up
constexpr int kVerseCount = 423;     // Dhammapada verses 1..423

// The database files beside the executable.
inline const QString kScriptureFile = QStringLiteral("NIKAYA.FDB");
inline const QString kUserFile = QStringLiteral("NIKAYACLIENT.FDB");
inline const QString kDictionaryFile = QStringLiteral("PALIDICT.FDB");

// The password of the three databases unless the setting "DbPassword" names another. The embedded engine
// does not check it; it is a setting so that a server-held copy can be given its own.
inline const QString kDefaultDbPassword = QStringLiteral("wendoclip");

} // namespace Scripture
