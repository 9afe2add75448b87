/*
 * Keeps a play button, a scrubber and a time label in step with a player that comes and goes.
 * m_playhead is the lasting position: seeks write it and pass it to the player, playback copies it
 * back, and a new player is scrubbed to it. Showing the row makes the player; hiding the row,
 * changing the clip or destroying the row tears it down. refresh() redraws the row from this state
 * and never moves the playhead itself.
 */
#include "UI/Video/WatermarkPlayback.h"

#include "UI/Components/HeroPlayerController.h"
#include "UI/Components/PlayerSurface.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Symbols.h"
#include "Util/Format.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

// The closing refresh() touches the button, the slider and the label, so all three must exist by
// then. `surface` may be null; otherwise it must still be alive whenever a player is torn down,
// the destructor included.
WatermarkPlayback::WatermarkPlayback(PlayerSurface *surface, QWidget *parent) : QWidget(parent), m_surface(surface)
{
    setObjectName(QStringLiteral("watermarkPlayback"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_play = new QPushButton(this);
    m_play->setObjectName(QStringLiteral("watermarkPlayback.play"));
    m_play->setAutoDefault(false);
    m_play->setMinimumWidth(20);
    connect(m_play, &QPushButton::clicked, this, &WatermarkPlayback::togglePlay);
    row->addWidget(m_play);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("watermarkPlayback.scrubber"));
    m_slider->setAccessibleName(QStringLiteral("Playhead"));
    connect(m_slider, &QSlider::valueChanged, this, [this](int ms) { seek(ms / 1000.0); });
    row->addWidget(m_slider, 1);
    m_time = new pv::Label({}, pv::TypeToken::secondary, this);
    m_time->setObjectName(QStringLiteral("watermarkPlayback.time"));
    m_time->setMonoDigits(true);
    m_time->setElide(Qt::ElideNone);
    row->addWidget(m_time);
    refresh();
}

WatermarkPlayback::~WatermarkPlayback() { tearDownPlayer(); }

void WatermarkPlayback::setVideo(const QUrl &url, double duration)
{
    if (url == m_url && duration == m_duration)
        return;
    const bool another = url != m_url;
    m_url = url;
    m_duration = duration;
    if (another) {
        // The old player has to go first, because setUpPlayer() does nothing while one exists. The
        // playhead is reset before the new player is scrubbed to it.
        tearDownPlayer();
        m_playhead = 0;
        if (isVisible())
            setUpPlayer();
    }
    refresh();
}

bool WatermarkPlayback::isPlaying() const { return m_player && m_player->isPlaying(); }

double WatermarkPlayback::playhead() const { return m_playhead; }

// The floor keeps the range usable for a clip of unknown length: a duration of 0 gives a scrubber
// from 0 to 10 ms.
double WatermarkPlayback::end() const { return std::max(m_duration, 0.01); }

void WatermarkPlayback::togglePlay()
{
    if (!m_player)
        return;
    m_player->togglePlay();
    refresh();
}

void WatermarkPlayback::seek(double seconds)
{
    // With an end of 12 s, seek(15) stops at 12. Without a player the position is still kept for
    // the next one.
    m_playhead = std::clamp(seconds, 0.0, end());
    if (m_player)
        m_player->scrub(m_playhead);
    refresh();
}

void WatermarkPlayback::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setUpPlayer();
}

void WatermarkPlayback::hideEvent(QHideEvent *event)
{
    // m_playhead survives, so showing the row again returns to the same position. The refresh()
    // afterwards finds no player and puts the button back to "Play".
    tearDownPlayer();
    refresh();
    QWidget::hideEvent(event);
}

void WatermarkPlayback::setUpPlayer()
{
    if (m_player || !m_url.isLocalFile() || !QFileInfo(m_url.toLocalFile()).isFile())
        return;
    m_player = new HeroPlayerController(m_url, end(), this);
    m_player->scrub(m_playhead);
    connect(m_player, &HeroPlayerController::playheadChanged, this, [this] {
        // Only playback moves the playhead from the player; seeks set it here first.
        if (m_player && m_player->isPlaying()) {
            m_playhead = std::min(m_player->playhead(), end());
            refresh();
        }
    });
    connect(m_player, &HeroPlayerController::isPlayingChanged, this, &WatermarkPlayback::refresh);
    if (m_surface) {
        m_surface->setController(m_player);
        m_surface->show();
    }
    Q_EMIT playerChanged();
}

void WatermarkPlayback::tearDownPlayer()
{
    if (!m_player)
        return;
    if (m_surface) {
        m_surface->setPlayer(nullptr);
        m_surface->hide();
    }
    m_player->tearDown();
    // Deletion is deferred because a signal of the player may still be running. The pointer is
    // cleared at once, so listeners to playerChanged() already see no player.
    m_player->deleteLater();
    m_player = nullptr;
    Q_EMIT playerChanged();
}

void WatermarkPlayback::refresh()
{
    const bool playing = isPlaying();
    const QString name = playing ? QStringLiteral("Pause") : QStringLiteral("Play");
    if (m_play->accessibleName() != name) {
        m_play->setIcon(pv::symbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill")));
        m_play->setProperty("symbol", playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
        m_play->setToolTip(name);
        m_play->setAccessibleName(name);
    }
    {
        // Unblocked, setRange() or setValue() could emit valueChanged, which calls seek() and
        // would pause playback at every tick.
        const QSignalBlocker blocker(m_slider);
        m_slider->setRange(0, int(std::lround(end() * 1000)));
        m_slider->setValue(int(std::lround(std::min(end(), m_playhead) * 1000)));
    }
    m_time->setText(Format::timecode(m_playhead) + QStringLiteral(" / ") + Format::timecode(end()));
}
