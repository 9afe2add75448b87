#pragma once

#include <QImage>
#include <QThreadPool>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

class QMediaPlayer;

/// Shows a player's latest video frame, aspect-fit and centred, with clear bands around it.
///
/// Converting and scaling a large frame costs more than a frame's time, so it never happens on the GUI
/// thread: each frame goes to one converter thread, which makes a picture of the size shown. While it works,
/// newer frames replace one another and only the latest is converted next; the surface paints the newest
/// finished picture. GUI thread; the player (not owned) must outlive the surface or be replaced first.
class PlayerSurface final : public QWidget {
    Q_OBJECT

public:
    explicit PlayerSurface(QWidget *parent = nullptr);
    /// Waits for a conversion still running.
    ~PlayerSurface() override;

    /// Sends `player`'s frames here (none: shows nothing).
    void setPlayer(QMediaPlayer *player);
    QVideoSink *videoSink() { return &m_sink; }
    /// Where the latest frame is drawn in the surface (empty without a frame).
    QRect frameRect() const;

Q_SIGNALS:
    /// A converted frame is ready to be painted.
    void frameShown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void frameArrived(const QVideoFrame &frame);
    void convertLatest();

    QVideoSink m_sink;
    QSize m_frameSize;      // of the latest frame received
    QVideoFrame m_waiting;  // the latest frame not converted yet
    bool m_converting = false;
    QImage m_shown;         // the newest converted picture, at the size it is drawn
    quint64 m_generation = 0; // bumped when the player changes: conversions of older frames are dropped
    QMediaPlayer *m_player = nullptr;
    QThreadPool m_converter; // last: waits for its work before the members it hands back to go away
};
