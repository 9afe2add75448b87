/*
 * Draws the current caption over a picture whose rectangle is asked for anew through `m_picture`.
 * Setters and resizes merely schedule a paint; `paintEvent` asks `captionRect`, which gets the
 * image from `image()`, and that renders again when the text, size, box, width or pixel ratio
 * differ from the cached key.
 */
#include "UI/Subtitles/CaptionOverlay.h"

#include "Tools/Video/Subtitles/CaptionImage.h"

#include <QPainter>

CaptionOverlay::CaptionOverlay(std::function<QRect()> picture, QWidget *parent)
    : QWidget(parent), m_picture(std::move(picture))
{
    setObjectName(QStringLiteral("subtitlePreview.caption"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

QRectF CaptionOverlay::placement(const QRectF &picture, const QSizeF &size, CaptionPosition position)
{
    // For a picture 500 high from 0 the margin is 30: an image 40 high starts at 30 at the top, or
    // at 500 - 30 - 40 = 430 at the bottom.
    const double margin = 0.06 * picture.height();
    const double x = picture.center().x() - size.width() / 2;
    const double y = position == CaptionPosition::top ? picture.top() + margin : picture.bottom() - margin - size.height();
    return {QPointF(x, y), size};
}

void CaptionOverlay::setCaption(const std::optional<QString> &text)
{
    if (text == m_text)
        return;
    m_text = text;
    paintedTextChanged(this);
    update();
}

void CaptionOverlay::setStyle(const SubtitleStyle &style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
}

const QImage &CaptionOverlay::image() const
{
    const QRect picture = m_picture();
    const double dpr = devicePixelRatioF();
    const double size = CaptionFontSizes::points(m_style.fontSize, picture.height());
    // The position is left out, since it moves the image without changing it; the picture's height
    // counts through the font size.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(m_text.value_or(QString()))
                            .arg(size)
                            .arg(m_style.backgroundBox)
                            .arg(picture.width())
                            .arg(dpr);
    if (key != m_imageKey) {
        // Stored before rendering, so a failed render is not tried again on each paint.
        m_imageKey = key;
        m_image = {};
        if (m_text && picture.width() > 0) {
            // Rendered at device pixels so the caption is as sharp as the burnt-in one.
            if (const auto rendered = CaptionImage::render(*m_text, size * dpr, m_style.backgroundBox, 0.9 * picture.width() * dpr)) {
                m_image = *rendered;
                m_image.setDevicePixelRatio(dpr);
            }
        }
    }
    return m_image;
}

QRectF CaptionOverlay::captionRect() const
{
    const QImage &shown = image();
    if (shown.isNull())
        return {};
    return placement(m_picture(), shown.deviceIndependentSize(), m_style.position);
}

void CaptionOverlay::paintEvent(QPaintEvent *)
{
    const QRectF where = captionRect();
    if (where.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(where, image());
}

void CaptionOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    invalidate();
}

void CaptionOverlay::invalidate()
{
    // A built key contains separators and is never empty, so clearing it forces a new render.
    m_imageKey.clear();
    update();
}
