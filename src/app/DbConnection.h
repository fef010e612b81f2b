#pragma once
// The connection procedure the three database modules share: a local file beside the executable,
// dialect 3, character set UNICODE_FSS, one transaction started at once and kept until the end.
#include "firebird/Firebird.h"

#include <QString>

namespace DbConnection {

// Closes the connection when open, attaches GlobalAppPath + fileName with the stored password and starts
// the transaction. Throws Fb::Error when either step fails. The user database passes UTF8: UNICODE_FSS refuses
// letters outside the basic plane (emoji), which the user may type into a note.
void open(Fb::Database &db, Fb::Transaction &tr, const QString &fileName,
          const QString &lcCtype = QStringLiteral("UNICODE_FSS"));

} // namespace DbConnection
