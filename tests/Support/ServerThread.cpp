#include "Support/ServerThread.h"

ServerThread::ServerThread(std::function<std::unique_ptr<QObject>()> make) : m_make(std::move(make))
{
    start();
    m_made.acquire();
}

ServerThread::~ServerThread()
{
    quit();
    wait();
}

void ServerThread::run()
{
    std::unique_ptr<QObject> server = m_make();
    m_make = nullptr;
    m_made.release();
    if (server)
        exec();
    // `server` and everything it made (its connections) end here, on the thread they lived on.
}
