#include "Tools/Shared/WatermarkGraphics.h"

#include "Platform/Imaging/ImageFile.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace WatermarkGraphics {

namespace {

// 72 dots per inch makes one point of a font exactly one pixel of the image it is drawn into.
constexpr int pointPerPixelDotsPerMeter = 2835;

QImage makeCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDotsPerMeterX(pointPerPixelDotsPerMeter);
    image.setDotsPerMeterY(pointPerPixelDotsPerMeter);
    image.fill(Qt::transparent);
    return image;
}

// Families this computer may offer for the rounded design; the first installed one is used.
const QStringList &roundedFamilies()
{
    static const QStringList families{QStringLiteral("Nunito"), QStringLiteral("Varela Round"),
                                      QStringLiteral("M PLUS Rounded 1c"), QStringLiteral("Comfortaa"),
                                      QStringLiteral("Quicksand")};
    return families;
}

std::optional<QString> installedFamily(const QStringList &candidates)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return std::nullopt;
}

// The family actually drawn for `font` when its glyphs all have one width, it scales smoothly and it writes
// Latin text; nothing otherwise. A name can stand for another family: the desktop's "monospace" may resolve
// to a family whose files do not say it is fixed-pitch.
std::optional<QString> drawnFixedPitchFamily(const QFont &font)
{
    const QFontInfo drawn(font);
    const QString family = drawn.family();
    if (drawn.fixedPitch() && QFontDatabase::isSmoothlyScalable(family)
        && QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin))
        return family;
    return std::nullopt;
}

// A family whose glyphs all have one width: the desktop's fixed font when the family it resolves to is one,
// otherwise the first installed family that is. Nothing when the computer has none.
std::optional<QString> fixedPitchFamily()
{
    if (const auto preferred = drawnFixedPitchFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont)))
        return preferred;
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family))
            continue;
        if (const auto drawn = drawnFixedPitchFamily(QFont(family)))
            return drawn;
    }
    return std::nullopt;
}

// One pass of a box blur of radius r along rows (horizontal) or columns, treating everything outside the
// image as transparent.
void boxBlur(const std::vector<float> &source, std::vector<float> &target, int width, int height, int radius,
             bool horizontal)
{
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const float scale = 1.0f / float(2 * radius + 1);
    std::vector<float> prefix(size_t(length) + 1);
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) {
            return horizontal ? size_t(line) * size_t(width) + size_t(i) : size_t(i) * size_t(width) + size_t(line);
        };
        prefix[0] = 0;
        for (int i = 0; i < length; ++i)
            prefix[size_t(i) + 1] = prefix[size_t(i)] + source[at(i)];
        for (int i = 0; i < length; ++i) {
            const int first = std::max(i - radius, 0);
            const int last = std::min(i + radius, length - 1);
            target[at(i)] = (prefix[size_t(last) + 1] - prefix[size_t(first)]) * scale;
        }
    }
}

// A Gaussian blur of standard deviation sigma, approximated by three box blurs in each direction.
void gaussianBlur(std::vector<float> &plane, int width, int height, double sigma)
{
    if (sigma < 0.5)
        return;
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double lowerCount =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4.0);
    const int lowerPasses = int(std::lround(lowerCount));
    std::vector<float> scratch(plane.size());
    for (int pass = 0; pass < passes; ++pass) {
        const int radius = ((pass < lowerPasses ? lower : upper) - 1) / 2;
        if (radius < 1)
            continue;
        boxBlur(plane, scratch, width, height, radius, true);
        boxBlur(scratch, plane, width, height, radius, false);
    }
}

// Black at `opacity` of the text's blurred coverage, under the text; `blurRadius` is the shadow's blur radius.
QImage withShadow(const QImage &textLayer, double blurRadius, double opacity)
{
    const int width = textLayer.width();
    const int height = textLayer.height();
    std::vector<float> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(textLayer.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * size_t(width) + size_t(x)] = float(qAlpha(row[x]));
    }
    gaussianBlur(alpha, width, height, blurRadius / 2.0);

    QImage result = makeCanvas(width, height);
    if (result.isNull())
        return result;
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float shadow = float(opacity) * alpha[size_t(y) * size_t(width) + size_t(x)];
            row[x] = qRgba(0, 0, 0, std::clamp(int(std::lround(shadow)), 0, 255));
        }
    }
    QPainter painter(&result);
    painter.drawImage(0, 0, textLayer);
    painter.end();
    return result;
}

