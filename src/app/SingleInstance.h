#pragma once
// One running copy per user: the embedded engine lets one process open a database file, so a second
// start hands over to the running copy (which comes to the front) and ends.
#include <QObject>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);

    // True when another copy answered and was asked to come to the front.
    bool notifyRunning();
    // Starts listening for later starts; false when the name could not be taken.
    bool listen();

signals:
    void activationRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
