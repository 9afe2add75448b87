// Frames composed directly in the encoder's 4:2:0 format against the same frames painted: for every kind of
// layer the direct path handles (and one it leaves to painting), both give the same picture within the
// rounding of edges to whole pixels and the different scalers.

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/ComposedVideoSource.h"
#include "Platform/Media/MediaAsset.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QPainter>
#include <QRadialGradient>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

/// 0.4 s of a smooth diagonal gradient with a yellow box on it, 320×240, tagged BT.709.
QString gradientClip()
{
    return MediaFixtures::clip(
        QStringLiteral("gradient-box-709.mp4"),
        {"-f", "lavfi", "-i",
         "gradients=s=320x240:c0=0xe04020:c1=0x2060e0:x0=0:y0=0:x1=320:y1=240:d=0.4:r=25:speed=0.00001", "-vf",
         "drawbox=x=120:y=90:w=80:h=60:color=yellow:t=fill", "-c:v", "libx264", "-crf", "12", "-pix_fmt", "yuv420p",
         "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709"});
}

/// A green disc fading out to transparent at its rim, over a transparent square.
QImage logo()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QRadialGradient disc(QPointF(32, 32), 30);
    disc.setColorAt(0.0, QColor(40, 220, 60, 255));
    disc.setColorAt(0.7, QColor(40, 220, 60, 200));
    disc.setColorAt(1.0, QColor(40, 220, 60, 0));
    painter.setBrush(disc);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(32, 32), 30, 30);
    return image;
}

struct Case {
    const char *name;
    QSize renderSize;
    QTransform transform;
    std::optional<QRectF> crop;
    /// Where the logo goes (none when empty) and its opacity.
    QRectF logoFrame;
    double logoOpacity = 1.0;
    /// Whether the frames can be composed without painting.
    bool direct;
    PixelFormat format = PixelFormat::yuv420p;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

/// Whether `point` lies within `margin` of the outline of `area`.
bool nearOutline(QPointF point, const QRectF &area, double margin)
{
    const bool alongX = point.x() > area.left() - margin && point.x() < area.right() + margin;
    const bool alongY = point.y() > area.top() - margin && point.y() < area.bottom() + margin;
    const bool byVertical = std::abs(point.x() - area.left()) < margin || std::abs(point.x() - area.right()) < margin;
    const bool byHorizontal = std::abs(point.y() - area.top()) < margin || std::abs(point.y() - area.bottom()) < margin;
    return (alongY && byVertical) || (alongX && byHorizontal);
}

/// Per plane of two 4:2:0 frames: the mean absolute difference of their samples in 8-bit steps and the share
/// more than 24 steps apart. The painted path goes through 8-bit RGB and back, which alone shifts samples by
/// one or two steps, more on processors whose scalers round less exactly, so the mean allows for that.
/// Samples beside the given outlines (the placed picture and the box inside it) are left out: the direct path
/// cuts on whole pixels, so there it puts a sharp edge up to a pixel away from where painting blends a
/// fractional one and filters the chroma across it.
struct Difference {
    double mean = 0;
    double farShare = 0;
};

Difference difference(const VideoFrame &a, const VideoFrame &b, int plane, const QList<QRectF> &outlines)
{
    const int step = plane == 0 ? 1 : 2;
    const int width = (a.size().width() + step - 1) / step;
    const int height = (a.size().height() + step - 1) / step;
    const bool wide = a.format() == PixelFormat::yuv420p10;
    const auto sample = [&](const VideoFrame &frame, int x, int y) {
        const std::uint8_t *row = frame.plane(plane) + std::ptrdiff_t(y) * frame.stride(plane);
        return wide ? reinterpret_cast<const std::uint16_t *>(row)[x] / 4.0 : double(row[x]);
    };
    double total = 0;
    int far = 0;
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QPointF at((x + 0.5) * step, (y + 0.5) * step);
            if (std::any_of(outlines.begin(), outlines.end(),
                            [&](const QRectF &outline) { return nearOutline(at, outline, 2.0 * step); }))
                continue;
            const double delta = std::abs(sample(a, x, y) - sample(b, x, y));
            total += delta;
            far += delta > 24 ? 1 : 0;
            ++count;
        }
    }
    return {total / std::max(count, 1), double(far) / std::max(count, 1)};
}

