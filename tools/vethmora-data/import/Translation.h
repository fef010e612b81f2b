#pragma once
// A reader's own translation, one file per sutta (HTML, Markdown or plain text), into the existing rows of
// NIKAYA.FDB: the Vietnamese text (or the second Vietnamese translation) and, from the first heading, the
// Vietnamese name. Rows no file names keep what they have; the user database is not touched.

#include "DataStore.h"

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace Data::Import {

// The text id a file name names: "mn10", "MN 10", "mn-010", "SN 56.11", "dhp1-20" style ids as bilara writes
// them ("mn10", "sn56.11"); a name that starts with its number alone ("010 Kinh Niệm Xứ.md") needs the
// collection or book code ("mn"). nullopt for a name that names no text.
std::optional<QString> textIdFromFileName(const QString &fileName, const QString &collection = {});

enum class TranslationTarget { Vietnamese, VietnameseOther };

// One file made into a stored page: the page (wrapped with the literals the reader replaces) and the text
// of its first heading (empty when there is none). Markup is cleaned; plain text is escaped.
struct TranslationPage {
    QByteArray body; // the cleaned markup
    QByteArray page; // the body wrapped as a stored page
    QString heading;
};
TranslationPage translationPage(const QByteArray &fileBytes, const QString &fileName);

struct TranslationReport {
    int rowsChanged = 0;
    QStringList placed;    // "file -> MN 10"
    QStringList notPlaced; // "file: why"
};

// Fills CONTENT_VIE (or CONTENT_VIE_OTHER) of the rows of NIKAYA.FDB in outDir from the files of dir. Files of
// several texts that share one row fill it in the row's order. Throws Data::Error when no file could be placed
// or the database cannot be changed.
TranslationReport importTranslation(TranslationTarget target, const QString &dir, const QString &collection,
                                    const QString &outDir);

} // namespace Data::Import
