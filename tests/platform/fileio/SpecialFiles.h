#pragma once
// Paths that a careless reader blocks on or reads without end, shared by the tests of every reader.

#include <QFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SpecialFiles {

#ifdef Q_OS_UNIX
constexpr bool kAvailable = true;

// A symlink at `path` to a device that never ends.
inline bool makeEndless(const QString &path) {
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// A FIFO at `path` that nobody writes to.
inline bool makeFifo(const QString &path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// While alive, a read that blocks ends the process after a while, and one that grows without end
// fails to allocate, so such a fault fails the test instead of hanging it or exhausting the machine.
class Watchdog {
public:
    Watchdog() {
        ::getrlimit(RLIMIT_AS, &m_saved);
        rlimit capped = m_saved;
        capped.rlim_cur = std::min<rlim_t>(m_saved.rlim_max, rlim_t(8) << 30);
        ::setrlimit(RLIMIT_AS, &capped);
        ::alarm(20);
    }
    ~Watchdog() {
        ::alarm(0);
        ::setrlimit(RLIMIT_AS, &m_saved);
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    rlimit m_saved{};
};
#else
constexpr bool kAvailable = false;
inline bool makeEndless(const QString &) {
    return false;
}
inline bool makeFifo(const QString &) {
    return false;
}
struct Watchdog {};
#endif

// Makes the special file named by `kind` ("endless" or "fifo") at `path`.
inline bool make(const QString &kind, const QString &path) {
    return kind == QLatin1String("fifo") ? makeFifo(path) : makeEndless(path);
}

} // namespace SpecialFiles
