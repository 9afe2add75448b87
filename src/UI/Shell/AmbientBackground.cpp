#include "UI/Shell/AmbientBackground.h"

#include "UI/Components/WhenResult.h"

#include "App/Background/BackgroundWork.h"
#include "App/Previews/AmbientWash.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Contrast.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Motion.h"
#include "Util/ThumbnailCache.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace {

constexpr double thumbnailPoints = 64;
// The side of the cells the texts in front are measured against, in points.
constexpr int cellPoints = 8;
// A cross-fade this far from its start goes on from what it fades from rather than starting again.
constexpr double firstStep = 0.25;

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

/// A clear image of `pixels` at `ratio`, to draw a look into (on any thread).
QImage blank(QSize pixels, qreal ratio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

/// Copies `region` of `image` (a view-sized drawing) with `painter`, at its opacity.
void copy(QPainter &painter, const QRegion &region, const QImage &image)
{
    const qreal ratio = image.devicePixelRatio();
    for (const QRect &dirty : region)
        painter.drawImage(dirty, image, QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
}

} // namespace

AmbientBackground::AmbientBackground(AmbientWash &washes, ThumbnailCache &thumbnails, QWidget *parent)
    : pv::Backdrop(parent),
      m_washes(washes),
      m_thumbnails(thumbnails),
      m_work(new BackgroundWork(BackgroundWork::Lane::light, this)),
      m_plainWork(new BackgroundWork(BackgroundWork::Lane::light, this)),
      m_animator(new pv::Animator(this))
{
    setObjectName(QStringLiteral("ambientBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every look fills the whole rect with opaque colour: the window's own background under it is never seen,
    // and neither the window nor a card's backdrop draws it.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    paintModeWhenDrawn();
    lookChanged();
}

void AmbientBackground::paintModeWhenDrawn()
{
    const Mode wanted = mode();
    m_plainWork->invalidate();
    if (wanted == m_paintedMode)
        return;
    if (!isVisible() || size().isEmpty()) {
        m_paintedMode = wanted;
        return;
    }
    // A new mode's look covers the window: drawn on the worker, it shows a moment later, in one piece.
    const QSize size = this->size();
    const qreal ratio = devicePixelRatioF();
    const bool dark = pv::isDark(this);
    m_plainWork->run<QImage>(
        [size, ratio, wanted, dark](const CancelToken &) { return lookImage(size, ratio, wanted, dark, QImage()); },
        [this, wanted, dark](QImage look) {
            if (mode() != wanted)
                return;
            QImage shown = shownImage();
            if (pv::isDark(this) == dark)
                adopt(m_plain, std::move(look), RenderKey{wanted, dark, 0});
            m_paintedMode = wanted;
            crossFadeFrom(std::move(shown));
        });
}

QImage AmbientBackground::shownImage()
{
    if (!isVisible() || size().isEmpty())
        return {}; // nothing shown to fade from
    if (!m_before.isNull() && m_beforeOpacity > 1 - firstStep)
        return {}; // a cross-fade in its first step goes on from what it fades from
    const qreal ratio = devicePixelRatioF();
    QImage image = blank(size() * ratio, ratio);
    QPainter painter(&image);
    paintRegion(painter, rect());
    return image;
}

void AmbientBackground::crossFadeFrom(QImage shown)
{
    if (shown.isNull()) {
        if (!isVisible())
            endCrossFade();
        lookChanged();
        return;
    }
    const auto apply = [this](const QVariant &value) {
        m_beforeOpacity = 1 - value.toDouble();
        if (m_beforeOpacity <= 0)
            m_before = QImage();
        lookChanged();
    };
    m_before = std::move(shown);
    m_beforeOpacity = 1;
    // The new look starts hidden under what the window shows already: nothing has to repaint yet.
    m_look = currentLook();
    m_animator->jump(QStringLiteral("crossFade"), 0.0, apply);
    m_animator->animate(QStringLiteral("crossFade"), 1.0, pv::Motion::wash, apply);
}

void AmbientBackground::endCrossFade()
{
    if (m_before.isNull())
        return;
    m_animator->jump(QStringLiteral("crossFade"), 1.0, [this](const QVariant &) {
        m_beforeOpacity = 0;
        m_before = QImage();
    });
}

AmbientBackground::Look AmbientBackground::currentLook() const
{
    // A look faded out shows nothing of itself: it counts as none.
    const bool beforeShows = !m_before.isNull() && m_beforeOpacity > 0;
    return {m_paintedMode,
            pv::isDark(this),
            washes() ? m_wash.cacheKey() : 0,
            beforeShows ? m_before.cacheKey() : 0,
            beforeShows ? m_beforeOpacity : 0,
            size()};
}

void AmbientBackground::lookChanged()
{
    const Look look = currentLook();
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void AmbientBackground::resizeEvent(QResizeEvent *event)
{
    pv::Backdrop::resizeEvent(event);
    endCrossFade(); // drawn at the old size
    lookChanged();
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
        dropWash();
        return;
    }
    if (const auto stored = m_washes.cached(*key.url, key.dark)) {
        showWashFromWorker(*stored, *key.url);
        return;
    }
    if (const auto thumbnail = m_thumbnails.cached(*key.url, thumbnailPoints)) {
        renderOnWorker(*thumbnail, *key.url, key.dark);
        return;
    }
    // Until the thumbnail arrives the base and veil show alone.
    dropWash();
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
    struct Made {
        QImage wash, look;
    };
    const QSize size = this->size();
    const qreal ratio = devicePixelRatioF();
    m_work->run<Made>(
        [thumbnail, dark, size, ratio](const CancelToken &) {
            QImage wash = AmbientWash::render(thumbnail, dark);
            QImage look = wash.isNull() ? QImage() : lookImage(size, ratio, Mode::wash, dark, wash);
            return Made{std::move(wash), std::move(look)};
        },
        [this, url, dark](Made made) {
            m_washes.store(url, dark, made.wash);
            showWashLook(url, dark, made.wash, std::move(made.look));
        });
}

void AmbientBackground::showWashFromWorker(const QImage &wash, const QUrl &url)
{
    const QSize size = this->size();
    const qreal ratio = devicePixelRatioF();
    const bool dark = pv::isDark(this);
    m_work->run<QImage>(
        [wash, size, ratio, dark](const CancelToken &) { return lookImage(size, ratio, Mode::wash, dark, wash); },
        [this, wash, url, dark](QImage look) { showWashLook(url, dark, wash, std::move(look)); });
}

void AmbientBackground::showWashLook(const QUrl &url, bool dark, const QImage &wash, QImage look)
{
    if (!m_loadedKey || m_loadedKey->url != url)
        return; // a newer file or appearance
    // Drawn before the new look is taken: what shows now may be the wash it replaces. The same file's wash in
    // another appearance comes with the whole window's new look, at once.
    QImage shown = m_washUrl == url ? QImage() : shownImage();
    if (!wash.isNull() && mode() == Mode::wash && pv::isDark(this) == dark)
        adopt(m_washed, std::move(look), RenderKey{Mode::wash, dark, wash.cacheKey()});
    setWash(wash, std::move(shown));
    m_washUrl = url;
}

QImage AmbientBackground::lookImage(QSize size, qreal ratio, Mode mode, bool dark, const QImage &wash)
{
    QImage look = blank(size * ratio, ratio);
    QPainter painter(&look);
    paintLook(painter, QRectF(QPointF(), QSizeF(size)), mode, dark, wash);
    return look;
}

void AmbientBackground::setWash(const QImage &wash, QImage shown)
{
    if (m_wash.isNull() && wash.isNull())
        return;
    m_wash = wash;
    if (wash.isNull())
        m_washUrl.reset();
    // A wash arriving, leaving or giving way to another's cross-fades from what the window showed.
    crossFadeFrom(std::move(shown));
    Q_EMIT washChanged();
}

void AmbientBackground::dropWash()
{
    if (!m_wash.isNull())
        setWash({}, shownImage());
}

bool AmbientBackground::washes() const
{
    return m_paintedMode == Mode::wash && !m_wash.isNull();
}

void AmbientBackground::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintRegion(painter, event->region());
}

void AmbientBackground::paintRegion(QPainter &painter, const QRegion &region)
{
    // The gradients cover the whole window; everything in front of the backdrop repaints often (progress,
    // hover), so the backdrop is drawn once per look and size and then copied. While the look cross-fades,
    // what the window showed before lies over it, fading out.
    const bool before = !m_before.isNull() && m_beforeOpacity > 0;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (before && m_beforeOpacity >= 1) {
        copy(painter, region, m_before);
        return;
    }
    copy(painter, region, painted());
    if (before) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(m_beforeOpacity);
        copy(painter, region, m_before);
    }
}

const QImage &AmbientBackground::painted() const
{
    const bool dark = pv::isDark(this);
    if (washes())
        return drawn(m_washed, RenderKey{Mode::wash, dark, m_wash.cacheKey()}, m_wash);
    return drawn(m_plain, RenderKey{m_paintedMode, dark, 0}, QImage());
}

std::optional<pv::ColorRange> AmbientBackground::colorsIn(const QRect &rect) const
{
    if (size().isEmpty())
        return std::nullopt;
    std::optional<pv::ColorRange> range = colorsOf(painted(), m_paintedCells, rect);
    if (!m_before.isNull() && m_beforeOpacity > 0 && range) {
        if (const std::optional<pv::ColorRange> before = colorsOf(m_before, m_beforeCells, rect)) {
            if (pv::contrast::luminance(before->lightest) > pv::contrast::luminance(range->lightest))
                range->lightest = before->lightest;
            if (pv::contrast::luminance(before->darkest) < pv::contrast::luminance(range->darkest))
                range->darkest = before->darkest;
        }
    }
    return range;
}

std::optional<pv::ColorRange> AmbientBackground::colorsOf(const QImage &image, ColorCells &cells, const QRect &rect)
{
    if (image.isNull())
        return std::nullopt;
    const qreal ratio = image.devicePixelRatio();
    const QSize points = (QSizeF(image.size()) / ratio).toSize();
    if (cells.of != image.cacheKey() || cells.cells.isNull()) {
        const QSize shrunk((points.width() + cellPoints - 1) / cellPoints, (points.height() + cellPoints - 1) / cellPoints);
        cells.cells = image.scaled(shrunk, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB32);
        cells.luminance.clear();
        cells.luminance.reserve(size_t(cells.cells.width()) * size_t(cells.cells.height()));
        for (int y = 0; y < cells.cells.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(cells.cells.constScanLine(y));
            for (int x = 0; x < cells.cells.width(); ++x)
                cells.luminance.push_back(pv::contrast::luminance(QColor::fromRgb(row[x])));
        }
        cells.of = image.cacheKey();
    }
    // The cells the rect touches and one more on each side, so that a text at a cell's edge is measured
    // against the colours just beyond it too.
    const QRect within = rect.intersected(QRect(QPoint(), points));
    if (within.isEmpty())
        return std::nullopt;
    const double across = double(cells.cells.width()) / points.width();
    const double down = double(cells.cells.height()) / points.height();
    const QRect touched = QRect(QPoint(int(within.left() * across) - 1, int(within.top() * down) - 1),
                                QPoint(int(within.right() * across) + 1, int(within.bottom() * down) + 1))
                              .intersected(cells.cells.rect());
    pv::ColorRange range;
    double lightest = -1;
    double darkest = 2;
    for (int y = touched.top(); y <= touched.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(cells.cells.constScanLine(y));
        const double *luminances = cells.luminance.data() + size_t(y) * size_t(cells.cells.width());
        for (int x = touched.left(); x <= touched.right(); ++x) {
            if (luminances[x] > lightest) {
                lightest = luminances[x];
                range.lightest = QColor::fromRgb(row[x]);
            }
            if (luminances[x] < darkest) {
                darkest = luminances[x];
                range.darkest = QColor::fromRgb(row[x]);
            }
        }
    }
    return range;
}

const QImage &AmbientBackground::drawn(Drawn &slot, const RenderKey &key, const QImage &wash) const
{
    const qreal ratio = devicePixelRatioF();
    if (slot.image.isNull() || slot.image.size() != size() * ratio || !(slot.key == key)) {
        slot.image = lookImage(size(), ratio, key.mode, key.dark, wash);
        slot.key = key;
    }
    return slot.image;
}

void AmbientBackground::adopt(Drawn &slot, QImage image, const RenderKey &key) const
{
    // Drawn for another size, it is not taken: the next paint draws afresh.
    if (image.size() != size() * devicePixelRatioF())
        return;
    slot.image = std::move(image);
    slot.key = key;
}

void AmbientBackground::paintLook(QPainter &painter, const QRectF &bounds, Mode mode, bool dark, const QImage &wash)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF middle(0.5, 0.5);
    switch (mode) {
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
        if (!wash.isNull()) {
            // Fill the view 60 points beyond each edge, keeping the wash's aspect ratio.
            const QRectF target = bounds.adjusted(-60, -60, 60, 60);
            const QSizeF scaled = QSizeF(wash.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
            QRectF placed(QPointF(), scaled);
            placed.moveCenter(target.center());
            painter.drawImage(placed, wash);
        }
        radial(painter, bounds, {0.6, 0.35}, 0, dark ? rgb(12, 14, 16, 0.30) : rgb(250, 248, 245, 0.42), 1000,
               dark ? rgb(10, 11, 13, 0.82) : rgb(246, 244, 240, 0.82));
        break;
    }
    }
}

void AmbientBackground::changeEvent(QEvent *event)
{
    pv::Backdrop::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        endCrossFade(); // the whole window changes its look at once
        reload();
        lookChanged();
    }
}

void AmbientBackground::showEvent(QShowEvent *event)
{
    pv::Backdrop::showEvent(event);
    reload();
}
