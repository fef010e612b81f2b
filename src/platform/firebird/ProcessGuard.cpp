#include "ProcessGuard.h"

#include "Firebird.h"

#include <QObject>
#include <QSocketNotifier>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace Fb {

namespace {

#ifdef Q_OS_UNIX
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}
#endif

void endWithDatabasesOpen() {
    if (openAttachments() > 0)
        std::_Exit(1);
}

} // namespace

void reinstallTerminationHandlers() {
#ifdef Q_OS_UNIX
    if (g_signalPipe[0] < 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
#endif
}

void handleTermination(QObject *context, std::function<void()> handler) {
#ifdef Q_OS_UNIX
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    reinstallTerminationHandlers();
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1);
        if (handler)
            handler();
    });
#else
    Q_UNUSED(context);
    Q_UNUSED(handler);
#endif
}

void guardExitWhileAttached() {
    static bool registered = false;
    if (!registered)
        registered = std::atexit(endWithDatabasesOpen) == 0;
}

} // namespace Fb
