/*
 * Plays a local GIF through QMovie: setUrl swaps the movie, each new frame asks for a repaint, and
 * paintEvent draws the current frame scaled to the widget.
 */
#include "UI/Components/AnimatedGifView.h"

#include <QFileInfo>
#include <QPainter>
#include <QStyle>

AnimatedGifView::AnimatedGifView(const QUrl &url, QWidget *parent) : QWidget(parent)
{
    setUrl(url);
}

void AnimatedGifView::setUrl(const QUrl &url)
{
    // A repeated URL is skipped while its movie exists, but one that gave no movie is tried again.
    if (url == m_url && (m_movie || url.isEmpty()))
        return;
    m_url = url;
    m_movie.reset();
    const QFileInfo file(url.toLocalFile());
    // The limit is inclusive: a file of exactly 50,000,000 bytes still plays.
    if (url.isLocalFile() && file.isFile() && file.size() <= maximumBytes) {
        m_movie = std::make_unique<QMovie>(file.absoluteFilePath());
        connect(m_movie.get(), &QMovie::frameChanged, this, [this] { update(); });
        m_movie->start();
    }
    update();
}

void AnimatedGifView::paintEvent(QPaintEvent *)
{
    if (!m_movie)
        return;
    const QImage frame = m_movie->currentImage();
    if (frame.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200×100 frame in a 100×100 widget is drawn at 100×50, with 25 pixels free above and below.
    painter.drawImage(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                          frame.size().scaled(size(), Qt::KeepAspectRatio), rect()),
                      frame);
}
