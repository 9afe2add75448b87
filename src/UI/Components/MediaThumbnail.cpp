#include "UI/Components/MediaThumbnail.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "Util/ThumbnailCache.h"

#include <QPainter>
#include <QStyle>

MediaThumbnail::MediaThumbnail(ThumbnailCache &cache, Spec spec, QWidget *parent)
    : QWidget(parent), m_cache(cache), m_spec(std::move(spec)), m_image(cache.cached(m_spec.url, m_spec.requestSize))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(loadDeadline);
    // Cancelling the future fires the load's token, which stops the decode.
    connect(&m_deadline, &QTimer::timeout, this, [this] { dropLoad(); });
}

MediaThumbnail::~MediaThumbnail() { dropLoad(); }

void MediaThumbnail::setUrl(const std::optional<QUrl> &url)
{
    if (url == m_spec.url)
        return;
    dropLoad();
    m_spec.url = url;
    m_loadDone = false;
    update();
}

void MediaThumbnail::setKind(FileKind kind)
{
    m_spec.kind = kind;
    update();
}

void MediaThumbnail::setCornerRadius(double radius)
{
    m_spec.cornerRadius = radius;
    update();
}

void MediaThumbnail::setContentMode(ContentMode mode)
{
    m_spec.contentMode = mode;
    update();
}

void MediaThumbnail::setAlignment(Qt::Alignment alignment)
{
    m_spec.alignment = alignment;
    update();
}

void MediaThumbnail::setRequestSize(double size) { m_spec.requestSize = size; }

void MediaThumbnail::startLoad()
{
    m_loadDone = true;
    if (!m_spec.url)
        return;
    const quint64 generation = ++m_generation;
    m_future = m_cache.image(*m_spec.url, m_spec.requestSize);
    m_deadline.start();
    m_future.then(this, [this, generation](const std::optional<QImage> &image) {
        if (generation != m_generation)
            return; // an older file's or a dropped load
        m_deadline.stop();
        if (image) {
            m_image = image;
            update();
        }
    });
}

void MediaThumbnail::dropLoad()
{
    ++m_generation;
    m_deadline.stop();
    if (m_future.isRunning())
        m_future.cancel();
    m_future = {};
}

void MediaThumbnail::paintEvent(QPaintEvent *)
{
    if (!m_loadDone)
        startLoad(); // lazily: only views that are painted load

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF tile = rect();
    const QPainterPath outline = pv::shape::rounded(tile, m_spec.cornerRadius);
    const auto appearance = pv::isDark(this) ? Palette::Appearance::dark : Palette::Appearance::light;
    painter.fillPath(outline, Palette::fill(Palette::tint(m_spec.kind), appearance));
    painter.setClipPath(outline);

    if (m_image && !m_image->isNull()) {
        const QSizeF mode = QSizeF(m_image->size()).scaled(
            tile.size(), m_spec.contentMode == ContentMode::fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRect target = QStyle::alignedRect(layoutDirection(), m_spec.alignment, mode.toSize(), rect());
        painter.drawImage(target, *m_image);
        return;
    }
    const QPixmap symbol = pv::symbolPixmap(FileKinds::fallbackSymbol(m_spec.kind), symbolSize,
                                            pv::color(this, Palette::secondaryLabel), painter.device()->devicePixelRatioF());
    const QRect target = QStyle::alignedRect(layoutDirection(), m_spec.alignment, QSize(symbolSize, symbolSize), rect());
    painter.drawPixmap(target, symbol);
}

void MediaThumbnail::hideEvent(QHideEvent *event)
{
    // The load starts again at the next paint after the view reappears.
    dropLoad();
    m_loadDone = false;
    QWidget::hideEvent(event);
}
