#pragma once
// The Dhammapada verses of the scripture database: the chapter list, one chapter's verses, one verse, and the
// reference line shown under a verse. Window-free.
#include "scripture/Scripture.h"

#include <QList>
#include <QString>

namespace Fb {
class Database;
class Transaction;
} // namespace Fb

namespace Dhammapada {

constexpr int kFirstVerse = 1;
constexpr int kLastVerse = Scripture::kVerseCount;

struct Chapter {
    int noChapter = 0;
    QString nameVie;  // CHAPTER_PHC
    QString namePali; // CHAPTER_PHC_PALI
    QString nameEng;  // CHAPTER_PHC_ENG
};

// One row of PHAP_CU. A verse number without a row reads as this empty verse, number 0.
struct Verse {
    int noPhc = 0;
    int noChapter = 0;
    QString contentVie;  // CONTENT_PHC
    QString contentPali; // CONTENT_PHC_PALI
    QString contentEng;  // CONTENT_PHC_ENG
    QString chapterVie;
    QString chapterPali;
    QString chapterEng;
};

// The statement texts as designed, one line per element: the chapters, the verses of :NO_CHAPTER, and the one
// verse :NO_PHC. None orders its rows: they come as the engine returns them.
QString chaptersSql();
QString chapterVersesSql();
QString oneVerseSql();

// The statements run on the scripture connection. Throw Fb::Error.
QList<Chapter> fetchChapters(Fb::Database &db, Fb::Transaction &tr);
QList<Verse> fetchChapterVerses(Fb::Database &db, Fb::Transaction &tr, int noChapter);
Verse fetchVerse(Fb::Database &db, Fb::Transaction &tr, int noPhc);

// "(Pháp cú N, chapter)" with the Vietnamese chapter name for interface language 0, "(Dhammapada N, chapter)"
// with the English one otherwise.
QString referenceText(const Verse &verse, int interfaceLang);

} // namespace Dhammapada
