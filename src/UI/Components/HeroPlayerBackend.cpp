#include "UI/Components/HeroPlayerBackend.h"

#include "Platform/Core/Logging.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QVideoSink>

#include <utility>

namespace {

/// The players still running, each with its thread. A player letting its pipeline go while the application
/// object and the media framework are torn down would find them half gone, so the application's exit lets go
/// of every player still there and waits for their threads to end.
struct Running {
    QThread *thread;
    HeroPlayerBackend *backend; // null once the backend is gone and its thread is ending
};

struct RunningPlayers {
    QMutex mutex;
    QList<Running> players;
};

RunningPlayers &runningPlayers()
{
    static RunningPlayers running;
    return running;
}

void endPlayerThreads()
{
    QList<QThread *> threads;
    {
        QMutexLocker lock(&runningPlayers().mutex);
        for (const Running &running : std::as_const(runningPlayers().players)) {
            if (running.backend)
                running.backend->deleteLater(); // a backend clears itself here before it goes, under this lock
            threads.append(running.thread);
        }
    }
    // Only the GUI thread deletes a finished thread's object, and it is here: every one listed is still whole.
    for (QThread *thread : std::as_const(threads)) {
        if (!thread->wait(QDeadlineTimer(5000)))
            qCWarning(lcMedia) << "A preview player was still letting its file go when the application quit.";
    }
}

void track(QThread *thread, HeroPlayerBackend *backend)
{
    static const bool endedAtExit = [] {
        qAddPostRoutine(endPlayerThreads);
        return true;
    }();
    Q_UNUSED(endedAtExit);
    QMutexLocker lock(&runningPlayers().mutex);
    runningPlayers().players.append({thread, backend});
}

void forgetBackend(HeroPlayerBackend *backend)
{
    QMutexLocker lock(&runningPlayers().mutex);
    for (Running &running : runningPlayers().players) {
        if (running.backend == backend)
            running.backend = nullptr;
    }
}

void untrack(QThread *thread)
{
    QMutexLocker lock(&runningPlayers().mutex);
    runningPlayers().players.removeIf([thread](const Running &running) { return running.thread == thread; });
}

} // namespace

HeroPlayerBackend *HeroPlayerBackend::start(const QUrl &url)
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("preview player"));
    auto *backend = new HeroPlayerBackend(url);
    backend->moveToThread(thread);
    // The backend goes on its thread (deleteLater), which then ends; the thread's object goes on the GUI thread.
    connect(backend, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, [thread] { untrack(thread); }, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    track(thread, backend);
    thread->start();
    return backend;
}

qsizetype HeroPlayerBackend::runningThreads()
{
    QMutexLocker lock(&runningPlayers().mutex);
    return runningPlayers().players.size();
}

HeroPlayerBackend::HeroPlayerBackend(const QUrl &url) : m_url(url) {}

HeroPlayerBackend::~HeroPlayerBackend()
{
    forgetBackend(this);
    // The members go now, on this thread: the player stops its pipeline, then the sink is let go of.
}

void HeroPlayerBackend::open()
{
    // Made here rather than moved here: the player's pipeline takes the thread it is made on for its messages.
    m_player = std::make_unique<QMediaPlayer>();
    m_audio = std::make_unique<QAudioOutput>();
    m_player->setAudioOutput(m_audio.get());
    if (m_view)
        m_player->setVideoSink(m_view.get());
    connect(m_player.get(), &QMediaPlayer::durationChanged, this, &HeroPlayerBackend::durationChanged);
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, &HeroPlayerBackend::mediaStatusChanged);
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, &HeroPlayerBackend::playbackStateChanged);
    connect(m_player.get(), &QMediaPlayer::positionChanged, this, &HeroPlayerBackend::positionChanged);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &message) { Q_EMIT errorOccurred(message); });
    m_player->setSource(m_url);
}

void HeroPlayerBackend::play()
{
    if (m_player)
        m_player->play();
}

void HeroPlayerBackend::pause()
{
    if (m_player)
        m_player->pause();
}

void HeroPlayerBackend::seek(qint64 ms)
{
    if (!m_player || ms == m_player->position()) {
        Q_EMIT seekIgnored();
        return;
    }
    m_player->setPosition(ms);
}

void HeroPlayerBackend::setView(std::shared_ptr<QVideoSink> sink)
{
    if (sink == m_view)
        return;
    if (m_player)
        m_player->setVideoSink(sink.get());
    // The old sink is let go of only now that the player no longer sends it anything.
    m_view = std::move(sink);
}

void HeroPlayerBackend::reportPosition(quint64 asked)
{
    Q_EMIT positionReported(m_player ? m_player->position() : 0, asked);
}
