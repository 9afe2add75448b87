/*
 * Measures how well painted text stands out, from pixels alone. `shownTexts` paints each
 * descendant widget into a `TextBoxDevice`, whose engine keeps only the text boxes. `read` then
 * paints that widget once more on a transparent image to tell glyph pixels from ground, and looks
 * up the same positions in the picture `render` took of the window. Both images share
 * `pixelRatio`, and widget positions are mapped anew in `read`, so the window must keep its layout
 * and texts between the three calls.
 */
#include "UI/TextContrast.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TextContrast {

namespace {

// Shared by `render` and `read`: a shot taken at another scale would be indexed at the wrong
// pixels.
constexpr qreal pixelRatio = 2;
// How far around a glyph pixel, in device pixels, the colour it lies on is read.
constexpr int reach = 3;

// Undoes the sRGB transfer curve for a channel in 0…1; 0.5 gives about 0.214.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black 0. Alpha is ignored.
double luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Walks from the widget itself up to, but not including, `window`: an effect on the window does
// not count.
bool drawnThroughEffect(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
        if (w->graphicsEffect())
            return true;
    return false;
}

// `visibleRegion` is empty for a widget that is not on screen, so the window has to be shown
// first; it also drops widgets clipped away or covered whole.
bool shown(const QWidget *widget, const QWidget *window)
{
    return widget->isVisibleTo(window) && widget->isEnabled() && !widget->visibleRegion().isEmpty()
        && !drawnThroughEffect(widget, window);
}

QString nameOf(const QWidget *widget, const QString &text)
{
    return QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
}

/// How far a painted pixel lies from the widget's own colour: the largest difference of a premultiplied
/// channel, alpha included. A glyph painted over the widget's own colour only adds to its alpha, so a pixel
/// fainter than it (at the rounded edge of a face, or beyond it) is no glyph: 0.
int distance(QRgb pixel, QRgb own)
{
    if (qAlpha(pixel) < qAlpha(own))
        return 0;
    // Alpha has to count: black text over a transparent own colour differs in alpha alone, by 255
    // where covered whole and about 128 where half covered.
    return std::max({std::abs(qRed(pixel) - qRed(own)), std::abs(qGreen(pixel) - qGreen(own)),
                     std::abs(qBlue(pixel) - qBlue(own)), std::abs(qAlpha(pixel) - qAlpha(own))});
}

/// A paint engine that keeps where each text it is asked to draw lies, and draws nothing.
class TextBoxRecorder final : public QPaintEngine {
public:
    TextBoxRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // QPainter stays inactive unless this returns true.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // The transform is valid in `state` only when flagged dirty, so the last one is kept for the
    // texts that follow.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    Type type() const override { return QPaintEngine::User; }

    // `at` is the left end of the baseline. With a baseline at y 20, ascent 12 and descent 4, the
    // box starts at y 8 and is 16 high. Blank items have no glyphs to measure and are skipped.
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        if (item.text().trimmed().isEmpty())
            return;
        const QFontMetricsF metrics(item.font());
        const QRectF box(at.x(), at.y() - metrics.ascent(), item.width(), metrics.ascent() + metrics.descent());
        boxes.append({m_transform.mapRect(box), item.text()});
    }
    // Everything but text is dropped. Left to the base class, several of these would be broken
    // down into paths, polygons or tiles.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawLines(const QLineF *, int) override {}
    void drawPoints(const QPointF *, int) override {}

    QList<std::pair<QRectF, QString>> boxes;

private:
    QTransform m_transform;
};

/// A device of a widget's size, at one pixel a point, that paints through `TextBoxRecorder`.
class TextBoxDevice final : public QPaintDevice {
public:
    explicit TextBoxDevice(QSize size) : m_size(size) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<std::pair<QRectF, QString>> &boxes() const { return m_engine.boxes; }

protected:
    // 96 dots an inch and a ratio of 1 keep the recorded boxes in the widget's own points. The
    // millimetres follow from that: 960 points are 254 mm.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        }
        return 0;
    }

private:
    QSize m_size;
    // Mutable because `paintEngine()` is const yet must hand out an engine that records.
    mutable TextBoxRecorder m_engine;
};

} // namespace

