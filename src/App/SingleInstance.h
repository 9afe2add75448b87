#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QLocalSocket;

/// Keeps the application to one running process per user. The first process listens on a local socket
/// only its user can reach; a later one hands it its files (or asks it to come forward) and exits. What
/// arrives is checked like a drop: only the three messages, at most `InstanceMessage::maxPayloadBytes`, only
/// local regular files reach `openRequested` and only a UUID reaches `requestWaiting`; anything else is
/// dropped unread. GUI thread.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    /// "pellovane.sock" in the user's runtime folder ($XDG_RUNTIME_DIR).
    static QString defaultSocketPath();

    explicit SingleInstance(const QString &socketPath = defaultSocketPath(), QObject *parent = nullptr);

    const QString &socketPath() const { return m_socketPath; }

    /// Hands `paths` (absolute; none: "come forward") to the running process and waits until it has read
    /// them. True when one took them (this process should then exit); false when none is running.
    bool handOff(const QStringList &paths);
    /// Tells the running process that the file-manager request `id` waits in the inbox. True when one took
    /// the message; false when none is running.
    bool wake(const QString &requestID);

    /// Whether a process answers on the socket now (it is asked nothing).
    bool isRunning() const;

    /// Starts listening, replacing a socket left behind by a process that ended without removing it. False
    /// (and a warning logged) when another process answers on it or the socket cannot be made.
    bool listen();
    bool isListening() const { return m_server.isListening(); }

Q_SIGNALS:
    /// Another start asked to open these files (openable local files, in its order; never empty).
    void openRequested(const QList<QUrl> &urls);
    /// Another start asked this process to come forward, or named nothing it could open.
    void activateRequested();
    /// Another start left the file-manager request `id` (a UUID) in the inbox.
    void requestWaiting(const QString &id);

private:
    bool send(const QByteArray &message);
    void accept();
    void read(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer m_server;
};
