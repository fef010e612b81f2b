#pragma once
// The highlights browser's list query and its export. Window-free.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace Notes {

struct HighlightListQuery {
    QString sql;
    QVariantMap params;
};

// The search text as the browser uses it: leading and trailing blanks and control characters removed.
QString trimSearchText(const QString &text);

// The longest search text the list query takes (the browser's search box holds no more). Titles and keywords hold
// at most 127 characters, so a longer text finds nothing, as it should: its pattern still fits the parameter.
constexpr int kSearchTextMax = 4000;

// The list query: the designed select, narrowed to collection n when the filter's index n is above 0, and to
// titles or keywords containing the search text (any letter case) when it is not empty. The user's text only
// ever travels as a bound parameter, and its "%", "_" and "\" match themselves.
HighlightListQuery highlightListQuery(const QString &defSql, int collectionIndex, const QString &searchText);

// The LIKE pattern that finds text anywhere, in upper case, with the wildcards of the text escaped by "\".
QString containsPattern(const QString &text);

// Priority names: 1 "Đặc biệt", 2 "Cao", 3 "Bình thường", 4 "Thấp" (English in the English interface).
QString priorityName(int priority, int interfaceLang);

// One highlight as the export writes it.
struct ExportItem {
    QString suttaLabel;
    QString title;
    int priority = 0;
    QString keywords;
    QDateTime date;
    QString passage; // plain text
    QString note;
};

enum class ExportFormat { Markdown, Html };

// One file with every item: its title, sutta, priority, keywords, date, passage and note, in the interface
// language's words. UTF-8.
QByteArray exportHighlights(const QList<ExportItem> &items, ExportFormat format, int interfaceLang);

} // namespace Notes
