/*
 * Compares, pixel for pixel, text drawn through RowTexts with the same text drawn by
 * QPainter::drawText. Each case paints both ways into fresh white images of equal size, font and
 * pixel ratio, so two pictures can differ only in how the text got there. One RowTexts object
 * lives through all three comparisons of a case, and their order counts: the second paint meets
 * what the first left behind, the third asks for the same text 30 px lower.
 */
#include "UI/Stage/RowTexts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

struct RowTextCase {
    const char *name;
    QString text;
    QRectF rect;
    Qt::Alignment alignment;
    std::optional<Qt::TextElideMode> elide;
    double ratio;
};

class RowText : public ::testing::TestWithParam<RowTextCase> {};

/// A 320 × 80 picture painted with `paint`, in the queue's text font, at `ratio`.
QImage painted(double ratio, const std::function<void(QPainter &)> &paint)
{
    // The buffer is sized in device pixels while painting stays in logical ones: at ratio 2 it is
    // 640 × 160, still addressed as 320 × 80. The ratio is set before the painter opens, because
    // the painter takes its scale from the image then.
    QImage image(QSize(320, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    paint(painter);
    return image;
}

// A kept text must land on the very pixels the painter's own call puts it on: drawn fresh, drawn again from
// what was kept, and drawn kept in another row (as a list's rows share their texts).
TEST_P(RowText, PaintsWhatDrawTextPaints)
{
    const RowTextCase &c = GetParam();
    const auto direct = [&](const QRectF &rect) {
        return painted(c.ratio, [&](QPainter &painter) {
            const QString shown = c.elide ? QFontMetricsF(painter.font()).elidedText(c.text, *c.elide, rect.width()) : c.text;
            painter.drawText(rect, int(c.alignment), shown);
        });
    };
    RowTexts kept;
    const auto viaKept = [&](const QRectF &rect) {
        return painted(c.ratio, [&](QPainter &painter) { kept.draw(painter, rect, c.alignment, c.text, c.elide); });
    };
    // The tallest case spans y 10 to 50, so its second row ends at 80, exactly the picture's
    // height.
    const QRectF below = c.rect.translated(0, 30);
    EXPECT_EQ(viaKept(c.rect), direct(c.rect)) << "first paint";
    EXPECT_EQ(viaKept(c.rect), direct(c.rect)) << "kept paint";
    EXPECT_EQ(viaKept(below), direct(below)) << "another row";
}

const QString name = QStringLiteral("holiday-footage-from-the-coast-2024-final-version.mp4");

INSTANTIATE_TEST_SUITE_P(
    Texts, RowText,
    testing::Values(RowTextCase{"leftCentred", QStringLiteral("Waiting"), QRectF(10, 10, 190, 40), Qt::AlignLeft | Qt::AlignVCenter, {}, 1},
                    RowTextCase{"rightCentred", QStringLiteral("~1.2 MB"), QRectF(100, 10, 100, 40), Qt::AlignRight | Qt::AlignVCenter, {}, 1},
                    RowTextCase{"elidedInTheMiddle", name, QRectF(10, 10, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle, 1},
                    RowTextCase{"fitsUnelided", QStringLiteral("clip.mp4"), QRectF(10, 10, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight, 1},
                    RowTextCase{"elidedAtTwice", name, QRectF(10, 10, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight, 2},
                    RowTextCase{"tooWideUnelidedIsClipped", name, QRectF(10, 10, 120, 20), Qt::AlignLeft | Qt::AlignVCenter, {}, 1}),
    [](const testing::TestParamInfo<RowTextCase> &info) { return std::string(info.param.name); });

} // namespace
