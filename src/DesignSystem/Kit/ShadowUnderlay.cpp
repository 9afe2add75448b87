#include "DesignSystem/Kit/ShadowUnderlay.h"

#include "DesignSystem/Colors.h"

#include <QEvent>
#include <QPainter>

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
    follow();
}

bool ShadowUnderlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowUnderlay::follow()
{
    if (!m_target)
        return;
    const QRect rect = m_target->geometry().adjusted(-2 * blur, -2 * blur + offsetY, 2 * blur, 2 * blur + offsetY);
    if (rect.size() != size())
        m_cache = {};
    setGeometry(rect);
    setVisible(m_target->isVisible());
    stackUnder(m_target);
}

void ShadowUnderlay::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        m_cache = {};
    QWidget::changeEvent(event);
}

void ShadowUnderlay::paintEvent(QPaintEvent *)
{
    const std::optional<QColor> colour = glassShadowColor(isDark(this), m_spec.shadow);
    if (!colour || width() <= 0 || height() <= 0)
        return;
    if (m_cache.isNull()) {
        // A blurred outline has no fine detail: it is blurred at a quarter of the size and scaled up, which
        // costs a sixteenth of the full-size blur for a large card.
        constexpr int scale = 4;
        const QSize small((width() + scale - 1) / scale, (height() + scale - 1) / scale);
        QImage alpha(small, QImage::Format_Alpha8);
        alpha.fill(0);
        {
            QPainter shapePainter(&alpha);
            shapePainter.setRenderHint(QPainter::Antialiasing);
            shapePainter.scale(1.0 / scale, 1.0 / scale);
            shapePainter.fillPath(m_spec.path(QRectF(2 * blur, 2 * blur, width() - 4 * blur, height() - 4 * blur)),
                                  Qt::black);
        }
        // Three box passes of half-width blur / 2 come close to a Gaussian of sigma blur / 2.
        for (int i = 0; i < 3; ++i)
            boxBlurAlpha(alpha, blur / 2 / scale);
        m_cache = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_cache.fill(*colour);
        QPainter tint(&m_cache);
        tint.setRenderHint(QPainter::SmoothPixmapTransform);
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(QRectF(0, 0, small.width() * scale, small.height() * scale), alpha);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_cache);
}

} // namespace pv
