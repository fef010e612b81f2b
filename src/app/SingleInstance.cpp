#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {
constexpr int kTimeoutMs = 1000;
const QByteArray kActivate = QByteArrayLiteral("activate\n");

#ifdef Q_OS_UNIX
// A real folder (not a link) of this user that nobody else may enter.
bool isPrivateFolder(const QString &path) {
    struct stat st = {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}
#endif

QString socketName(const QString &key, const QString &folder) {
    // Per user and per installation folder, so two installations do not meet.
    const QByteArray id = (key + QLatin1Char('|') + QDir::homePath()).toUtf8();
    const QString name = QStringLiteral("vethmora-") +
                         QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16));
#ifdef Q_OS_UNIX
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(name);
#else
    Q_UNUSED(folder);
    return name; // a pipe of the user's session, opened with user access only
#endif
}
} // namespace

QString SingleInstance::runtimeFolder() {
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime;
    // No session folder: one of our own, made private, and refused when someone else made it first.
    const QString own = QDir::temp().filePath(QStringLiteral("vethmora-%1").arg(::geteuid()));
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(own) ? own : QString();
#else
    return QDir::tempPath();
#endif
}

bool SingleInstance::peerIsSameUser(const QLocalSocket &socket) {
#if defined(Q_OS_LINUX)
    struct ucred cred = {};
    socklen_t size = sizeof cred;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return false;
    return cred.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(socket.socketDescriptor()), &uid, &gid) != 0)
        return false;
    return uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true; // the pipe admits the user's own processes only
#endif
}

SingleInstance::SingleInstance(const QString &key, QObject *parent) : SingleInstance(key, runtimeFolder(), parent) {}

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent), m_name(socketName(key, folder)) {}

bool SingleInstance::notifyRunning() {
    if (m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    // Someone else's listener on our name is not a running copy of ours: start normally.
    if (!peerIsSameUser(socket))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    if (m_name.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket left behind by a copy that was killed: nobody answered above, so it is stale.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            if (!peerIsSameUser(*s)) {
                s->abort();
                s->deleteLater();
                continue;
            }
            // The message may be here already, before any readyRead could be connected.
            auto take = [this, s] {
                if (s->property("handled").toBool())
                    return;
                if (s->bytesAvailable() > 0 && s->peek(kActivate.size()).startsWith(kActivate.trimmed())) {
                    s->setProperty("handled", true);
                    emit activationRequested();
                }
            };
            connect(s, &QLocalSocket::readyRead, this, take);
            take();
        }
    });
    return true;
}
