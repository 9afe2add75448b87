/*
 * Shows a file's thumbnail, asking the cache for it only once the view is painted. The first paint
 * starts an asynchronous request whose result repaints the view; hiding the view or changing its
 * file drops the request and lets a later paint start another. A generation number ties each
 * callback to the load that attached it, so late results are ignored. paintTile() uses no member
 * state, which lets callers without a widget of this class draw the same tile.
 */
#include "UI/Components/MediaThumbnail.h"

#include "UI/Components/CatalogueColors.h"
#include "UI/Components/WhenResult.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "Util/ThumbnailCache.h"

#include <QPainter>
#include <QStyle>

// m_image is looked up through m_spec, not the moved-from spec; this relies on m_spec being
// declared before m_image.
MediaThumbnail::MediaThumbnail(ThumbnailCache &cache, Spec spec, QWidget *parent)
    : QWidget(parent), m_cache(cache), m_spec(std::move(spec)), m_image(cache.cached(m_spec.url, m_spec.requestSize))
{
    // After a timeout m_loadDone stays true, so repaints don't ask again until the view hides or
    // gets another file.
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
    // Must happen on a change of file, or a result still on its way for the old one would pass the
    // generation check and be shown.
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
    // Set even when there is no URL, so that repaints don't come back here each time.
    m_loadDone = true;
    if (!m_spec.url)
        return;
    const quint64 generation = ++m_generation;
    m_future = m_cache.image(*m_spec.url, m_spec.requestSize);
    m_resultPending = true;
    m_deadline.start();
    whenResult(m_future, this, [this, generation](const std::optional<QImage> &image) {
        if (generation != m_generation)
            return; // an older file's or a dropped load
        m_deadline.stop();
        applyResult(image);
    });
}

void MediaThumbnail::applyResult(const std::optional<QImage> &image)
{
    m_resultPending = false;
    if (image) {
        m_image = image;
        update();
    }
}

void MediaThumbnail::dropLoad()
{
    // A callback attached as generation 3 now finds 4 and returns, even if its result was already
    // queued.
    ++m_generation;
    m_resultPending = false;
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
    paintTile(painter, this, rect(), m_spec.kind, m_image, m_spec.cornerRadius, m_spec.contentMode, m_spec.alignment);
}

void MediaThumbnail::paintTile(QPainter &painter, const QWidget *style, const QRect &tile, FileKind kind,
                               const std::optional<QImage> &image, double cornerRadius, ContentMode mode,
                               Qt::Alignment alignment)
{
    // The clip and render hints set below must not leak into what the caller paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPainterPath outline = pv::shape::rounded(QRectF(tile), cornerRadius);
    const auto appearance = pv::isDark(style) ? Palette::Appearance::dark : Palette::Appearance::light;
    painter.fillPath(outline, Palette::fill(CatalogueColors::tint(kind), appearance));
    painter.setClipPath(outline);

    if (image && !image->isNull()) {
        // A 200x100 image on a 64x64 tile becomes 128x64 with fill, and the clip cuts 32 from each
        // side when centred; with fit it becomes 64x32 and the tint shows above and below.
        const QSizeF shown = QSizeF(image->size()).scaled(
            QSizeF(tile.size()), mode == ContentMode::fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRect target = QStyle::alignedRect(style->layoutDirection(), alignment, shown.toSize(), tile);
        painter.drawImage(target, *image);
    } else {
        const QPixmap symbol = pv::symbolPixmap(FileKinds::fallbackSymbol(kind), symbolSize,
                                                pv::color(style, Palette::secondaryLabel),
                                                painter.device()->devicePixelRatioF());
        const QRect target =
            QStyle::alignedRect(style->layoutDirection(), alignment, QSize(symbolSize, symbolSize), tile);
        painter.drawPixmap(target, symbol);
    }
    painter.restore();
}

void MediaThumbnail::hideEvent(QHideEvent *event)
{
    // The load starts again at the next paint after the view reappears.
    dropLoad();
    // Reset after a finished load too, so each reappearance asks the cache again.
    m_loadDone = false;
    QWidget::hideEvent(event);
}
