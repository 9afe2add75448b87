// Every video tool once, with its default options, on real-world sample videos: the AVI files Debian's
// opencv-doc package ships (MPEG-4 with reordered pictures and AC-3 sound, MS-MPEG-4 without sound, Cinepak
// without sound). Each tool either writes a plausible output or says, in its own words, why it cannot.

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/HelperPrograms.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"
#include "Tools/AI/BlurFaces/RegionDetectors.h"
#include "Tools/AI/BlurFaces/VideoBlurrer.h"
#include "Tools/Speech/Caption.h"
#include "Tools/Video/Compress/CompressVideoJob.h"
#include "Tools/Video/Convert/ConvertVideoJob.h"
#include "Tools/Video/ExtractAudio/ExtractAudioJob.h"
#include "Tools/Video/ExtractFrames/ExtractFramesJob.h"
#include "Tools/Video/Gif/GifVideoJob.h"
#include "Tools/Video/Merge/MergeVideoJob.h"
#include "Tools/Video/Mute/MuteVideoJob.h"
#include "Tools/Video/ReplaceAudio/ReplaceAudioJob.h"
#include "Tools/Video/ResizeCrop/ResizeCropJob.h"
#include "Tools/Video/Speed/SpeedVideoJob.h"
#include "Tools/Video/Subtitles/SubtitlesExportJob.h"
#include "Tools/Video/Trim/TrimVideoJob.h"
#include "Tools/Video/Watermark/WatermarkVideoJob.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <tuple>

