// Vethmora: start-up in a fixed order, then the event loop until the main window closes.
#include "Modules.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "reader/Main.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QSocketNotifier>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// True while the data modules hold their database connections.
bool g_databasesOpen = false;

// exit() while connections are open (the display server going away, a second shutdown racing ours) would run
// the client library's own exit-time engine shutdown against live attachments, which can spin forever and keep
// the database locks. Every change is committed as it is made, so ending at once loses nothing.
void endWithDatabasesOpen()
{
    if (g_databasesOpen)
        std::_Exit(1);
}

#ifdef Q_OS_UNIX
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

// The database client library installs TERM and INT handlers of its own at its first attach, which start an
// engine shutdown that races the program's own detach. Ours end the event loop so the program closes its
// databases normally; they are installed again once the databases are open, replacing the library's.
void installSignalHandlers()
{
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void watchSignals(QApplication &app)
{
    if (g_signalPipe[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1);
        QCoreApplication::exit(0);
    });
}
#endif

}  // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    installSignalHandlers();
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // the browser engine refuses to run sandboxed as root
#endif
    Fb::prepareEnvironment();
    HtmlView::registerScheme();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vethmora"));
    QApplication::setOrganizationName(QStringLiteral("Tressilo"));
    QApplication::setApplicationVersion(QStringLiteral("2.2"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vethmora.svg")));
    QApplication::setQuitOnLastWindowClosed(false);  // the main window decides when the program ends
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
#ifdef Q_OS_UNIX
    watchSignals(app);
#endif

    SingleInstance instance(QCoreApplication::applicationDirPath());
    if (instance.notifyRunning())
        return 0;  // the running copy comes to the front
    instance.listen();

    if (!Startup::createDataModules(&app)) {
        Startup::destroyDataModules();
        return 1;
    }
    // Registered after the client library set up its own exit handler, so it runs before it.
    g_databasesOpen = true;
    std::atexit(endWithDatabasesOpen);
#ifdef Q_OS_UNIX
    installSignalHandlers();
#endif
    auto *mainForm = new TfrmMain;
    Modules::setMainForm(mainForm);
    QObject::connect(&instance, &SingleInstance::activationRequested, mainForm, &TfrmMain::bringToFront);
    // Without a window manager "maximised" means nothing; the screen's size is the same thing there.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        mainForm->setGeometry(screen->availableGeometry());
    mainForm->showMaximized();

    const int rc = app.exec();
    Modules::setMainForm(nullptr);
    delete mainForm;
    Startup::destroyDataModules();
    g_databasesOpen = false;
    return rc;
}
