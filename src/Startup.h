#pragma once
// Creating the long-lived modules in their fixed order.
#include <QString>

class QObject;

namespace Startup {

// Creates the look-and-feel, scripture, user and dictionary modules, in this order, owned by `owner`.
// Returns false when the scripture database failed: the connection message has been shown then, and
// the program must end without a usable main window.
bool createDataModules(QObject *owner, const QString &appPath = QString());

// Ends the modules' lives in reverse order.
void destroyDataModules();

} // namespace Startup
