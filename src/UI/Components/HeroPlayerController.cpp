#include "UI/Components/HeroPlayerController.h"

#include "UI/Components/HeroPlayerBackend.h"

#include "Platform/Core/Logging.h"

#include <QVideoSink>

#include <algorithm>
#include <cmath>
#include <utility>

HeroPlayerController::HeroPlayerController(const QUrl &url, double duration, QObject *parent)
    : QObject(parent), m_backend(HeroPlayerBackend::start(url)), m_source(url)
{
    m_duration = std::isfinite(duration) && duration > minimumDuration ? duration : minimumDuration;
    m_tick.setInterval(tickMs);
    connect(&m_tick, &QTimer::timeout, this, &HeroPlayerController::timeDidChange);
    m_settleTimeout.setSingleShot(true);
    m_settleTimeout.setInterval(settleTimeoutMs);
    connect(&m_settleTimeout, &QTimer::timeout, this, &HeroPlayerController::settle);
    // The backend lives on the player's thread: all of these come queued.
    connect(m_backend, &HeroPlayerBackend::durationChanged, this, [this](qint64 ms) {
        if (ms > 0)
            setDuration(ms / 1000.0);
    });
    connect(m_backend, &HeroPlayerBackend::mediaStatusChanged, this, &HeroPlayerController::mediaStatusDidChange);
    connect(m_backend, &HeroPlayerBackend::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        m_playbackState = state;
        Q_EMIT playbackStateChanged(state);
    });
    connect(m_backend, &HeroPlayerBackend::positionChanged, this, [this](qint64 ms) {
        m_position = ms;
        Q_EMIT playerPositionChanged(ms);
    });
    // Without this a file the player cannot play would leave the play button showing Pause for ever.
    connect(m_backend, &HeroPlayerBackend::errorOccurred, this, [this](const QString &message) {
        qCWarning(lcMedia) << "The preview player stopped:" << message;
        m_errorString = message;
        setPlaying(false);
        settle();
    });
    connect(m_backend, &HeroPlayerBackend::seekIgnored, this, [this] {
        if (!m_settled)
            settle(); // no frame will come for it
    });
    connect(m_backend, &HeroPlayerBackend::positionReported, this, &HeroPlayerController::positionReported);
    ask([](HeroPlayerBackend &backend) { backend.open(); });
}

HeroPlayerController::~HeroPlayerController()
{
    disconnect(m_frameAfterSeek);
    // The player stops its pipeline on its own thread, which then ends.
    m_backend->deleteLater();
}

template <typename Call>
void HeroPlayerController::ask(Call call)
{
    QMetaObject::invokeMethod(
        m_backend, [backend = m_backend, call = std::move(call)] { call(*backend); }, Qt::QueuedConnection);
}

std::shared_ptr<QVideoSink> HeroPlayerController::newView()
{
    return {new QVideoSink, [](QVideoSink *sink) { sink->deleteLater(); }};
}

void HeroPlayerController::setView(std::shared_ptr<QVideoSink> sink)
{
    if (sink == m_view)
        return;
    m_view = sink;
    ask([sink = std::move(sink)](HeroPlayerBackend &backend) { backend.setView(sink); });
}

void HeroPlayerController::mediaStatusDidChange(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
        if (!std::exchange(m_opened, true))
            preroll();
        break;
    case QMediaPlayer::InvalidMedia:
        settle(); // nothing will come: held seeks need not wait
        break;
    case QMediaPlayer::EndOfMedia:
        // The player stops at the end, and a stopped player shows no frame for a seek: pause it instead so
        // scrubbing back keeps painting.
        ask([](HeroPlayerBackend &backend) { backend.pause(); });
        setPlaying(false);
        setPlayhead(m_duration);
        awaitFrame(); // the pause moves the player: a seek now would wait for it
        break;
    default:
        break;
    }
    Q_EMIT mediaStatusChanged(status);
}

void HeroPlayerController::preroll()
{
    if (m_isPlaying) {
        settle();
        return;
    }
    // Paused, the player decodes the first frame and shows it now, in its own threads, so that pressing play
    // later only starts the clock. (Not before the file is open: the owner attaches its view after making the
    // controller, and a sink attached while the first frame is decoded can miss it.)
    ask([](HeroPlayerBackend &backend) { backend.pause(); });
    awaitFrame();
}

void HeroPlayerController::setDuration(double duration)
{
    if (duration == m_duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void HeroPlayerController::setPlayhead(double playhead)
{
    if (playhead == m_playhead)
        return;
    m_playhead = playhead;
    Q_EMIT playheadChanged();
}

void HeroPlayerController::setPlaying(bool playing)
{
    if (playing && !m_tornDown)
        m_tick.start();
    else
        m_tick.stop();
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}

void HeroPlayerController::togglePlay()
{
    if (m_isPlaying) {
        ask([](HeroPlayerBackend &backend) { backend.pause(); });
        setPlaying(false);
        return;
    }
    if (m_playhead >= m_duration - 0.05)
        seek(0);
    ask([](HeroPlayerBackend &backend) { backend.play(); });
    setPlaying(true);
}

void HeroPlayerController::scrub(double seconds)
{
    // Seek first, then pause: a playing player seeks at once, while a seek just after a pause would wait for
    // the pause to finish.
    seek(seconds);
    if (m_isPlaying) {
        ask([](HeroPlayerBackend &backend) { backend.pause(); });
        setPlaying(false);
    }
}

void HeroPlayerController::seek(double seconds)
{
    const double target = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, m_duration);
    ++m_moves;
    setPlayhead(target);
    const qint64 ms = std::llround(target * 1000);
    if (m_settled)
        seekPlayer(ms);
    else
        m_heldSeekMs = ms;
}

void HeroPlayerController::seekPlayer(qint64 ms)
{
    ask([ms](HeroPlayerBackend &backend) { backend.seek(ms); });
    awaitFrame();
}

void HeroPlayerController::awaitFrame()
{
    if (!m_view || m_tornDown) {
        settle(); // without pictures there is no slow decoding to wait for
        return;
    }
    m_settled = false;
    disconnect(m_frameAfterSeek);
    // Queued: the sink announces a frame from inside the renderer's hand-over of it, which the player's
    // streaming thread waits for; settling may ask for the held seek, which is better made after it.
    m_frameAfterSeek = connect(m_view.get(), &QVideoSink::videoFrameChanged, this, &HeroPlayerController::settle,
                               Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    m_settleTimeout.start();
}

void HeroPlayerController::settle()
{
    disconnect(m_frameAfterSeek);
    m_settleTimeout.stop();
    m_settled = true;
    if (m_heldSeekMs)
        seekPlayer(*std::exchange(m_heldSeekMs, std::nullopt));
}

void HeroPlayerController::timeDidChange()
{
    if (!m_isPlaying)
        return;
    const quint64 asked = m_moves;
    ask([asked](HeroPlayerBackend &backend) { backend.reportPosition(asked); });
}

void HeroPlayerController::positionReported(qint64 ms, quint64 asked)
{
    // A position asked for before the latest seek, or that comes once paused, is no longer the playhead.
    if (!m_isPlaying || asked != m_moves)
        return;
    setPlayhead(std::clamp(ms / 1000.0, 0.0, m_duration));
}

void HeroPlayerController::tearDown()
{
    if (!m_tornDown) {
        m_tornDown = true;
        m_tick.stop();
        m_settleTimeout.stop();
        disconnect(m_frameAfterSeek);
        disconnect(m_backend, nullptr, this, nullptr);
    }
    ask([](HeroPlayerBackend &backend) { backend.pause(); });
    setPlaying(false);
}
