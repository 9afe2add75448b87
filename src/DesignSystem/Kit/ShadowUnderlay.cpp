#include "DesignSystem/Kit/ShadowUnderlay.h"

#include "DesignSystem/Colors.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pv {

void boxBlurAlpha(QImage &image, int radius)
{
    if (radius <= 0)
        return;
    const int w = image.width(), h = image.height();
    std::vector<int> line(std::max(w, h));
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < length; ++j)
                line[j] = at(i, j);
            int sum = 0;
            for (int j = -radius; j <= radius; ++j)
                sum += line[std::clamp(j, 0, length - 1)];
            for (int j = 0; j < length; ++j) {
                at(i, j) = sum / (2 * radius + 1);
                sum += line[std::min(j + radius + 1, length - 1)] - line[std::max(j - radius, 0)];
            }
        }
    };
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    pass(h, w, [&](int y, int x) -> uchar & { return bits[y * stride + x]; });
    pass(w, h, [&](int x, int y) -> uchar & { return bits[y * stride + x]; });
}

ShadowUnderlay::ShadowUnderlay(QWidget *target, const GlassSpec &spec)
    : QWidget(target->parentWidget()), m_target(target), m_spec(spec)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    target->installEventFilter(this);
    // A shadow hosted above its surface's parent would outlive a surface deleted alone.
    connect(target, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
    follow();
}

bool ShadowUnderlay::eventFilter(QObject *watched, QEvent *event)
{
    const bool between = std::any_of(m_between.begin(), m_between.end(),
                                      [watched](const QPointer<QWidget> &at) { return at == watched; });
    if (watched == m_target || between) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
            follow();
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // Only the visibility: a show or a hide runs through every widget of a branch, not the time to
            // move this one to another parent.
            if (m_target)
                setVisible(m_target->isVisibleTo(parentWidget()));
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

/// Whether `widget` is a scroll area's viewport or what scrolls inside one: a shadow does not leave it.
bool scrolls(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent) : nullptr;
    if (area && area->viewport() == &widget)
        return true;
    const QWidget *grandparent = parent ? parent->parentWidget() : nullptr;
    const auto *outer = grandparent ? qobject_cast<const QAbstractScrollArea *>(grandparent) : nullptr;
    return outer && outer->viewport() == parent;
}

} // namespace

void ShadowUnderlay::follow()
{
    if (!m_target || !m_target->parentWidget())
        return;
    // The shadow lives in the nearest widget holding all of it that the window shows: a container fitted
    // closely around its card (an editor's frame is inset a few points) would cut it off in a straight line.
    // It never leaves a scroll area.
    QWidget *host = m_target->parentWidget();
    QWidget *branch = m_target; // the child of `host` that is or holds the target
    QRect rect = m_target->geometry().adjusted(-2 * blur, -2 * blur + offsetY, 2 * blur, 2 * blur + offsetY);
    QList<QPointer<QWidget>> between;
    while (!host->isWindow() && host->parentWidget() && !scrolls(*host)) {
        const QRect inWindow(host->mapFrom(host->window(), QPoint()), host->window()->size());
        if (host->rect().contains(rect & inWindow))
            break;
        rect.translate(host->pos());
        between << host;
        branch = host;
        host = host->parentWidget();
    }
    for (const QPointer<QWidget> &gone : std::as_const(m_between))
        if (gone && !between.contains(gone))
            gone->removeEventFilter(this);
    for (const QPointer<QWidget> &added : std::as_const(between))
        if (!m_between.contains(added))
            added->installEventFilter(this);
    m_between = between;
    if (parentWidget() != host)
        setParent(host);
    setGeometry(rect);
    setVisible(m_target->isVisibleTo(host));
    stackUnder(branch);
}

void ShadowUnderlay::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        m_pieces.clear();
    QWidget::changeEvent(event);
}

QImage ShadowUnderlay::blurred(QSize size, const GlassSpec &spec, const QColor &colour)
{
    // A blurred outline has no fine detail: it is blurred at a quarter of the size and scaled up, which
    // costs a sixteenth of the full-size blur.
    constexpr int scale = 4;
    const QSize small((size.width() + scale - 1) / scale, (size.height() + scale - 1) / scale);
    QImage alpha(small, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter shapePainter(&alpha);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.scale(1.0 / scale, 1.0 / scale);
        shapePainter.fillPath(spec.path(QRectF(2 * blur, 2 * blur, size.width() - 4 * blur, size.height() - 4 * blur)),
                              Qt::black);
    }
    // Three box passes of half-width blur / 2 come close to a Gaussian of sigma blur / 2.
    for (int i = 0; i < 3; ++i)
        boxBlurAlpha(alpha, blur / 2 / scale);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    QPainter tint(&image);
    tint.setRenderHint(QPainter::SmoothPixmapTransform);
    tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    tint.drawImage(QRectF(0, 0, small.width() * scale, small.height() * scale), alpha);
    return image;
}

int ShadowUnderlay::cornerExtent() const
{
    const double shapeHeight = height() - 4 * blur;
    const double radius = m_spec.shape == GlassSpec::Shape::capsule ? shapeHeight / 2 : m_spec.radius;
    // The margin outside the shape, the corner's curve, then the blur's reach (under 1.5 blur) inside it.
    return 2 * blur + int(std::ceil(std::max(0.0, radius))) + 2 * blur;
}

void ShadowUnderlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintLayer(painter, event->region());
}

void ShadowUnderlay::paintLayer(QPainter &painter, const QRegion &region)
{
    const std::optional<QColor> colour = glassShadowColor(isDark(this), m_spec.shadow);
    if (!colour || width() <= 0 || height() <= 0)
        return;
    // Beyond `c` from every side the shadow is the same along each edge and flat in the middle: the shadow of
    // a surface a little longer than 2c on each side holds every piece (a shorter side is blurred whole). The
    // pieces are blurred at one pixel a point whatever the screen, as the blur's reach is in points.
    const int c = cornerExtent();
    m_pieces.make(size(), 1, QSize(c, c), *colour != m_colour, [&](QPainter &painter, const QRectF &rect) {
        painter.drawImage(rect.topLeft(), blurred(rect.size().toSize(), m_spec, *colour));
    });
    m_colour = *colour;
    m_pieces.paint(painter, region);
}

} // namespace pv
