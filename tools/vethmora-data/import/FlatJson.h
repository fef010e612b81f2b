#pragma once
// Reader for the flat string-to-string JSON objects of segmented texts and dictionary data.
// Unlike QJsonObject it keeps the keys in the order the file lists them: that order is the text's.

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace Data::Import {

using OrderedMap = QList<std::pair<QString, QString>>;

// Parses the first JSON object in data (anything before its "{" is skipped, so an ES module such as
// "export const X={...}" reads too). Values must be strings. Returns false and sets error otherwise.
bool parseFlatJson(const QByteArray &data, OrderedMap &out, QString *error = nullptr);

// Reads and parses a file; throws Data::Error naming the file when it cannot be read or parsed.
OrderedMap readFlatJson(const QString &path);

} // namespace Data::Import
