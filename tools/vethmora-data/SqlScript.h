#pragma once
#include <QString>
#include <QStringList>

namespace Data {

// Splits an isql-style script into statements: ";" ends a statement, or the terminator chosen by a
// "SET TERM" line. Comments ("--" and "/* */") are dropped; text inside quotes is kept as it is.
QStringList splitSqlScript(const QString &script);

} // namespace Data
