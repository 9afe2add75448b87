/*
 * Renders labels into images and compares them pixel for pixel, to show that the layout a label
 * keeps between paints does not change what it draws. The first suite paints one label, applies a
 * change, paints it again and compares that with a second label that got the change before it ever
 * painted. The second suite compares a label with the same text drawn directly through QPainter,
 * on a first paint and again on a repeat. Both suites take their cases from tables of parameters
 * and share one helper that turns a label into an image.
 */
#include "DesignSystem/Kit/Label.h"

#include "DesignSystem/Appearance.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

namespace {

/// `label` rendered alone over white (not its window's background), at `ratio` device pixels per pixel.
QImage rendered(pv::Label &label, double ratio = 1.0)
{
    // The buffer is sized in device pixels: a 180 by 24 label at ratio 2 needs 360 by 48. Setting
    // the same ratio on the image keeps painting in the label's own coordinates, so it fills the
    // whole buffer.
    QImage image(label.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

const QString first = QStringLiteral("Caption 12 of 200 in English");
// Has to be too wide for one line of 180 pixels, or the cases about eliding, scaling and wrapping
// would have nothing to act on.
const QString longer = QStringLiteral("Listening and writing captions, made entirely on your computer");

// A label keeps its text as laid out for the last paint. After each kind of change, the label that painted
// before must paint exactly the pixels of a label made fresh with the same settings.
struct PaintCase {
    // Becomes the last part of the test's name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    const char *name;
    std::function<void(pv::Label &)> setup;  // on both labels, before either paints
    std::function<void(pv::Label &)> change; // on the kept label after its first paint, on the fresh one before
    double ratio = 1.0;                      // the device pixel ratio painted at after the change
};

class LabelPaint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(LabelPaint, PaintsWhatAFreshLabelPaintsAfterTheChange)
{
    const PaintCase &c = GetParam();
    const auto make = [&c](pv::Label &label) {
        // The size comes before the setup so that a case can replace it, as the wrapping cases do
        // with 180 by 70.
        label.resize(180, 24);
        if (c.setup)
            c.setup(label);
    };
    pv::Label kept(first, pv::TypeToken::body);
    make(kept);
    // This paint gives the label a layout to keep. Without it the kept label would be as fresh as
    // the other one, and the comparison would prove nothing.
    const QImage before = rendered(kept);
    // Called without a check, unlike the setup, so every case must supply a change. The device
    // pixel ratio case passes an empty lambda for that reason, and only its ratio differs.
    c.change(kept);
    const QImage after = rendered(kept, c.ratio);

    pv::Label fresh(first, pv::TypeToken::body);
    make(fresh);
    c.change(fresh);
    EXPECT_TRUE(after == rendered(fresh, c.ratio)) << "the kept layout outlived the change";
    EXPECT_FALSE(after == before) << "the case must change the pixels, or a stale layout would pass unseen";
}

// Mostly the digit 1, which many fonts draw narrower than their widest digit, so that equal cells
// visibly move the characters.
const QString digits = QStringLiteral("1111 of 1111");

// Each case changes one input of the layout or the paint, with a resize added where the new text
// needs the room. The setup makes that input matter: the elide mode shows only on a text that is
// too wide. In the mono figure case 1111 becomes 1112, which keeps both the length and the total
// width, so neither of these is enough to tell that the text changed.
INSTANTIATE_TEST_SUITE_P(
    Changes, LabelPaint,
    ::testing::Values(
        PaintCase{"text", {}, [](pv::Label &l) { l.setText(QStringLiteral("Caption 13 of 200 in English")); }},
        PaintCase{"longerTextElides", {}, [](pv::Label &l) { l.setText(longer); }},
        PaintCase{"narrower", {}, [](pv::Label &l) { l.resize(90, 24); }},
        PaintCase{"wider", [](pv::Label &l) { l.setText(longer); }, [](pv::Label &l) { l.resize(460, 24); }},
        PaintCase{"taller", {}, [](pv::Label &l) { l.resize(180, 40); }},
        PaintCase{"contentsMargins", {}, [](pv::Label &l) { l.setContentsMargins(7, 3, 0, 0); }},
        PaintCase{"token", {}, [](pv::Label &l) { l.setToken(pv::TypeToken::bodyStrong); }},
        PaintCase{"displayTokenMonoDigits", [](pv::Label &l) { l.setText(digits); },
                  [](pv::Label &l) { l.setToken(pv::TypeToken::displayM); l.resize(300, 40); }},
        PaintCase{"fontOverride", {}, [](pv::Label &l) { l.setFontOverride(15, QFont::Bold); }},
        PaintCase{"underline", {}, [](pv::Label &l) { l.setUnderline(true); }},
        PaintCase{"widgetFont", {}, [](pv::Label &l) {
                      QFont f = l.font();
                      f.setStyleStrategy(QFont::NoAntialias); // the label's font takes it from the widget's
                      l.setFont(f);
                  }},
        PaintCase{"elideMode", [](pv::Label &l) { l.setText(longer); }, [](pv::Label &l) { l.setElide(Qt::ElideMiddle); }},
        PaintCase{"minScale", [](pv::Label &l) { l.setText(longer); }, [](pv::Label &l) { l.setMinScale(0.6); }},
        PaintCase{"monoDigits", [](pv::Label &l) { l.setText(digits); }, [](pv::Label &l) { l.setMonoDigits(true); }},
        PaintCase{"monoFigure", [](pv::Label &l) { l.setText(digits); l.setMonoDigits(true); },
                  [](pv::Label &l) { l.setText(QStringLiteral("1112 of 1111")); }},
        PaintCase{"alignment", [](pv::Label &l) { l.setText(QStringLiteral("Caption 12")); },
                  [](pv::Label &l) { l.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); }},
        PaintCase{"wrapTwoLines", [](pv::Label &l) { l.setText(longer); },
                  [](pv::Label &l) { l.setMaxLines(2); l.resize(180, 48); }},
        PaintCase{"wrapToThreeLines", [](pv::Label &l) { l.setText(longer); l.setMaxLines(2); l.resize(180, 70); },
                  [](pv::Label &l) { l.setMaxLines(3); }},
        PaintCase{"wrapWithoutLimit", [](pv::Label &l) { l.setText(longer); l.setMaxLines(0); l.resize(180, 70); },
                  [](pv::Label &l) { l.resize(120, 70); }},
        PaintCase{"colour", {}, [](pv::Label &l) { l.setColor(pv::Dyn{Qt::red, Qt::red}); }},
        PaintCase{"palette", {}, [](pv::Label &l) { l.setPalette(pv::Appearance::makePalette(true)); }},
        PaintCase{"devicePixelRatio", {}, [](pv::Label &) {}, 2.0}),
    [](const auto &info) { return std::string(info.param.name); });

// What the painter's own text calls paint for a single-line label: the whole text in its contents rectangle,
// elided when wider, or mono digits one character to a cell as wide as the widest digit.
QImage paintedByPainterCalls(const pv::Label &label, Qt::Alignment alignment)
{
    // Same size, format and white ground as a label rendered at ratio 1, because the two images
    // are compared whole.
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Takes the font from the token alone and elides on the right, so the label handed in must
    // have no font override, underline, other elide mode or smaller scale.
    const QFont font = pv::font(label.token());
    painter.setFont(font);
    painter.setPen(label.effectiveColor());
    const QRectF area(label.contentsRect());
    const QFontMetricsF metrics(font);
    if (!label.monoDigits()) {
        const bool fits = metrics.horizontalAdvance(label.text()) <= area.width();
        // Without the single-line flag, drawText starts a new line at a line feed, which is what
        // the line break case relies on.
        painter.drawText(area, int(alignment), fits ? label.text() : metrics.elidedText(label.text(), Qt::ElideRight, area.width()));
        return image;
    }
    double cell = 0;
    for (const QChar digit : QStringLiteral("0123456789"))
        cell = std::max(cell, metrics.horizontalAdvance(digit));
    // Digits count as one cell each and other characters as their own advance. With a cell of 8,
    // and 20 for the two spaces and the letters of "1111 of 1111", the total is 8 × 8 + 20 = 84.
    // Centred in a width of 200, the text then starts at 58.
    double total = 0;
    for (const QChar ch : label.text())
        total += ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
    double x = area.left();
    if (alignment & Qt::AlignHCenter)
        x += (area.width() - total) / 2;
    else if (alignment & Qt::AlignRight)
        x += area.width() - total;
    // Centres the line whatever the vertical alignment, so mono cases must ask for vertical
    // centring. In a height of 24, a font 16 high with an ascent of 12 gets its baseline at 4 + 12
    // = 16.
    const double baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    for (const QChar ch : label.text()) {
        // Centres a narrow digit in its cell: one 5 wide in a cell of 8 is drawn 1.5 further
        // right, while x still moves on by the full 8.
        const double inset = ch.isDigit() ? (cell - metrics.horizontalAdvance(ch)) / 2 : 0;
        painter.drawText(QPointF(x + inset, baseline), QString(ch));
        x += ch.isDigit() ? cell : metrics.horizontalAdvance(ch);
    }
    return image;
}

struct PlacementCase {
    const char *name;
    QString text;
    Qt::Alignment alignment;
    QSize size;
    bool mono = false;
};

class LabelPlacement : public ::testing::TestWithParam<PlacementCase> {};

// The kept layout places every glyph where the painter's own text calls would.
TEST_P(LabelPlacement, MatchesThePaintersOwnTextCalls)
{
    const PlacementCase &c = GetParam();
    pv::Label label(c.text, pv::TypeToken::body);
    label.setAlignment(c.alignment);
    label.setMonoDigits(c.mono);
    label.resize(c.size);
    // Drawn after the setters, since it reads the size, text, colour and mono setting back from
    // the label.
    const QImage expected = paintedByPainterCalls(label, c.alignment);
    EXPECT_TRUE(rendered(label) == expected);
    EXPECT_TRUE(rendered(label) == expected) << "painted again from the kept layout";
}

// The odd sizes leave half pixels when centred: a text 16 high in a height of 27 starts at 5.5,
// where a different rounding would show.
INSTANTIATE_TEST_SUITE_P(
    Placements, LabelPlacement,
    ::testing::Values(PlacementCase{"leftCentred", first, Qt::AlignLeft | Qt::AlignVCenter, {240, 24}},
                      PlacementCase{"leftCentredOddHeight", first, Qt::AlignLeft | Qt::AlignVCenter, {240, 27}},
                      PlacementCase{"middle", first, Qt::AlignCenter, {241, 31}},
                      PlacementCase{"rightCentred", first, Qt::AlignRight | Qt::AlignVCenter, {240, 24}},
                      PlacementCase{"topMiddle", first, Qt::AlignHCenter | Qt::AlignTop, {240, 40}},
                      PlacementCase{"bottomRight", first, Qt::AlignRight | Qt::AlignBottom, {240, 40}},
                      PlacementCase{"shorterThanTheFont", first, Qt::AlignLeft | Qt::AlignVCenter, {240, 9}},
                      PlacementCase{"elided", longer, Qt::AlignLeft | Qt::AlignVCenter, {150, 24}},
                      PlacementCase{"lineBreak", QStringLiteral("two\nlines"), Qt::AlignLeft | Qt::AlignVCenter, {240, 50}},
                      PlacementCase{"monoLeft", digits, Qt::AlignLeft | Qt::AlignVCenter, {200, 24}, true},
                      PlacementCase{"monoMiddle", digits, Qt::AlignCenter, {200, 25}, true},
                      PlacementCase{"monoRight", digits, Qt::AlignRight | Qt::AlignVCenter, {200, 24}, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
