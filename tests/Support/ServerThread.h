#pragma once

#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <functional>
#include <memory>

/// A thread of its own for a test's loopback server, so the server answers while the code under test blocks
/// the test's thread on a transfer. `make` runs on that thread and what it returns lives there, its event loop
/// running, until the ServerThread is destroyed; the constructor returns once `make` has.
class ServerThread : public QThread {
public:
    explicit ServerThread(std::function<std::unique_ptr<QObject>()> make);
    ~ServerThread() override;

protected:
    void run() override;

private:
    std::function<std::unique_ptr<QObject>()> m_make;
    QSemaphore m_made;
};
