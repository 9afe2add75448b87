#include "DesignSystem/Kit/GlassShadow.h"

#include "DesignSystem/Kit/GlassPixmaps.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace glass_shadow {

QRect area(const QRect &surface)
{
    return surface.adjusted(-2 * blur, -2 * blur + offsetY, 2 * blur, 2 * blur + offsetY);
}

QImage blurred(QSize size, const GlassSpec &spec, const QColor &colour)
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

void paint(QPainter &painter, const QRect &surface, const GlassSpec &spec, const QColor &colour)
{
    const QRect shadow = area(surface);
    if (shadow.isEmpty() || colour.alpha() == 0)
        return;
    // Beyond the margin, the corner's curve and the blur's reach (under 1.5 blur) from every side, the shadow
    // is the same along each edge and flat in the middle. The piece is blurred at one pixel a point whatever
    // the screen, as the blur's reach is in points.
    const double radius = spec.shape == GlassSpec::Shape::capsule ? surface.height() / 2.0 : spec.radius;
    const int extent = 2 * blur + int(std::ceil(std::max(0.0, radius))) + 2 * blur;
    const QSize corner(extent, extent);
    const QSize piece = glass_pixmaps::pieceSize(shadow.size(), corner);
    const QString key = QStringLiteral("pv.glass.shadow/%1x%2/%3/%4")
                            .arg(piece.width())
                            .arg(piece.height())
                            .arg(spec.shape == GlassSpec::Shape::capsule ? QStringLiteral("c") : QString::number(spec.radius))
                            .arg(colour.rgba(), 8, 16, QLatin1Char('0'));
    const QPixmap pixmap = glass_pixmaps::cachedPiece(key, piece, 1, [&](QPainter &p, const QRectF &rect) {
        p.drawImage(rect.topLeft(), blurred(rect.size().toSize(), spec, colour));
    });
    glass_pixmaps::drawPiece(painter, shadow, pixmap, corner);
}

} // namespace glass_shadow

} // namespace pv