namespace {

const QString sampleFolder = QStringLiteral("/usr/share/doc/opencv-doc/examples/data");

struct Sample {
    const char *name;
    const char *fileName;
    /// When above 0, the runs get a copy of the file's first this many seconds (packets copied as stored),
    /// so that a long sample keeps what it is made of without its length.
    double keptSeconds = 0;
};

/// What a finished run wrote.
enum class Written {
    movie,  ///< a video file as long as the source times `lengthFactor`
    gif,    ///< an animated GIF
    sound,  ///< an audio file as long as the source
    frames, ///< a folder of pictures
};

/// Everything a run needs besides the tool's own options.
struct RunContext {
    FileItem item;
    QString staging;
    QString toneWav;
    QString shortClip;
    double seconds = 0;
};

constexpr double shortClipSeconds = 1.0;

struct ToolCase {
    const char *name;
    JobOutput (*run)(const RunContext &context);
    Written written;
    /// A movie's length: the source's times this, plus `extraSeconds`.
    double lengthFactor = 1.0;
    double extraSeconds = 0;
};

/// Finds nothing: the detectors are not what this table checks, and the face models may be missing.
class NoRegions final : public RegionDetectors {
public:
    QList<QRectF> faces(const QImage &) override { return {}; }
    QList<QRectF> upperBodies(const QImage &) override { return {}; }
    QList<TextLine> plateTexts(const QImage &) override { return {}; }
};

const QUrl stagingUrl(const RunContext &context)
{
    return QUrl::fromLocalFile(context.staging);
}

JobOutput blurFaces(const RunContext &context)
{
    const QString output = QDir(context.staging).filePath(QStringLiteral("blurred.mp4"));
    VideoBlurrer::blur(context.item.url.toLocalFile(), output, BlurFacesOptions{}, [](double) {}, CancelToken(),
                       [](const BlurFacesOptions &) { return std::make_unique<NoRegions>(); });
    return JobOutput{QUrl::fromLocalFile(output), QFileInfo(output).size()};
}

const ToolCase tools[] = {
    {"compress", [](const RunContext &c) { return CompressVideoJob(c.item, {}).run(stagingUrl(c), {}, CancelToken()); },
     Written::movie},
    {"convert", [](const RunContext &c) { return ConvertVideoJob(c.item, {}).run(stagingUrl(c), {}, CancelToken()); },
     Written::movie},
    {"trim",
     [](const RunContext &c) {
         TrimOptions options; // the first half kept: a cut from the start, copied where the picture allows
         options.segments.append(TrimSegment{QUuid::createUuid(), 0, c.seconds / 2});
         return TrimVideoJob(c.item, options).run(stagingUrl(c), {}, CancelToken());
     },
     Written::movie, 0.5},
    {"merge", // after it, a short clip of another kind (H.264 and AAC in MPEG-4)
     [](const RunContext &c) {
         const FileItem clip(QUuid::createUuid(), QUrl::fromLocalFile(c.shortClip), FileKind::video,
                             QFileInfo(c.shortClip).size());
         return MergeVideoJob({c.item, clip}, {}).run(stagingUrl(c), {}, CancelToken());
     },
     Written::movie, 1.0, shortClipSeconds},
    {"mute", [](const RunContext &c) { return MuteVideoJob(c.item).run(stagingUrl(c), {}, CancelToken()); },
     Written::movie},
    {"replaceAudio",
     [](const RunContext &c) {
         const AudioClip clip(QUuid::createUuid(), QUuid::createUuid(), QUrl::fromLocalFile(c.toneWav),
                              QStringLiteral("tone"), 2.0);
         return ReplaceAudioJob(c.item, {clip}).run(stagingUrl(c), {}, CancelToken());
     },
     Written::movie},
    {"resizeCrop", [](const RunContext &c) { return ResizeCropJob(c.item, {}).run(stagingUrl(c), {}, CancelToken()); },
     Written::movie},
    {"speed", [](const RunContext &c) { return SpeedVideoJob(c.item, {}).run(stagingUrl(c), {}, CancelToken()); },
     Written::movie, 0.5},
    {"watermark",
     [](const RunContext &c) {
         WatermarkSpec spec;
         spec.textEnabled = true;
         spec.text = QStringLiteral("Sample");
         return WatermarkVideoJob(c.item, spec).run(stagingUrl(c), {}, CancelToken());
     },
     Written::movie},
    {"gif", [](const RunContext &c) { return GifVideoJob(c.item, {}).run(stagingUrl(c), {}, CancelToken()); },
     Written::gif},
    {"extractAudio",
     [](const RunContext &c) {
         return ExtractAudioJob(c.item, {}, HelperPrograms()).run(stagingUrl(c), {}, CancelToken());
     },
     Written::sound},
    {"extractFrames",
     [](const RunContext &c) { return ExtractFramesJob(c.item, {}).run(stagingUrl(c), {}, CancelToken()); },
     Written::frames},
    {"subtitlesBurnIn",
     [](const RunContext &c) {
         const QList<Caption> captions{Caption{QUuid::createUuid(), 0, 2, QStringLiteral("Hello there.")}};
         return SubtitlesExportJob(c.item, captions, {}).run(stagingUrl(c), {}, CancelToken());
     },
     Written::movie},
    {"blurFaces", blurFaces, Written::movie},
};

const Sample samples[] = {
    {"megamind", "Megamind.avi"}, // MPEG-4 Part 2 (XVID, reordered), 23.976 fps, AC-3 sound
    {"vtest", "vtest.avi", 12},   // MS-MPEG-4 v3, no sound; 80 s long
    {"tree", "tree.avi"},         // Cinepak, no sound
};

void PrintTo(const Sample &sample, std::ostream *out)
{
    *out << sample.fileName;
}

void PrintTo(const ToolCase &tool, std::ostream *out)
{
    *out << tool.name;
}

/// The runs that end with a sentence instead of an output, and that sentence.
struct ExpectedRefusal {
    const char *tool;
    const char *sample;
    const char *sentence;
};

const ExpectedRefusal refusals[] = {
    {"extractAudio", "vtest", "This video has no audio to extract."},
    {"extractAudio", "tree", "This video has no audio to extract."},
};

std::optional<QString> expectedRefusal(const ToolCase &tool, const Sample &sample)
{
    for (const ExpectedRefusal &refusal : refusals) {
        if (qstrcmp(refusal.tool, tool.name) == 0 && qstrcmp(refusal.sample, sample.name) == 0)
            return QString::fromUtf8(refusal.sentence);
    }
    return std::nullopt;
}

class SampleVideoTools : public TestSandbox, public ::testing::WithParamInterface<std::tuple<Sample, ToolCase>> {};

TEST_P(SampleVideoTools, FinishOrSayWhy)
{
    const auto &[sample, tool] = GetParam();
    const QString sampleFile = QDir(sampleFolder).filePath(QString::fromLatin1(sample.fileName));
    if (!QFileInfo::exists(sampleFile))
        GTEST_SKIP() << "Debian's opencv-doc package (its sample videos) is not installed";
    QString source = sampleFile;
    if (sample.keptSeconds > 0) {
        source = path(QString::fromLatin1(sample.fileName));
        ASSERT_TRUE(ExternalTools::ffmpeg({QStringLiteral("-i"), sampleFile, QStringLiteral("-t"),
                                           QString::number(sample.keptSeconds), QStringLiteral("-c"),
                                           QStringLiteral("copy"), source}));
    }

    RunContext context;
    context.item = FileItem(QUuid::createUuid(), QUrl::fromLocalFile(source), FileKind::video, QFileInfo(source).size());
    context.staging = path(QStringLiteral("staging"));
    QDir().mkpath(context.staging);
    context.toneWav = MediaFixtures::clip(QStringLiteral("tone.wav"), MediaFixtures::sineSource(2.0, 44100, 440));
    context.shortClip = MediaFixtures::solidClip(QStringLiteral("red"), QStringLiteral("160x120"), 440, shortClipSeconds);
    context.seconds = ExportFixtures::formatDuration(source);
    ASSERT_GT(context.seconds, 1.0);

    const std::optional<QString> refusal = expectedRefusal(tool, sample);
    JobOutput output;
    try {
        output = tool.run(context);
    } catch (const ToolError &error) {
        ASSERT_TRUE(refusal.has_value()) << "refused: " << error.what();
        EXPECT_EQ(error.userMessage(), *refusal);
        return;
    }
    ASSERT_FALSE(refusal.has_value()) << "finished where it should say: " << refusal->toStdString();

    const QString written = output.url.toLocalFile();
    ASSERT_TRUE(QFileInfo::exists(written)) << written.toStdString();
    switch (tool.written) {
    case Written::movie: {
        EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("video")), 1);
        EXPECT_TRUE(ExportFixtures::decodeErrors(written).isEmpty()) << ExportFixtures::decodeErrors(written).toStdString();
        // Within half a second (and a picture or two of a slow file) of what the tool promises.
        EXPECT_NEAR(ExportFixtures::formatDuration(written), context.seconds * tool.lengthFactor + tool.extraSeconds,
                    0.5);
        break;
    }
    case Written::gif:
        EXPECT_EQ(ExportFixtures::codecName(written, QStringLiteral("video")), QStringLiteral("gif"));
        EXPECT_GT(ExportFixtures::formatDuration(written), 1.0);
        break;
    case Written::sound:
        EXPECT_EQ(ExportFixtures::streamCount(written, QStringLiteral("audio")), 1);
        EXPECT_NEAR(ExportFixtures::formatDuration(written), context.seconds, 0.5);
        break;
    case Written::frames:
        EXPECT_FALSE(QDir(written).entryList(QDir::Files).isEmpty());
        break;
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Sample, ToolCase>> &info)
{
    return std::get<1>(info.param).name;
}

// One suite a sample, so that the samples can run side by side.
INSTANTIATE_TEST_SUITE_P(Megamind, SampleVideoTools,
                         ::testing::Combine(::testing::Values(samples[0]), ::testing::ValuesIn(tools)), caseName);
INSTANTIATE_TEST_SUITE_P(Vtest, SampleVideoTools,
                         ::testing::Combine(::testing::Values(samples[1]), ::testing::ValuesIn(tools)), caseName);
INSTANTIATE_TEST_SUITE_P(Tree, SampleVideoTools,
                         ::testing::Combine(::testing::Values(samples[2]), ::testing::ValuesIn(tools)), caseName);

} // namespace
