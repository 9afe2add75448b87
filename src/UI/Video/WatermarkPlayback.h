#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class HeroPlayerController;
class QPushButton;
class QSlider;
class PlayerSurface;

namespace pv {
class Label;
}

/// The watermark preview's playback and its transport row: a play/pause button, a scrubber over the clip in
/// milliseconds and the time ("0:03.25 / 0:12.00"). The player (a `HeroPlayerController`, which reads the end
/// at every tick and pauses when playing stops) exists only while the row is shown and the file exists; its
/// picture goes to `surface`. Moving the scrubber pauses. GUI thread.
class WatermarkPlayback final : public QWidget {
    Q_OBJECT

public:
    WatermarkPlayback(PlayerSurface *surface, QWidget *parent = nullptr);
    ~WatermarkPlayback() override;

    /// Another clip: the old player goes first; a new one is made while shown.
    void setVideo(const QUrl &url, double duration);

    bool isPlaying() const;
    double playhead() const;
    bool hasPlayer() const { return !m_player.isNull(); }
    /// The end used everywhere: the clip's length, at least 0.01 s.
    double end() const;

    void togglePlay();
    /// Moves the playhead to `seconds` held to 0…end, pausing.
    void seek(double seconds);

    QPushButton *playButton() const { return m_play; }
    QSlider *scrubber() const { return m_slider; }

Q_SIGNALS:
    /// The player appeared or went away.
    void playerChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setUpPlayer();
    void tearDownPlayer();
    void refresh();

    PlayerSurface *m_surface;
    QUrl m_url;
    double m_duration = 0;
    double m_playhead = 0;
    QPointer<HeroPlayerController> m_player;
    QPushButton *m_play;
    QSlider *m_slider;
    pv::Label *m_time;
};
