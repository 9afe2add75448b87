#include "UI/Components/HeroPlayerController.h"

#include "Platform/Core/Logging.h"

#include <QVideoSink>

#include <algorithm>
#include <cmath>
#include <utility>

HeroPlayerController::HeroPlayerController(const QUrl &url, double duration, QObject *parent) : QObject(parent)
{
    m_duration = std::isfinite(duration) && duration > minimumDuration ? duration : minimumDuration;
    m_player.setAudioOutput(&m_audio);
    m_tick.setInterval(tickMs);
    connect(&m_tick, &QTimer::timeout, this, &HeroPlayerController::timeDidChange);
    m_settleTimeout.setSingleShot(true);
    m_settleTimeout.setInterval(settleTimeoutMs);
    connect(&m_settleTimeout, &QTimer::timeout, this, &HeroPlayerController::settle);
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (ms > 0)
            setDuration(ms / 1000.0);
    });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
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
            m_player.pause();
            setPlaying(false);
            setPlayhead(m_duration);
            awaitFrame(); // the pause moves the player: a seek now would wait for it
            break;
        default:
            break;
        }
    });
    // Without this a file the player cannot play would leave the play button showing Pause for ever.
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &message) {
        qCWarning(lcMedia) << "The preview player stopped:" << message;
        setPlaying(false);
        settle();
    });
    m_player.setSource(url);
}

void HeroPlayerController::preroll()
{
    if (m_isPlaying) {
        settle();
        return;
    }
    // Paused, the player decodes the first frame and shows it now, in its own threads, so that pressing play
    // later only starts the clock. (Not before the file is open: the owner attaches its video sink after
    // making the controller, and a sink attached while the first frame is decoded can miss it.)
    m_player.pause();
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
        m_player.pause();
        setPlaying(false);
        return;
    }
    if (m_playhead >= m_duration - 0.05)
        seek(0);
    m_player.play();
    setPlaying(true);
}

void HeroPlayerController::scrub(double seconds)
{
    // Seek first, then pause: a playing player seeks at once, while a seek just after a pause would wait for
    // the pause to finish.
    seek(seconds);
    if (m_isPlaying) {
        m_player.pause();
        setPlaying(false);
    }
}

void HeroPlayerController::seek(double seconds)
{
    const double target = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, m_duration);
    setPlayhead(target);
    const qint64 ms = std::llround(target * 1000);
    if (m_settled)
        seekPlayer(ms);
    else
        m_heldSeekMs = ms;
}

void HeroPlayerController::seekPlayer(qint64 ms)
{
    if (ms == m_player.position())
        return; // the player would ignore it, and no new frame would come to settle it
    m_player.setPosition(ms);
    awaitFrame();
}

void HeroPlayerController::awaitFrame()
{
    QVideoSink *sink = m_player.videoSink();
    if (!sink || m_tornDown) {
        settle(); // without pictures there is no slow decoding to wait for
        return;
    }
    m_settled = false;
    disconnect(m_frameAfterSeek);
    // Queued: the sink announces a frame from inside the player's own hand-over of it, and a seek made right
    // there would wait for that very hand-over to finish (it gives up after a while, with a stream error).
    m_frameAfterSeek = connect(sink, &QVideoSink::videoFrameChanged, this, &HeroPlayerController::settle,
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
    setPlayhead(std::clamp(m_player.position() / 1000.0, 0.0, m_duration));
}

void HeroPlayerController::tearDown()
{
    if (!m_tornDown) {
        m_tornDown = true;
        m_tick.stop();
        m_settleTimeout.stop();
        disconnect(m_frameAfterSeek);
        disconnect(&m_player, nullptr, this, nullptr);
    }
    m_player.pause();
    setPlaying(false);
}
