#include "UI/Components/HeroPlayerController.h"

#include "Platform/Core/Logging.h"

#include <algorithm>
#include <cmath>

HeroPlayerController::HeroPlayerController(const QUrl &url, double duration, QObject *parent) : QObject(parent)
{
    m_duration = std::isfinite(duration) && duration > minimumDuration ? duration : minimumDuration;
    m_player.setAudioOutput(&m_audio);
    m_tick.setInterval(tickMs);
    connect(&m_tick, &QTimer::timeout, this, &HeroPlayerController::timeDidChange);
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (ms > 0)
            setDuration(ms / 1000.0);
    });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::EndOfMedia)
            return;
        // The player stops at the end, and a stopped player shows no frame for a seek: pause it instead so
        // scrubbing back keeps painting.
        m_player.pause();
        setPlaying(false);
        setPlayhead(m_duration);
    });
    // Without this a file the player cannot play would leave the play button showing Pause for ever.
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &message) {
        qCWarning(lcMedia) << "The preview player stopped:" << message;
        setPlaying(false);
    });
    m_player.setSource(url);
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
    if (m_isPlaying) {
        m_player.pause();
        setPlaying(false);
    }
    seek(seconds);
}

void HeroPlayerController::seek(double seconds)
{
    const double target = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, m_duration);
    setPlayhead(target);
    m_player.setPosition(qint64(std::llround(target * 1000)));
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
        disconnect(&m_player, nullptr, this, nullptr);
    }
    m_player.pause();
    setPlaying(false);
}
