#pragma once
// A local HTTP listener that records every connection and request line it gets, to prove that a view
// reached nothing outside. It answers 404 so that a page that does reach it is not left waiting.
#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class RequestListener : public QObject {
public:
    RequestListener() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray &buffer = m_buffers[socket];
                    buffer += socket->readAll();
                    if (!buffer.contains("\r\n\r\n"))
                        return;
                    m_requests << QString::fromLatin1(buffer.left(buffer.indexOf("\r\n")));
                    m_buffers.remove(socket);
                    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return m_server.isListening(); }
    // "http://127.0.0.1:PORT"
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int connections() const { return m_connections; }
    // The request lines seen ("GET /img HTTP/1.1"), for failure messages.
    QString requests() const {
        return QStringLiteral("%1 connection(s): %2").arg(m_connections).arg(m_requests.join(QStringLiteral("; ")));
    }

private:
    QTcpServer m_server;
    int m_connections = 0;
    QStringList m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
