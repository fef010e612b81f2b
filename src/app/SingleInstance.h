#pragma once
// One running copy per user: the embedded engine lets one process open a database file, so a second
// start hands over to the running copy (which comes to the front) and ends.
//
// The meeting point is a local socket in the user's private runtime folder (XDG_RUNTIME_DIR, else a 0700
// folder of the user's own), never a guessable name in a shared folder; a copy hands over only to a
// listener of the same user, and a socket nobody answers on is removed.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key: what tells installations apart (the executable's folder).
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    // The same in a given folder in place of the runtime folder (tests).
    SingleInstance(const QString &key, const QString &folder, QObject *parent = nullptr);

    // True when another copy of this user answered and was asked to come to the front.
    bool notifyRunning();
    // Starts listening for later starts; false when the name could not be taken (the program then runs
    // without the hand-over).
    bool listen();

    // The socket's name as given to the local server: a full path on Unix, a pipe name on Windows. Empty
    // when no private folder could be found.
    QString serverName() const { return m_name; }

    // The private folder the socket lives in: XDG_RUNTIME_DIR when it is a folder of this user that nobody
    // else may enter, else a 0700 folder of ours in the temporary folder. Empty when neither is safe.
    static QString runtimeFolder();
    // Whether the process at the other end of a connected socket runs as this user.
    static bool peerIsSameUser(const QLocalSocket &socket);

signals:
    void activationRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
