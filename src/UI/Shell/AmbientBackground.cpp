#include "UI/Shell/AmbientBackground.h"

#include "UI/Shell/AmbientWash.h"
#include "UI/Components/WhenResult.h"

#include "App/ToolModels/BackgroundWork.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Motion.h"
#include "Platform/Vision/WashFilter.h"
#include "Util/ThumbnailCache.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

namespace {

constexpr double thumbnailPoints = 64;

QColor rgb(int r, int g, int b, double alpha = 1.0)
{
    QColor colour(r, g, b);
    colour.setAlphaF(float(alpha));
    return colour;
}

/// A radial glow centred at the unit point `centre` of `bounds`, from `inner` at `from` points to `outer` at
/// `to` points, painted over the whole rect.
void radial(QPainter &painter, const QRectF &bounds, QPointF centre, double from, QColor inner, double to,
            QColor outer)
{
    const QPointF c(bounds.left() + centre.x() * bounds.width(), bounds.top() + centre.y() * bounds.height());
    QRadialGradient gradient(c, to);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(std::clamp(from / to, 0.0, 1.0), inner);
    gradient.setColorAt(1, outer);
    painter.fillRect(bounds, gradient);
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

AmbientBackground::AmbientBackground(AmbientWash &washes, ThumbnailCache &thumbnails, QWidget *parent)
    : QWidget(parent),
      m_washes(washes),
      m_thumbnails(thumbnails),
      m_work(new BackgroundWork(this)),
      m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("ambientBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

AmbientBackground::~AmbientBackground()
{
    m_thumbnailLoad.cancel();
}

AmbientBackground::Mode AmbientBackground::mode(const std::optional<FileItem> &file)
{
    if (!file)
        return Mode::neutral;
    switch (file->kind) {
    case FileKind::audio: return Mode::neutral;
    case FileKind::pdf:
    case FileKind::document: return Mode::pdf;
    case FileKind::video:
    case FileKind::image: return Mode::wash;
    }
    return Mode::neutral;
}

void AmbientBackground::setFile(const std::optional<FileItem> &file)
{
    m_file = file;
    reload();
    update();
}

AmbientBackground::WashKey AmbientBackground::currentKey() const
{
    const bool washes = m_file && mode(m_file) == Mode::wash;
    return {washes ? std::optional(m_file->url) : std::nullopt, pv::isDark(this)};
}

void AmbientBackground::reload()
{
    const WashKey key = currentKey();
    if (m_loadedKey == key)
        return;
    m_loadedKey = key;
    m_thumbnailLoad.cancel();
    m_work->invalidate();
    if (!key.url) {
        setWash({});
        return;
    }
    if (const auto stored = m_washes.cached(*key.url, key.dark)) {
        setWash(*stored);
        return;
    }
    if (const auto thumbnail = m_thumbnails.cached(*key.url, thumbnailPoints)) {
        renderOnWorker(*thumbnail, *key.url, key.dark);
        return;
    }
    // Until the thumbnail arrives the base and veil show alone.
    setWash({});
    m_thumbnailLoad = m_thumbnails.image(*key.url, thumbnailPoints);
    whenResult(m_thumbnailLoad, this, [this, key](const std::optional<QImage> &thumbnail) {
        if (m_loadedKey != key || !thumbnail)
            return;
        // The appearance is read again after the wait.
        renderOnWorker(*thumbnail, *key.url, pv::isDark(this));
    });
}

void AmbientBackground::renderOnWorker(const QImage &thumbnail, const QUrl &url, bool dark)
{
    m_work->run<QImage>(
        [thumbnail, dark](const CancelToken &) { return WashFilter::render(thumbnail, dark); },
        [this, url, dark](QImage wash) {
            m_washes.store(url, dark, wash);
            if (m_loadedKey && m_loadedKey->url == url)
                setWash(wash);
        });
}

void AmbientBackground::setWash(const QImage &wash)
{
    const bool had = !m_wash.isNull();
    m_wash = wash;
    if (wash.isNull()) {
        m_washOpacity = 0;
    } else if (!had) {
        m_washOpacity = 0;
        m_animator->animate(QStringLiteral("wash"), 1.0, pv::Motion::wash, [this](const QVariant &value) {
            m_washOpacity = value.toDouble();
            update();
        });
    }
    if (had || !wash.isNull())
        Q_EMIT washChanged();
    update();
}

void AmbientBackground::paintEvent(QPaintEvent *event)
{
    // The gradients cover the whole window; everything in front of the backdrop repaints often (progress,
    // hover), so the backdrop is drawn once per look and size and then copied. While the wash fades in, the
    // look without it and the look with it are blended: the veil over the wash is the same in both, so the
    // blend equals drawing the wash at that opacity.
    const bool dark = pv::isDark(this);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const bool washes = mode() == Mode::wash && !m_wash.isNull() && m_washOpacity > 0;
    if (!washes || m_washOpacity < 1) {
        const QImage &plain = m_plain.image(*this, RenderKey{mode(), dark, 0}, [this](QPainter &p) { render(p, false); });
        pv::PaintCache<RenderKey>::copy(painter, *event, plain);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (washes) {
        const QImage &washed =
            m_washed.image(*this, RenderKey{mode(), dark, m_wash.cacheKey()}, [this](QPainter &p) { render(p, true); });
        painter.setOpacity(m_washOpacity);
        pv::PaintCache<RenderKey>::copy(painter, *event, washed);
    }
}

void AmbientBackground::render(QPainter &painter, bool withWash) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    const bool dark = pv::isDark(this);
    const QPointF middle(0.5, 0.5);
    switch (mode()) {
    case Mode::neutral: {
        painter.fillRect(bounds, dark ? rgb(29, 30, 33) : rgb(243, 241, 237));
        radial(painter, bounds, {0.62, 0.38}, 0, withAlpha(Palette::emberBottom, dark ? 0.16 : 0.10), 520,
               withAlpha(Palette::emberBottom, 0));
        radial(painter, bounds, middle, 200, Qt::transparent, 900,
               dark ? rgb(12, 13, 15, 0.6) : rgb(230, 226, 220, 0.5));
        break;
    }
    case Mode::pdf: {
        painter.fillRect(bounds, dark ? rgb(30, 29, 31) : rgb(244, 241, 239));
        radial(painter, bounds, {0.55, 0.35}, 0, rgb(216, 68, 59, dark ? 0.16 : 0.08), 480, rgb(216, 68, 59, 0));
        radial(painter, bounds, middle, 200, Qt::transparent, 900,
               dark ? rgb(10, 10, 12, 0.55) : rgb(232, 228, 223, 0.45));
        break;
    }
    case Mode::wash: {
        painter.setClipRect(bounds);
        painter.fillRect(bounds, dark ? rgb(28, 29, 32) : rgb(243, 241, 237));
        if (withWash && !m_wash.isNull()) {
            // Fill the view 60 points beyond each edge, keeping the wash's aspect ratio.
            const QRectF target = bounds.adjusted(-60, -60, 60, 60);
            const QSizeF scaled = QSizeF(m_wash.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
            QRectF placed(QPointF(), scaled);
            placed.moveCenter(target.center());
            painter.drawImage(placed, m_wash);
        }
        radial(painter, bounds, {0.6, 0.35}, 0, dark ? rgb(12, 14, 16, 0.30) : rgb(250, 248, 245, 0.42), 1000,
               dark ? rgb(10, 11, 13, 0.82) : rgb(246, 244, 240, 0.82));
        break;
    }
    }
}

void AmbientBackground::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        reload();
        update();
    }
}

void AmbientBackground::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reload();
}
