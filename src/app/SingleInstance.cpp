#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int kTimeoutMs = 1000;
const QByteArray kActivate = QByteArrayLiteral("activate\n");
}  // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent)
{
    // Per user and per installation folder, so two installations do not meet.
    const QByteArray id = (key + QLatin1Char('|') + QDir::homePath()).toUtf8();
    m_name = QStringLiteral("vethmora-") +
             QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16));
}

bool SingleInstance::notifyRunning()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A name left behind by a copy that crashed: nobody answered above, so it is stale.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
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
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            take();
        }
    });
    return true;
}
