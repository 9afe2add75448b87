/*
 * Turns a caption string into a premultiplied ARGB bitmap. The text is laid out line by line
 * first, its measured extent fixes the canvas size, and the same layout is then painted onto that
 * canvas. Padding, corner radius and shadow blur all scale with the font size. Boxed captions are
 * returned as painted, while unboxed ones first pass through a soft shadow step.
 */
#include "Tools/Video/Subtitles/CaptionImage.h"

#include "Tools/Shared/WatermarkGraphics.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace CaptionImage {

namespace {

constexpr double boxCornerRadius = 0.25; // × font size
constexpr double boxAlpha = 0.55;
constexpr double shadowBlurRadius = 0.14; // × font size
constexpr double shadowAlpha = 0.9;

QFont captionFont(double fontSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::DemiBold);
    // A pixel size must be above 0, so a size such as 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    return font;
}

QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before use; a null image is passed
    // on for the caller to check.
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

} // namespace

double horizontalPadding(bool boxed)
{
    return boxed ? 0.6 : 0.3;
}

double verticalPadding(bool boxed)
{
    return boxed ? 0.35 : 0.2;
}

std::optional<QImage> render(const QString &text, double fontSize, bool boxed, double maxWidth)
{
    // Writing !(x > 0) instead of x <= 0 also rejects NaN; infinity passes that test and needs the
    // isfinite checks.
    if (text.trimmed().isEmpty() || !(fontSize > 0) || !(maxWidth > 0) || !std::isfinite(fontSize)
        || !std::isfinite(maxWidth))
        return std::nullopt;

    QString laidOut = text;
    // QTextLayout breaks lines at the Unicode line separator, not at "\n".
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QImage measuringDevice = transparentCanvas(1, 1);
    QTextLayout layout(laidOut, captionFont(fontSize), &measuringDevice);
    QTextOption option(Qt::AlignHCenter);
    // Breaks inside a word only when no word boundary fits, so a long unspaced string still stays
    // within maxWidth.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double textHeight = 0;
    double widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        // The width has to be set before the height and natural width are read, because it decides
        // which text falls on this line.
        line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, textHeight));
        textHeight += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();

    // With maxWidth 900 and lines up to 300 wide, the layout centres them at 450; the shift of
    // -300 below moves that centre to 150, the middle of the text block.
    const double textWidth = std::min(widest, maxWidth);
    const double padX = horizontalPadding(boxed) * fontSize;
    const double padY = verticalPadding(boxed) * fontSize;
    const int width = int(std::ceil(textWidth + 2 * padX));
    const int height = int(std::ceil(textHeight + 2 * padY));
    if (width <= 0 || height <= 0)
        return std::nullopt;

    QImage image = transparentCanvas(width, height);
    if (image.isNull())
        return std::nullopt;
    {
        // The enclosing block ends the painter before the image is returned or handed to the
        // shadow step.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        if (boxed) {
            QPainterPath box;
            const double radius = boxCornerRadius * fontSize;
            box.addRoundedRect(QRectF(0, 0, width, height), radius, radius);
            painter.fillPath(box, QColor::fromRgbF(0, 0, 0, float(boxAlpha)));
        }
        painter.setPen(Qt::white);
        // Lines are centred within maxWidth; shift them so that they are centred within the text block.
        layout.draw(&painter, QPointF(padX - (maxWidth - textWidth) / 2.0, padY));
    }
    if (boxed)
        return image;
    QImage shadowed = WatermarkGraphics::withSoftShadow(image, shadowBlurRadius * fontSize, shadowAlpha);
    if (shadowed.isNull())
        return std::nullopt;
    return shadowed;
}

} // namespace CaptionImage
