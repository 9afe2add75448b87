#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaReader.h"
#include "Support/ExternalTools.h"
#include "Support/FrameCounter.h"
#include "Support/TestSandbox.h"
#include "Tools/Video/ExtractFrames/ExtractFramesJob.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMutex>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

// Whatever order the extractor decodes and writes in, each file must hold exactly the picture showing at its
// time: the frame a decode straight through the clip gives there, with its timestamp.

namespace {

constexpr double clipSeconds = 20.0; // FrameCounter::barClip

QByteArray checksum(const QImage &image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < rgba.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(rgba.constScanLine(y)), rgba.width() * 4));
    return hash.result();
}

/// Every frame of a clip decoded in order from its start: its timestamp and the checksum of its pixels.
struct StraightDecode {
    QList<double> seconds;
    QList<QByteArray> checksums;
};

const StraightDecode &straightDecode(const QString &clip)
{
    static QMutex mutex;
    static QHash<QString, StraightDecode> decoded;
    QMutexLocker lock(&mutex);
    if (const auto found = decoded.constFind(clip); found != decoded.constEnd())
        return *found;
    const MediaAsset asset = MediaAsset::open(clip, CancelToken::none());
    MediaReader::VideoSettings settings;
    settings.pixelFormat = PixelFormat::rgba;
    MediaReader reader = MediaReader::video(clip, asset.firstTrack(TrackKind::video)->index, settings, CancelToken::none());
    StraightDecode result;
    while (const std::optional<VideoFrame> frame = reader.nextVideoFrame()) {
        result.seconds.append(frame->time().seconds());
        result.checksums.append(checksum(frame->toImage()));
    }
    return *decoded.insert(clip, result);
}

int keyFrameCount(const QString &clip)
{
    const ExternalTools::Result keys = ExternalTools::runOrFail(
        QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v", "-skip_frame", "nokey", "-show_entries",
                                    "frame=pts_time", "-of", "csv=p=0", clip});
    return int(QString::fromUtf8(keys.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

struct Clip {
    const char *name;
    int keyFrameInterval; // frames
    int rate;             // frames a second
};

struct Layout {
    const char *name;
    FrameSelection selection;
    double interval;
    int count;
};

void PrintTo(const Clip &clip, std::ostream *out)
{
    *out << clip.name;
}

void PrintTo(const Layout &layout, std::ostream *out)
{
    *out << layout.name;
}

class ExtractFramesLayoutTest : public TestSandbox,
                                public ::testing::WithParamInterface<std::tuple<Clip, Layout>> {};

TEST_P(ExtractFramesLayoutTest, EachFileHoldsTheFrameShowingAtItsTime)
{
    const auto &[kind, layout] = GetParam();
    const QString clip = FrameCounter::barClip(kind.keyFrameInterval, kind.rate);
    ASSERT_FALSE(clip.isEmpty());
    const int clipFrames = int(clipSeconds) * kind.rate;
    ASSERT_EQ(keyFrameCount(clip), (clipFrames + kind.keyFrameInterval - 1) / kind.keyFrameInterval);
    const StraightDecode &straight = straightDecode(clip);
    ASSERT_EQ(straight.seconds.size(), clipFrames);

    ExtractFramesOptions options;
    options.selection = layout.selection;
    options.intervalSeconds = layout.interval;
    options.frameCount = layout.count;
    const FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(clip), FileKind::video, QFileInfo(clip).size());
    QDir().mkpath(path(QStringLiteral("staging")));
    const JobOutput output =
        ExtractFramesJob(item, options).run(QUrl::fromLocalFile(path(QStringLiteral("staging"))), {}, CancelToken::none());

    const QList<double> times = options.frameTimes(clipSeconds);
    const QDir folder(output.url.toLocalFile());
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), times.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Frame N shows from N / rate s until the next one; past the last frame the last one shows.
        const int expected = std::min(int(std::floor(times[i] * kind.rate + 1e-6)), clipFrames - 1);
        const QImage image(folder.filePath(files[i]));
        EXPECT_EQ(FrameCounter::barsShown(image), expected) << files[i].toStdString() << " at " << times[i] << " s";
        EXPECT_EQ(checksum(image), straight.checksums[expected]) << files[i].toStdString() << " at " << times[i] << " s";
        EXPECT_NEAR(straight.seconds[expected], double(expected) / kind.rate, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ExtractFramesLayoutTest,
    ::testing::Combine(
        // A key frame every 10 s, every second, every 0.2 s (at 10 fps: two times in each frame below).
        ::testing::Values(Clip{"SparseKeys", 250, 25}, Clip{"KeysEverySecond", 25, 25}, Clip{"DenseKeys", 2, 10}),
        ::testing::Values(
            // Every 0.05 s: many frames between two key frames, some times exactly on a frame (every other
            // one at 10 fps, whose frames are each asked for twice).
            Layout{"CloseTogether", FrameSelection::interval, 0.05, 0},
            // 3.3 s, 10 s and 16.7 s: far apart, the middle one exactly on the second key frame of the sparse clip.
            Layout{"LongGaps", FrameSelection::count, 0, 3},
            // 0 s and 19.9989 s: the very first frame and the last one.
            Layout{"FirstAndLast", FrameSelection::interval, 6.6663, 0},
            // 1.67 s apart, between frames: gaps of one or two key-frame intervals of the middle clip.
            Layout{"Twelve", FrameSelection::count, 0, 12})),
    [](const ::testing::TestParamInfo<std::tuple<Clip, Layout>> &info) {
        return std::string(std::get<0>(info.param).name) + std::string(std::get<1>(info.param).name);
    });

} // namespace