class PlanarComposition : public TestSandbox, public ::testing::WithParamInterface<Case> {
protected:
    /// Every frame of the case's composition in yuv420p, and how many of them were painted. `painted` forces
    /// painting with an overlay from the provider that draws nothing.
    std::pair<QList<VideoFrame>, std::int64_t> frames(const QString &clip, bool painted) const
    {
        const MediaAsset asset = MediaAsset::open(clip, CancelToken::none());
        Composition composition;
        CompositionTrack *track = composition.addTrack(TrackKind::video);
        track->insertTimeRange(CompositionTime::range(0, 0.4), clip, *asset.firstTrack(TrackKind::video),
                               CompositionTime::fromSeconds(0));
        VideoLayerInstruction layer;
        layer.trackID = track->trackID();
        layer.transforms << TimedTransform{CompositionTime::fromSeconds(0), GetParam().transform};
        layer.crop = GetParam().crop;
        VideoInstruction instruction;
        instruction.timeRange = CompositionTime::range(0, 0.4);
        instruction.layers << layer;
        instruction.backgroundColor = QColor(200, 40, 160);
        VideoComposition video;
        video.renderSize = GetParam().renderSize;
        video.frameDuration = Rational{1, 25};
        video.instructions << instruction;
        if (!GetParam().logoFrame.isEmpty())
            video.overlays << VideoOverlay{logo(), GetParam().logoFrame, GetParam().logoOpacity};

        ComposedVideoSource source(composition, video, composition.duration(), CancelToken::none());
        source.setPixelFormat(GetParam().format);
        if (painted) {
            source.setOverlayProvider([](const MediaTime &) {
                return QList<VideoOverlay>{VideoOverlay{logo(), QRectF(0, 0, 8, 8), 0.0}};
            });
        }
        QList<VideoFrame> made;
        while (std::optional<VideoFrame> frame = source.next())
            made << *frame;
        return {made, source.paintedFrameCount()};
    }
};

TEST_P(PlanarComposition, DirectAndPaintedFramesAgree)
{
    const QString clip = gradientClip();
    ASSERT_FALSE(clip.isEmpty());
    const auto [direct, directPainted] = frames(clip, false);
    const auto [painted, paintedCount] = frames(clip, true);
    ASSERT_EQ(direct.size(), 10);
    ASSERT_EQ(painted.size(), direct.size());
    EXPECT_EQ(paintedCount, painted.size());
    EXPECT_EQ(directPainted, GetParam().direct ? 0 : direct.size());

    const QRectF whole(0, 0, 320, 240);
    const QRectF placed = GetParam()
                              .transform.mapRect(GetParam().crop ? GetParam().crop->intersected(whole) : whole)
                              .intersected(QRectF(QPointF(0, 0), QSizeF(GetParam().renderSize)));
    const QRectF box = GetParam().transform.mapRect(QRectF(120, 90, 80, 60));
    for (qsizetype i = 0; i < direct.size(); i += 3) {
        const VideoFrame &a = direct.at(i);
        const VideoFrame &b = painted.at(i);
        ASSERT_EQ(a.format(), GetParam().format);
        ASSERT_EQ(b.format(), GetParam().format);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(a.time(), b.time());
        for (int plane = 0; plane < 3; ++plane) {
            const Difference found = difference(a, b, plane, {placed, box});
            EXPECT_LT(found.mean, 3.0) << "frame " << i << ", plane " << plane;
            EXPECT_LT(found.farShare, 0.01) << "frame " << i << ", plane " << plane;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, PlanarComposition,
    ::testing::Values(
        Case{"WholeFrameAsItIs", QSize(320, 240), QTransform(), std::nullopt, {}, 1.0, true},
        Case{"CropByMoving", QSize(160, 160), QTransform::fromTranslate(-80, -40), std::nullopt, {}, 1.0, true},
        Case{"PortraitCropScaledUp", QSize(180, 320),
             QTransform::fromTranslate(-92.5, 0) * QTransform::fromScale(180.0 / 135.0, 320.0 / 240.0), std::nullopt,
             {}, 1.0, true},
        Case{"ScaledDownWithBars", QSize(160, 160), QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(0, 20),
             std::nullopt, {}, 1.0, true},
        Case{"LayerCropOnBackground", QSize(200, 150), QTransform::fromScale(0.75, 0.75), QRectF(40, 30, 200, 150), {},
             1.0, true},
        Case{"LogoWithAlpha", QSize(320, 240), QTransform(), std::nullopt, QRectF(200.5, 150.25, 80, 60), 1.0, true},
        Case{"LogoAtHalfOpacityOnScaledPicture", QSize(240, 180), QTransform::fromScale(0.75, 0.75), std::nullopt,
             QRectF(20, 10, 100, 100), 0.5, true},
        Case{"TenBitLogoOnScaledPicture", QSize(240, 180), QTransform::fromScale(0.75, 0.75), std::nullopt,
             QRectF(20, 10, 100, 100), 0.8, true, PixelFormat::yuv420p10},
        Case{"QuarterTurnIsPainted", QSize(240, 320), transformForRotation(90, false, QSize(320, 240)), std::nullopt,
             {}, 1.0, false}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