// Line breaks of any platform become the layout's own forced breaks.
QString withLayoutBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    return text;
}

} // namespace

std::optional<QImage> loadImage(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    // The imaging layer reads every picture type we take in (HEIC included) and applies no orientation.
    QImage image = ImageFile::readStored(url.toLocalFile());
    if (image.isNull())
        return std::nullopt;
    return image;
}

QFont font(double size, bool bold, bool italic, WatermarkFontDesign design)
{
    QFont result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    result.setStyleHint(QFont::SansSerif);
    switch (design) {
    case WatermarkFontDesign::system:
        break;
    case WatermarkFontDesign::serif:
        // "serif" is the desktop's own serif alias; the hint picks a serif where the alias is unknown.
        result.setFamilies({QStringLiteral("serif")});
        result.setStyleHint(QFont::Serif);
        break;
    case WatermarkFontDesign::rounded:
        if (const auto family = installedFamily(roundedFamilies()))
            result.setFamilies({*family});
        break;
    case WatermarkFontDesign::monospaced: {
        if (const auto family = fixedPitchFamily()) {
            result.setFamilies({*family});
        } else {
            const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            result.setFamilies(fixed.families().isEmpty() ? QStringList{fixed.family()} : fixed.families());
        }
        result.setStyleHint(QFont::Monospace);
        result.setFixedPitch(true);
        break;
    }
    }
    result.setWeight(bold ? QFont::Bold : QFont::Normal);
    result.setItalic(italic);
    if (size > 0)
        result.setPointSizeF(size);
    return result;
}

std::optional<QImage> textImage(const QString &text, double fontSize, const RGBAColor &color, bool bold,
                                bool italic, WatermarkFontDesign design, double maxWidth)
{
    if (text.isEmpty() || !(fontSize > 0) || !(maxWidth > 0) || !std::isfinite(fontSize) || !std::isfinite(maxWidth))
        return std::nullopt;

    // Fonts are measured against a device of the same resolution as the canvas.
    const QImage measuringDevice = makeCanvas(1, 1);
    QTextLayout layout(withLayoutBreaks(text), font(fontSize, bold, italic, design), &measuringDevice);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    double widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();

    const double suggestedWidth = std::min(widest, maxWidth);
    const double margin = 0.3 * fontSize;
    const int width = int(std::ceil(suggestedWidth + 2 * margin));
    const int bitmapHeight = int(std::ceil(height + 2 * margin));
    if (width <= 0 || bitmapHeight <= 0 || suggestedWidth <= 0)
        return std::nullopt;

    QImage textLayer = makeCanvas(width, bitmapHeight);
    if (textLayer.isNull())
        return std::nullopt;
    {
        QPainter painter(&textLayer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setPen(color.qColor());
        // Lines are centred within maxWidth; shift them so they are centred within the bitmap instead.
        layout.draw(&painter, QPointF(margin - (maxWidth - suggestedWidth) / 2.0, margin));
    }
    QImage result = withShadow(textLayer, 0.12 * fontSize, 0.8);
    if (result.isNull())
        return std::nullopt;
    return result;
}

QImage withSoftShadow(const QImage &layer, double blurRadius, double opacity)
{
    return withShadow(layer, blurRadius, opacity);
}

QSizeF logoSize(const WatermarkPlacement &placement, const QSize &logoPixels, double frameWidth)
{
    const double aspect =
        std::max(double(logoPixels.width()) / double(std::max(logoPixels.height(), 1)), 0.0001);
    const double width = placement.sizeFraction * frameWidth;
    return QSizeF(width, width / aspect);
}

QRectF layerRectBottomUp(const WatermarkPlacement &placement, const QSizeF &layerSize, const QSizeF &frame)
{
    const double x = std::round(placement.centerX * frame.width() - layerSize.width() / 2.0);
    const double y = std::round(frame.height() - placement.centerY * frame.height() - layerSize.height() / 2.0);
    return QRectF(x, y, layerSize.width(), layerSize.height());
}

QRectF layerRectTopDown(const WatermarkPlacement &placement, const QSizeF &layerSize, const QSizeF &frame)
{
    const QRectF bottomUp = layerRectBottomUp(placement, layerSize, frame);
    return QRectF(bottomUp.x(), frame.height() - bottomUp.y() - bottomUp.height(), bottomUp.width(),
                  bottomUp.height());
}

} // namespace WatermarkGraphics
