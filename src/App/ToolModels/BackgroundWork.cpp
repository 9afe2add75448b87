#include "App/ToolModels/BackgroundWork.h"

#include "Engine/JobRunner.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

BackgroundWork::BackgroundWork(QObject *parent) : BackgroundWork(pool(), parent) {}

BackgroundWork::BackgroundWork(QThreadPool &pool, QObject *parent) : QObject(parent), m_pool(pool) {}

BackgroundWork::~BackgroundWork()
{
    m_token.cancel();
}

QThreadPool &BackgroundWork::pool()
{
    static QThreadPool shared;
    static const bool capped = [] {
        shared.setMaxThreadCount(JobRunner::maxLightConcurrency(QThread::idealThreadCount()));
        // Look-ups still running when the application object goes are waited for there, while the program
        // and the libraries they call into are whole; each honours its token, which its owner fired. Waiting
        // only in this pool's own destructor, at exit, raced the libraries' exit-time teardown (a model
        // still loading when the runtime it loads into was torn down).
        qAddPostRoutine([] { shared.waitForDone(); });
        return true;
    }();
    Q_UNUSED(capped);
    return shared;
}

void BackgroundWork::invalidate()
{
    m_token.cancel();
    m_token = CancelToken();
    ++m_generation;
}

quint64 BackgroundWork::begin()
{
    invalidate();
    return m_generation;
}

void BackgroundWork::deliver(const QPointer<BackgroundWork> &self, quint64 generation,
                             std::function<void()> applyOnGui)
{
    // The application object outlives every model; the owner is checked on the GUI thread, where it dies.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [self, generation, applyOnGui = std::move(applyOnGui)] {
            if (self && self->isCurrent(generation))
                applyOnGui();
        },
        Qt::QueuedConnection);
}
