#pragma once
// Creating the long-lived modules in their fixed order.
#include <QString>

class QObject;
class QWidget;
class ReadingSession;
class MainWindow;

namespace Startup {

// Creates the look-and-feel, scripture, user and dictionary modules, in this order, and then the reading session,
// owned by `owner`. Returns false when the scripture database failed: the connection message has been shown
// then, and the program must end without a usable main window.
bool createDataModules(QObject *owner, const QString &appPath = QString());

// Ends the session's and the modules' lives in reverse order.
void destroyDataModules();

// What the reader is reading, for the main window and every tool window; null before createDataModules().
ReadingSession *readingSession();

// The main window over the reading session, its tool windows wired to its commands. The caller owns it.
MainWindow *createMainWindow(QWidget *parent = nullptr);

} // namespace Startup
