/*
 * Routes video frames from a player's sink to the screen through one background conversion at a
 * time. setPlayer and setController both drop the previous source with letGo before attaching the
 * new one. The sink then calls frameArrived, convertLatest hands the frame to the worker, and the
 * finished picture comes back to be kept in m_shown for paintEvent. The generation number ties
 * each conversion to the source it came from, so a late result never shows the previous player's
 * picture.
 */
#include "UI/Components/PlayerSurface.h"

#include "UI/Components/HeroPlayerController.h"

#include "App/Background/BackgroundWork.h"
#include "DesignSystem/Shape.h"
#include "Platform/Core/GuiDelivery.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include <utility>

PlayerSurface::PlayerSurface(QWidget *parent)
    : QWidget(parent), m_converter(BackgroundWork::lane(BackgroundWork::Lane::light))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    takeNewSink();
}

PlayerSurface::~PlayerSurface()
{
    letGo();
}

void PlayerSurface::takeNewSink()
{
    // The old sink can outlive this call in a controller's player, so its frames must stop
    // reaching this surface.
    if (m_sink)
        disconnect(m_sink.get(), nullptr, this, nullptr);
    m_sink = HeroPlayerController::newView();
    m_sinkLent = false;
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &PlayerSurface::frameArrived);
}

void PlayerSurface::letGo()
{
    // A player that has since been given another sink keeps it; only this surface's own is taken
    // away.
    if (m_player && m_player->videoSink() == m_sink.get())
        m_player->setVideoSink(nullptr);
    m_player = nullptr;
    if (m_controller)
        m_controller->setView(nullptr);
    m_controller = nullptr;
    // m_converting stays as it is: a conversion under way still reports back, clears the flag and
    // starts on whatever waits by then.
    ++m_generation;
    m_frameSize = {};
    m_waiting = {};
    m_shown = {};
    update();
}

bool PlayerSurface::showsNothing() const
{
    // A lent sink counts as something shown. When a controller is destroyed its QPointer turns
    // null, yet setPlayer(nullptr) must still get past its early return to replace that sink.
    return !m_player && !m_controller && !m_sinkLent;
}

void PlayerSurface::setPlayer(QMediaPlayer *player)
{
    if (player ? player == m_player : showsNothing())
        return;
    letGo();
    // A controller's player may still send frames to the old sink until its thread has let go of it.
    if (m_sinkLent)
        takeNewSink();
    m_player = player;
    if (m_player)
        m_player->setVideoSink(m_sink.get());
}

void PlayerSurface::setController(HeroPlayerController *controller)
{
    if (controller ? controller == m_controller : showsNothing())
        return;
    letGo();
    if (m_sinkLent)
        takeNewSink();
    m_controller = controller;
    if (m_controller) {
        m_sinkLent = true;
        m_controller->setView(m_sink);
    }
}

QRect PlayerSurface::frameRect() const
{
    if (m_frameSize.isEmpty())
        return {};
    return QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, m_frameSize.scaled(size(), Qt::KeepAspectRatio),
                               rect());
}

void PlayerSurface::frameArrived(const QVideoFrame &frame)
{
    m_frameSize = frame.isValid() ? frame.size() : QSize();
    m_waiting = frame;
    if (!frame.isValid()) {
        m_shown = {};
        update();
        return;
    }
    if (!m_converting)
        convertLatest();
}

void PlayerSurface::convertLatest()
{
    if (!m_waiting.isValid())
        return;
    m_converting = true;
    // Emptying m_waiting is what ends the chain: the call made after delivery returns at once
    // unless a newer frame has come in.
    const QVideoFrame frame = std::exchange(m_waiting, QVideoFrame());
    // In device pixels: a 1920×1080 frame in a 400×400 surface fits as 400×225, so at ratio 2 the
    // target is 800×450.
    const QSize target = frameRect().size() * devicePixelRatioF();
    const quint64 generation = m_generation;
    QPointer<PlayerSurface> self(this);
    m_converter.post([self, frame, target, generation]() mutable {
        QImage image = frame.toImage();
        if (!image.isNull() && !target.isEmpty() && image.size() != target)
            image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        deliverIfAlive(self, [image = std::move(image), generation](PlayerSurface &surface) {
            // Cleared for a stale generation too; otherwise no later frame would ever be
            // converted.
            surface.m_converting = false;
            if (generation == surface.m_generation) {
                surface.m_shown = image;
                surface.update();
                Q_EMIT surface.frameShown();
            }
            surface.convertLatest();
        });
    });
}

void PlayerSurface::paintEvent(QPaintEvent *)
{
    // Computed afresh, so after a resize the last picture is stretched to the new place until
    // another frame is converted.
    const QRect target = frameRect();
    if (target.isEmpty() || m_shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_cornerRadius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(pv::shape::rounded(QRectF(target), m_cornerRadius));
    }
    painter.drawImage(target, m_shown);
}

void PlayerSurface::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
}
