#pragma once
// One sutta's row of the scripture database: its identity, its names and its stored pages, and the content
// modes a page can be read in. Window-free; what the reading session holds and the notes keep.
#include <QByteArray>
#include <QList>
#include <QString>

namespace Fb {
class Database;
class Transaction;
} // namespace Fb

namespace Reader {

struct ContentRow {
    bool valid = false; // false: no row (a node, or nothing selected)
    int idNik = 0;
    int idNit = 0;
    int idNic = 0;
    int numberNic = 0;
    QString namePal;
    QString nameEng;
    QString nameVie;
    QByteArray contentPal;
    QByteArray contentEng;
    QByteArray contentVie;
    QByteArray contentVieOther;
    bool contentVieOtherNull = true;

    // The page of a content mode: the stored page of a language (0 Pali, 1 Vietnamese, 2 English), or for
    // kParallel the Pali beside its translation (parallelTranslation()); empty for other codes.
    QByteArray content(int lang) const;
    // Whether content(lang) is not empty, without building the parallel page.
    bool hasContent(int lang) const;
    // The language the parallel mode pairs with the Pali: Vietnamese where the row has it, else English.
    int parallelTranslation() const { return contentVie.isEmpty() ? 2 : 1; }
};

// The content modes: the three languages and, beyond them, the Pali beside its translation.
constexpr int kParallel = 3;
constexpr int kContentModes = 4;

// The modes other than `shown` whose page is not empty for this row: what the notice page offers. The
// parallel mode counts only where the row has the Pali and a translation.
QList<int> availableModes(const ContentRow &row, int shown);
// What a link to a mode reads, in the interface language (0 Vietnamese, 1 English).
QString modeLinkText(int mode, int interfaceLang);

// The content query: the one sutta row of a sutta number (:ID_NIC).
QString contentSql();
// Runs the content statement for one sutta number. Throws Fb::Error.
ContentRow fetchContentRow(Fb::Database &db, Fb::Transaction &tr, int idNic);

// A chapter or section of a collection's tree (a row of NIKAYA_TREE).
struct ChapterRow {
    bool valid = false;
    QString nameVie;
    QString namePal;
    QString nameEng;
};
// Reads the chapter idNit of collection idNik. Throws Fb::Error.
ChapterRow fetchChapterRow(Fb::Database &db, Fb::Transaction &tr, int idNik, int idNit);

} // namespace Reader
