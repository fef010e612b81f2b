#pragma once
// ScriptureRows rows from a bilara-data checkout (segmented Pali root texts, English translation, HTML
// templates and name files): the five collections as trees of chapters, one row per text (the smallest
// texts of the largest collections grouped per chapter so the numbering fits), and the Dhammapada verses.

#include "DataModel.h"
#include "DataStore.h"

#include <QHash>
#include <QMap>
#include <QStringList>

namespace Data::Import {

struct BilaraOptions {
    int maxIdNic = kMaxIdNic;
    // Collections whose smallest texts may share a row when the texts outnumber the sutta numbers.
    QList<int> groupable = {3, 4};
    // Text id -> sutta number in the NIKAYA.FDB being replaced: texts keep their numbers (see readBilara).
    QHash<QString, int> previousNumbers;
};

struct BilaraReport {
    int texts = 0;           // text files read
    int groupedTexts = 0;    // texts that share a row with a neighbour
    int groupBelowBytes = 0; // texts whose Pali page is smaller than this were grouped (0: none)
    int missingEnglish = 0;  // template segments without an English text (left empty)
    QMap<int, int> rowsPerCollection;
    QMap<int, int> nodesPerCollection;
    QStringList warnings;
};

// The page wrapper: the literals the reader replaces by the user's colour, font and size.
QByteArray wrapPage(const QByteArray &body);

// Reads dir (the folder holding root/, html/, translation/) into scripture rows, each with the ids of the
// texts it holds. A row keeps the number its first text had before (options.previousNumbers); new texts
// get free numbers. Throws Data::Error when the layout is missing or the texts cannot be numbered within
// maxIdNic.
ScriptureRows readBilara(const QString &dir, const BilaraOptions &options = {}, BilaraReport *report = nullptr,
                         const Progress &progress = {});

// The Dhammapada verses alone (Pali, English and Vietnamese), with their chapter names.
QList<VerseRow> readDhammapadaVerses(const QString &dir, QStringList *warnings = nullptr);

// Vietnamese texts of the corpus write the capital D with stroke as U+00D0 (Eth) at times.
QString mendVietnamese(QString text);

// Compares segment or text ids by their numbers ("sn1.2" < "sn1.10").
bool naturalLess(const QString &a, const QString &b);

} // namespace Data::Import
