#include "UI/Components/PlayerSurface.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QStyle>

PlayerSurface::PlayerSurface(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        m_frame = frame;
        update();
    });
}

void PlayerSurface::setPlayer(QMediaPlayer *player)
{
    if (player == m_player)
        return;
    if (m_player && m_player->videoSink() == &m_sink)
        m_player->setVideoSink(nullptr);
    m_player = player;
    m_frame = {};
    if (m_player)
        m_player->setVideoSink(&m_sink);
    update();
}

QRect PlayerSurface::frameRect() const
{
    if (!m_frame.isValid() || m_frame.size().isEmpty())
        return {};
    return QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, m_frame.size().scaled(size(), Qt::KeepAspectRatio),
                               rect());
}

void PlayerSurface::paintEvent(QPaintEvent *)
{
    const QRect target = frameRect();
    if (target.isEmpty())
        return;
    const QImage image = m_frame.toImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}
