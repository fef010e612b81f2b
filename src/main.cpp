// Vethmora: start-up in a fixed order, then the event loop until the main window closes.
#include "Startup.h"
#include "Version.h"
#include "app/Modules.h"
#include "app/SingleInstance.h"
#include "firebird/Firebird.h"
#include "firebird/ProcessGuard.h"
#include "htmlview/HtmlView.h"
#include "reader/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QScreen>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int main(int argc, char *argv[]) {
#ifdef Q_OS_UNIX
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the browser engine refuses to run sandboxed as root
#endif
    // A reader's terminal stays quiet unless something is wrong: the browser engine's start-up details (its GL
    // context, its arguments, the sandbox turned off above) and our own notes are information, shown only when
    // QT_LOGGING_RULES asks for them.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\n"
                                                    "default.info=false\n"
                                                    "vethmora.*.info=false"));
    // The engine's own log lines (a GPU context tried again, ...) are for its developers; anyone who wants them sets
    // a --log-level in QTWEBENGINE_CHROMIUM_FLAGS.
    const QByteArray engineFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!engineFlags.contains("--log-level"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (engineFlags + " --log-level=3").trimmed());
    Fb::prepareEnvironment();
    HtmlView::registerScheme();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vethmora"));
    QApplication::setOrganizationName(QStringLiteral("Tressilo"));
    QApplication::setApplicationVersion(QStringLiteral(VETHMORA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vethmora.svg")));
    QApplication::setQuitOnLastWindowClosed(false); // the main window decides when the program ends
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
    // TERM and INT end the event loop, so the program closes its databases normally.
    Fb::handleTermination(&app, [] { QCoreApplication::exit(0); });

    SingleInstance instance(QCoreApplication::applicationDirPath());
    if (instance.notifyRunning())
        return 0; // the running copy comes to the front
    instance.listen();

    if (!Startup::createDataModules(&app)) {
        Startup::destroyDataModules();
        return 1;
    }
    // Both after the first attach: the client library has set up its own exit and signal handling by now.
    Fb::guardExitWhileAttached();
    Fb::reinstallTerminationHandlers();
    auto *mainForm = Startup::createMainWindow();
    QObject::connect(&instance, &SingleInstance::activationRequested, mainForm, &MainWindow::bringToFront);
    // Without a window manager "maximised" means nothing; the screen's size is the same thing there.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        mainForm->setGeometry(screen->availableGeometry());
    mainForm->showMaximized();

    const int rc = app.exec();
    delete mainForm;
    Startup::destroyDataModules();
    return rc;
}