// The order of the colours does not matter. The range is 1 for equal luminance to 21 for black on
// white (1.05 / 0.05).
double ratio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QList<ShownText> shownTexts(QWidget *window)
{
    QList<ShownText> texts;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!shown(widget, window))
            continue;
        TextBoxDevice device(widget->size());
        // Empty flags leave out children and background, so a text is listed under the widget that
        // paints it and not again under its parents.
        widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
        for (const auto &[box, text] : device.boxes())
            texts.append({widget, box.toAlignedRect().intersected(widget->rect()), nameOf(widget, text)});
    }
    return texts;
}

QImage render(QWidget *window, const QColor &under)
{
    QImage shot(window->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(pixelRatio);
    shot.fill(under);
    window->render(&shot);
    // Dropping the alpha channel makes the colours read from the shot opaque, as `ratio` expects.
    return shot.convertToFormat(QImage::Format_RGB32);
}

std::optional<Reading> read(const QImage &shot, QWidget *window, const ShownText &text)
{
    if (!text.widget)
        return std::nullopt;
    // The widget alone: its glyphs over what it paints itself (nothing, for a label; its face, for a button).
    QImage alone(text.widget->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    alone.setDevicePixelRatio(pixelRatio);
    alone.fill(Qt::transparent);
    text.widget->render(&alone, QPoint(), QRegion(), QWidget::RenderFlags());

    // Debugging aid: saves the widget's image and the matching part of the shot under one number.
    // The folder must exist, as `QImage::save` creates none.
    if (qEnvironmentVariableIsSet("DUMPTEXT") && text.name.contains(qEnvironmentVariable("DUMPTEXT"))) {
        static int n = 0;
        alone.save(QStringLiteral("/tmp/contrast/dump-alone-%1.png").arg(n));
        shot.copy(QRect(text.widget->mapTo(window, QPoint()) * pixelRatio, alone.size())).save(QStringLiteral("/tmp/contrast/dump-shot-%1.png").arg(n));
        qInfo() << "dump" << n++ << text.name << text.area;
    }
    const QRect area = QRect(text.area.topLeft() * pixelRatio, text.area.size() * pixelRatio).intersected(alone.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[alone.pixel(x, y)];
    if (counts.isEmpty())
        return std::nullopt;
    // The most common colour is taken as the ground, which holds while glyphs cover less of the
    // area than what lies behind them.
    const QRgb own = std::max_element(counts.cbegin(), counts.cend(), [](int a, int b) { return a < b; }).key();
    int farthest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            farthest = std::max(farthest, distance(alone.pixel(x, y), own));
    // Nothing stands out from the ground, so there is no glyph to read.
    if (farthest == 0)
        return std::nullopt;

    // This region is in points, hence the division by `pixelRatio` at each lookup; `offset` is in
    // device pixels of the shot.
    const QRegion visible = text.widget->visibleRegion();
    const QPoint offset = text.widget->mapTo(window, QPoint()) * pixelRatio;
    std::vector<double> ratios;
    double red = 0, green = 0, blue = 0;
    int aroundCount = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // A glyph pixel covered whole: the text's own colour shows there.
            if (distance(alone.pixel(x, y), own) != farthest || !visible.contains(QPoint(x, y) / pixelRatio))
                continue;
            // Averages the ground in the 7 × 7 square around the glyph pixel. Only pixels of
            // exactly the own colour count: softened glyph edges would mix the text's colour in,
            // and covered ones would show another widget.
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const QPoint at(x + dx, y + dy);
                    if (!alone.rect().contains(at) || alone.pixel(at) != own || !shot.rect().contains(offset + at)
                        || !visible.contains(at / pixelRatio))
                        continue;
                    const QColor lying = shot.pixelColor(offset + at);
                    r += lying.redF();
                    g += lying.greenF();
                    b += lying.blueF();
                    ++n;
                }
            }
            if (n == 0 || !shot.rect().contains(offset + QPoint(x, y)))
                continue;
            const QColor under = QColor::fromRgbF(float(r / n), float(g / n), float(b / n));
            ratios.push_back(ratio(shot.pixelColor(offset + QPoint(x, y)), under));
            red += under.redF();
            green += under.greenF();
            blue += under.blueF();
            ++aroundCount;
        }
    }
    if (ratios.empty())
        return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    // With 50 ratios this takes index 5, the sixth lowest; with fewer than ten, the lowest.
    // `aroundCount` equals the number of ratios, so it is not zero here.
    return Reading{ratios[ratios.size() / 10],
                   QColor::fromRgbF(float(red / aroundCount), float(green / aroundCount), float(blue / aroundCount))};
}

} // namespace TextContrast
