#pragma once

#include "Platform/Core/WorkQueue.h"

#include <QImage>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include <memory>

class HeroPlayerController;
class QMediaPlayer;

/// Shows a player's latest video frame, aspect-fit and centred, with clear bands around it.
///
/// Converting and scaling a large frame costs more than a frame's time, so it never happens on the GUI
/// thread: each frame goes to the light lane, one at a time, where a picture of the size shown is made. While
/// one is made, newer frames replace one another and only the latest is converted next; the surface paints the
/// newest finished picture.
///
/// A controller's player runs on a thread of its own and lets go of the surface's sink only there, later: the
/// surface then takes a new sink for what comes next, and the old one goes once that player no longer uses it.
/// GUI thread; a plain player (not owned, on the GUI thread) must outlive the surface or be replaced first.
class PlayerSurface final : public QWidget {
    Q_OBJECT

public:
    explicit PlayerSurface(QWidget *parent = nullptr);
    /// A conversion still running ends on its own; its picture is dropped.
    ~PlayerSurface() override;

    /// Sends `player`'s frames here (none: shows nothing, and lets go of a controller too). A player on the GUI
    /// thread.
    void setPlayer(QMediaPlayer *player);
    /// Sends the frames of `controller`'s player here (none: shows nothing, and lets go of a plain player too).
    void setController(HeroPlayerController *controller);
    QVideoSink *videoSink() { return m_sink.get(); }
    /// Where the latest frame is drawn in the surface (empty without a frame).
    QRect frameRect() const;
    /// Rounds the frame's corners by `radius` (0, the default: square).
    void setCornerRadius(double radius);

Q_SIGNALS:
    /// A converted frame is ready to be painted.
    void frameShown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void letGo();
    bool showsNothing() const;
    void takeNewSink();
    void frameArrived(const QVideoFrame &frame);
    void convertLatest();

    std::shared_ptr<QVideoSink> m_sink; // shared with the controller's player while it is attached there
    double m_cornerRadius = 0;
    QSize m_frameSize;      // of the latest frame received
    QVideoFrame m_waiting;  // the latest frame not converted yet
    bool m_converting = false;
    QImage m_shown;         // the newest converted picture, at the size it is drawn
    quint64 m_generation = 0; // bumped when the player changes: conversions of older frames are dropped
    QMediaPlayer *m_player = nullptr;
    QPointer<HeroPlayerController> m_controller;
    bool m_sinkLent = false; // the sink went to a controller's player, which may still hold it
    WorkQueue m_converter; // one frame at a time
};
