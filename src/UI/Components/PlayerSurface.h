#pragma once

#include <QImage>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

class QMediaPlayer;

/// Shows a player's latest video frame, aspect-fit and centred, with clear bands around it. Only the latest
/// frame is kept and converted, when painted. GUI thread; the player (not owned) must outlive the surface or
/// be replaced first.
class PlayerSurface final : public QWidget {
    Q_OBJECT

public:
    explicit PlayerSurface(QWidget *parent = nullptr);

    /// Sends `player`'s frames here (none: shows nothing).
    void setPlayer(QMediaPlayer *player);
    QVideoSink *videoSink() { return &m_sink; }
    /// Where the latest frame is drawn in the surface (empty without a frame).
    QRect frameRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVideoSink m_sink;
    QVideoFrame m_frame;
    QMediaPlayer *m_player = nullptr;
};
