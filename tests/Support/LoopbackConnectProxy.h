#pragma once

#include <QMutex>
#include <QStringList>

#include <memory>

class ServerThread;

/// An HTTP proxy on 127.0.0.1 that tunnels "CONNECT host:port" requests, as a proxy for https does, on a
/// thread of its own. Records each tunnel's target, so a test sees that a client went through it.
class LoopbackConnectProxy {
public:
    LoopbackConnectProxy();
    ~LoopbackConnectProxy();

    bool isReady() const { return m_port != 0; }
    /// "http://127.0.0.1:<port>", as a proxy setting names it.
    QString address() const;
    /// The "host:port" of every tunnel asked for so far, in order.
    QStringList tunnels() const;

private:
    class Listener;
    friend class Listener;

    void record(const QString &target);

    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QStringList m_tunnels;
    std::unique_ptr<ServerThread> m_thread;
};
