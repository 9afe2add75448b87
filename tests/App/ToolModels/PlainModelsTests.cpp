/*
 * Checks the audio, video and image tool models at three levels. Typed tests first run the same
 * checks over many models: option defaults, change signals, and how a batch is started, refused
 * and cancelled. Separate tests then cover the codec rule of the video converter and the joining
 * and canvas rules of the merger. Last, parameterised runs execute real jobs on fixture media and
 * inspect the files written, and one test points the models at a folder without helper programs to
 * see the resulting error. The typed tests take their values from `OptionsOf`, the real runs from
 * `runCases()`.
 */
#include "App/ToolModels/AudioConvertModel.h"
#include "App/ToolModels/AudioTrimModel.h"
#include "App/ToolModels/CompressModel.h"
#include "App/ToolModels/ConvertVideoModel.h"
#include "App/ToolModels/ExtractAudioModel.h"
#include "App/ToolModels/ExtractFramesModel.h"
#include "App/ToolModels/ImageCompressModel.h"
#include "App/ToolModels/ImageConvertModel.h"
#include "App/ToolModels/ImageResizeModel.h"
#include "App/ToolModels/ImageWatermarkModel.h"
#include "App/ToolModels/MergeModel.h"
#include "App/ToolModels/MuteModel.h"
#include "App/ToolModels/SpeedModel.h"
#include "App/ToolModels/StripMetadataModel.h"
#include "BatchModelChecks.h"
#include "Support/ExportFixtures.h"
#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace BatchModelChecks;

namespace {

// Starting values, written out as the tools' screens expect them, and one edited value per model. ----------

template <class Model>
struct OptionsOf;

// Both members change here, format and preset; most of the other edited values change a single
// member.
template <>
struct OptionsOf<AudioConvertModel> {
    static AudioConvertOptions starting() { return {AudioConvertFormat::m4a, Mp3Preset::vbrHigh}; }
    static AudioConvertOptions edited() { return {AudioConvertFormat::mp3, Mp3Preset::cbr128}; }
};
template <>
struct OptionsOf<ConvertVideoModel> {
    static ConvertVideoOptions starting()
    {
        return {ConvertCodec::h264, ConvertContainer::mp4, ConvertQuality::balanced, true, true};
    }
    // Only the last flag differs from the starting value, so a comparison that left that member
    // out would make the change go unnoticed.
    static ConvertVideoOptions edited()
    {
        return {ConvertCodec::h264, ConvertContainer::mp4, ConvertQuality::balanced, true, false};
    }
};
template <>
struct OptionsOf<ExtractAudioModel> {
    static ExtractAudioOptions starting() { return {ExtractAudioFormat::m4a, Mp3Preset::vbrHigh}; }
    static ExtractAudioOptions edited() { return {ExtractAudioFormat::wav, Mp3Preset::vbrHigh}; }
};
template <>
struct OptionsOf<ExtractFramesModel> {
    static ExtractFramesOptions starting()
    {
        return {FrameSelection::interval, 1.0, 12, FrameImageFormat::png, 0.9};
    }
    // A count of 13 instead of 12 is the only difference. It must still count as a change although
    // the selection is `interval`.
    static ExtractFramesOptions edited() { return {FrameSelection::interval, 1.0, 13, FrameImageFormat::png, 0.9}; }
};
template <>
struct OptionsOf<ImageConvertModel> {
    static ImageConvertOptions starting() { return {ImageFormat::jpeg, 0.85, false}; }
    static ImageConvertOptions edited() { return {ImageFormat::jpeg, 0.85, true}; }
};
template <>
struct OptionsOf<ImageResizeModel> {
    static ImageResizeOptions starting() { return {ImageResizeMode::longestSide, 1920, 50.0, true, 0.9}; }
    static ImageResizeOptions edited() { return {ImageResizeMode::percentage, 1920, 50.0, true, 0.9}; }
};
template <>
struct OptionsOf<MergeModel> {
    static MergeOptions starting() { return {MergeCanvas::matchFirst}; }
    static MergeOptions edited() { return {MergeCanvas::portrait}; }
};
template <>
struct OptionsOf<SpeedModel> {
    static SpeedOptions starting() { return {SpeedPreset::double_, 2.0}; }
    // The factor stays at 2.0 and only the preset changes, so options that compare the factor
    // alone would look equal and no signal would come.
    static SpeedOptions edited() { return {SpeedPreset::custom, 2.0}; }
};
template <>
struct OptionsOf<StripMetadataModel> {
    static StripMetadataOptions starting() { return {MetadataScope::location}; }
    static StripMetadataOptions edited() { return {MetadataScope::all}; }
};
template <>
struct OptionsOf<CompressModel> {
    static CompressOptions starting()
    {
        return {CompressPreset::whatsApp, CustomAim::size, 25.0, 0.6, Compress::VideoCodec::h264};
    }
    static CompressOptions edited()
    {
        return {CompressPreset::whatsApp, CustomAim::size, 25.0, 0.6, Compress::VideoCodec::hevc};
    }
};
template <>
struct OptionsOf<ImageCompressModel> {
    static ImageCompressOptions starting() { return {ImageFormat::jpeg, 500.0, false}; }
    static ImageCompressOptions edited() { return {ImageFormat::webp, 500.0, false}; }
};

// A model in this list needs an `OptionsOf` specialisation as well, or the typed tests do not
// compile. MuteModel is left out because it is started without options here.
template <class Model>
class ToolModelOptions : public ::testing::Test {};
using ModelsWithOptions =
    ::testing::Types<AudioConvertModel, ConvertVideoModel, ExtractAudioModel, ExtractFramesModel, ImageConvertModel,
                     ImageResizeModel, MergeModel, SpeedModel, StripMetadataModel, CompressModel, ImageCompressModel>;
TYPED_TEST_SUITE(ToolModelOptions, ModelsWithOptions);

// The runner is a QObject child of its model, so it is deleted together with the model and must
// not be used after it.
TYPED_TEST(ToolModelOptions, StartsFromTheToolsDefaultsWithItsOwnRunner)
{
    TypeParam model;
    EXPECT_TRUE(model.options() == OptionsOf<TypeParam>::starting());
    // Fatal on purpose: the next lines dereference the pointer.
    ASSERT_NE(model.runner(), nullptr);
    EXPECT_EQ(model.runner()->parent(), &model);
    EXPECT_TRUE(model.runner()->items().isEmpty());
}

// Walks through three calls: the value already held gives no signal, a different one gives the
// first signal, and the same one again leaves the count at 1.
TYPED_TEST(ToolModelOptions, AnnouncesOnlyAValueThatDiffers)
{
    TypeParam model;
    // The spy is connected before the first call, so a signal for the unchanged value would be
    // counted.
    QSignalSpy changed(&model, &TypeParam::optionsChanged);

    model.setOptions(OptionsOf<TypeParam>::starting());
    EXPECT_EQ(changed.count(), 0);
    model.setOptions(OptionsOf<TypeParam>::edited());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(model.options() == OptionsOf<TypeParam>::edited());
    model.setOptions(OptionsOf<TypeParam>::edited());
    EXPECT_EQ(changed.count(), 1);
}

// Batches of the models that make one job per file. -------------------------------------------------------

template <class Model>
class PerFileModel : public ::testing::Test {};
using PerFileModels =
    ::testing::Types<AudioConvertModel, ConvertVideoModel, ExtractAudioModel, ExtractFramesModel, ImageConvertModel,
                     ImageResizeModel, MuteModel, SpeedModel, StripMetadataModel, CompressModel, ImageCompressModel>;
// MergeModel is not in this list, since it makes one job out of all its files and refuses fewer
// than two.
TYPED_TEST_SUITE(PerFileModel, PerFileModels);

TYPED_TEST(PerFileModel, GivesEachFileItsOwnPendingItemInFileOrder)
{
    TypeParam model;
    const QList<FileItem> twoFiles = absentFiles(2);
    // The same file twice still makes two jobs with ids of their own.
    const QList<FileItem> files{twoFiles[0], twoFiles[1], twoFiles[0]};

    model.start(files);

    // The event loop has not turned since `start`, so these checks see the batch exactly as
    // `start` left it: running, with its items still pending.
    const JobRunner &runner = *model.runner();
    EXPECT_TRUE(runner.isRunning());
    EXPECT_EQ(itemSources(runner), files);
    EXPECT_TRUE(allPending(runner));
    const QList<QUuid> ids = itemIds(runner);
    // Three different ids for a list with only two different files, which shows that ids are made
    // per job and not per file.
    EXPECT_EQ(QSet<QUuid>(ids.begin(), ids.end()).size(), 3);
    // An id taken over from the file would appear twice in this batch, and the two jobs could not
    // be told apart.
    EXPECT_FALSE(ids.contains(files[0].id));
}

// An empty list still counts as a batch: it gets a start time and then stops running by itself.
// MergeModel behaves differently and does not start at all.
TYPED_TEST(PerFileModel, StartsAnEmptyBatchForNoFiles)
{
    TypeParam model;
    model.start({});
    EXPECT_TRUE(model.runner()->batchStartedAt().has_value());
    EXPECT_TRUE(model.runner()->items().isEmpty());
    // The end of the batch is waited for and not checked at once, because it may come only from
    // the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.runner()->isRunning(); }));
}

TYPED_TEST(PerFileModel, IgnoresAStartWhileItsBatchRunsAndCancelsThroughItsRunner)
{
    TypeParam model;
    model.start(absentFiles(3));
    const QList<QUuid> first = itemIds(*model.runner());

    // The refused batch has another size and would have new ids, so comparing the ids shows that
    // the running batch was neither replaced nor extended.
    model.start(absentFiles(2));
    EXPECT_EQ(itemIds(*model.runner()), first);

    model.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.runner()->isRunning(); }));
    // A cancelled batch is neither running nor finished. Code that waits for `isFinished()` alone
    // would not notice a cancel.
    EXPECT_FALSE(model.runner()->isFinished());
}

// Models with extra members. ------------------------------------------------------------------------------

TEST(ConvertVideoModel, ProResSwitchesToMovAndTheContainerStaysMovAfterwards)
{
    ConvertVideoModel model;
    QSignalSpy changed(&model, &ConvertVideoModel::optionsChanged);

    // Codec and container change together but are announced once, so a listener does not see
    // ProRes paired with mp4 in between.
    model.setCodec(ConvertCodec::proRes422);
    EXPECT_EQ(model.options().codec, ConvertCodec::proRes422);
    EXPECT_EQ(model.options().container, ConvertContainer::mov);
    EXPECT_EQ(changed.count(), 1);

    // Leaving ProRes does not bring mp4 back: the container stays at mov until someone sets it.
    model.setCodec(ConvertCodec::h264);
    EXPECT_EQ(model.options().codec, ConvertCodec::h264);
    EXPECT_EQ(model.options().container, ConvertContainer::mov);
    EXPECT_EQ(changed.count(), 2);

    model.setCodec(ConvertCodec::h264);
    EXPECT_EQ(changed.count(), 2);

    // The steps above left the container at mov, so mp4 is set again first. Otherwise the check
    // could not show that a codec other than ProRes leaves the container alone.
    model.setOptions({ConvertCodec::hevc, ConvertContainer::mp4, ConvertQuality::best, true, true});
    model.setCodec(ConvertCodec::sameAsSource);
    EXPECT_EQ(model.options().container, ConvertContainer::mp4);
}

// Zero and one file are both refused before the runner is touched: no items signal, no start time.
// The per-file models start even an empty batch.
TEST(MergeModel, LeavesTheRunnerUntouchedWithFewerThanTwoFiles)
{
    for (int count : {0, 1}) {
        MergeModel model;
        // Watches the runner and not the model, since a refused start must not even reset the
        // runner's item list.
        QSignalSpy itemsChanged(model.runner(), &JobRunner::itemsChanged);
        model.start(absentFiles(count));
        EXPECT_EQ(itemsChanged.count(), 0) << count;
        EXPECT_FALSE(model.runner()->batchStartedAt().has_value()) << count;
    }
}

TEST(MergeModel, JoinsAllFilesInOneJobAndIgnoresAStartWhileItRuns)
{
    MergeModel model;
    const QList<FileItem> files = absentFiles(3);
    model.start(files);
    ASSERT_EQ(model.runner()->items().size(), 1);
    // The single item stands for all the files but carries the first one as its source.
    EXPECT_EQ(model.runner()->items().first().source, files.first());
    EXPECT_TRUE(allPending(*model.runner()));

    const QList<QUuid> first = itemIds(*model.runner());
    model.start(absentFiles(2));
    EXPECT_EQ(itemIds(*model.runner()), first);
}

// A video item whose size is set by hand. The canvas calculation reads `pixelSize` from the item,
// so no real clip has to be made.
FileItem sized(double width, double height)
{
    FileItem file = absentFile(QStringLiteral("clip.mp4"));
    file.pixelSize = QSizeF(width, height);
    return file;
}

// Files without a size, such as audio, are passed over; when none has a size there is no canvas.
// `matchFirst` therefore means the first file with a known size: after the audio file, 1080×1920
// wins over the later 1920×1080.
TEST(MergeModel, CanvasSizeComesFromTheFilesWithAKnownSize)
{
    const FileItem audio = absentFile(QStringLiteral("song.m4a"), FileKind::audio);
    struct Case {
        MergeCanvas canvas;
        QList<FileItem> files;
        std::optional<QSizeF> expected;
    };
    // The landscape case expects 1920×1080, the sides of the larger portrait clip turned round,
    // not the 1280×720 of the first file. Portrait swaps 1280×720 into 720×1280. Square takes the
    // longer side and lands on an even number: 1279 becomes 1278.
    const QList<Case> cases{
        {MergeCanvas::matchFirst, {}, std::nullopt},
        {MergeCanvas::square, {audio, audio}, std::nullopt},
        {MergeCanvas::matchFirst, {audio, sized(1080, 1920), sized(1920, 1080)}, QSizeF(1080, 1920)},
        {MergeCanvas::landscape, {sized(1280, 720), audio, sized(1080, 1920)}, QSizeF(1920, 1080)},
        {MergeCanvas::portrait, {sized(1280, 720)}, QSizeF(720, 1280)},
        {MergeCanvas::square, {sized(1279, 719)}, QSizeF(1278, 1278)},
    };
    for (const Case &c : cases) {
        MergeModel model;
        model.setOptions({c.canvas});
        EXPECT_EQ(model.canvasSize(c.files), c.expected) << MergeCanvases::toString(c.canvas).toStdString();
    }
}

// Each model's batch really runs its tool's job with the options it had at `start`. ------------------------

struct RunCase {
    const char *name;
    // Called from the test body and not when the table is built, so the fixtures are only made
    // once the sandbox folder exists. Cases with shared media ignore the folder.
    std::function<QList<FileItem>(const QString &folder)> inputs;
    /// Makes the model under `owner`, edits its options, starts it and puts the options back.
    std::function<JobRunner *(QObject &owner, const QList<FileItem> &files)> start;
    // Compared with the end of the output's file name. It can be more than an extension, such as "
    // muted.mp4", and for extracted frames it is the end of a folder name.
    QString outputSuffix;
    std::function<void(const QString &output)> check;
};

// GoogleTest finds this by argument lookup and prints the case name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << c.name;
}

// The model belongs to `owner` and the runner to the model, so the returned pointer is valid only
// while `owner` lives. `Options` is deduced from the argument; only the model type has to be
// named.
template <class Model, class Options>
JobRunner *startEdited(QObject &owner, const QList<FileItem> &files, const Options &edited)
{
    auto *model = new Model(&owner);
    const Options starting = model->options();
    model->setOptions(edited);
    model->start(files);
    // This happens before the event loop turns again. A job that read the model's options later
    // would work with the starting values and fail the case's check.
    model->setOptions(starting); // the batch keeps the options it started with
    return model->runner();
}

QList<FileItem> one(const QString &path)
{
    return {existingFile(path)};
}

// Goes through QVariant so that numbers and strings both come back as text: a width of 160
// compares as "160". A field that is missing gives an empty string.
QString streamField(const QString &path, const char *type, const char *field)
{
    const QJsonObject stream = ExternalTools::firstStream(path, QString::fromLatin1(type));
    return stream.value(QLatin1String(field)).toVariant().toString();
}

const QList<RunCase> &runCases()
{
    // Built once on the first call; the later callers share the same list by reference.
    static const QList<RunCase> cases{
        {"audioConvert", [](const QString &) { return one(MediaFixtures::sineWav()); },
         [](QObject &owner, const QList<FileItem> &files) {
             return startEdited<AudioConvertModel>(owner, files, AudioConvertOptions{AudioConvertFormat::aiff});
         },
         ".aiff",
         [](const QString &output) {
             // The codec name is that of 16-bit big-endian PCM. The starting format is m4a, so
             // with the wrong options the suffix check would fail too.
             EXPECT_TRUE(streamField(output, "audio", "codec_name").startsWith(QStringLiteral("pcm_s16be")));
         }},
        {"convertVideo", [](const QString &) { return one(MediaFixtures::h264WithAudio()); },
         [](QObject &owner, const QList<FileItem> &files) {
             // The source's h264 is expected to survive in a mov file. The clip has sound, so
             // finding no audio stream shows that the edited flag reached the job.
             return startEdited<ConvertVideoModel>(
                 owner, files,
                 ConvertVideoOptions{ConvertCodec::sameAsSource, ConvertContainer::mov, ConvertQuality::balanced, false,
                                     true});
         },
         ".mov",
         [](const QString &output) {
             EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("video")), QStringLiteral("h264"));
             EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("audio")), 0);
         }},
        {"extractAudio", [](const QString &) { return one(MediaFixtures::h264WithAudio()); },
         [](QObject &owner, const QList<FileItem> &files) {
             return startEdited<ExtractAudioModel>(owner, files, ExtractAudioOptions{ExtractAudioFormat::wav});
         },
         ".wav",
         [](const QString &output) {
             EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("video")), 0);
             // The whole length of the two-second clip has to be there; the tolerance leaves room
             // for container rounding.
             EXPECT_NEAR(ExportFixtures::formatDuration(output), 2.0, 0.1);
         }},
        {"extractFrames", [](const QString &) { return one(MediaFixtures::h264WithAudio()); },
         [](QObject &owner, const QList<FileItem> &files) {
             // The starting values would choose frames by interval and write png. Exactly three
             // jpg files and no png show that selection, count and format all came from the edited
             // options.
             return startEdited<ExtractFramesModel>(
                 owner, files, ExtractFramesOptions{FrameSelection::count, 1.0, 3, FrameImageFormat::jpeg, 0.9});
         },
         " frames",
         [](const QString &output) {
             EXPECT_EQ(QDir(output).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 3);
             EXPECT_TRUE(QDir(output).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());
         }},
        {"imageConvert",
         [](const QString &folder) { return one(ImageFixtures::makeJpeg(folder + QStringLiteral("/photo.jpg"))); },
         [](QObject &owner, const QList<FileItem> &files) {
             return startEdited<ImageConvertModel>(owner, files, ImageConvertOptions{ImageFormat::png, 0.85, false});
         },
         ".png", [](const QString &output) { EXPECT_EQ(QImageReader(output).format(), QByteArray("png")); }},
        {"imageResize",
         [](const QString &folder) { return one(ImageFixtures::makeJpeg(folder + QStringLiteral("/photo.jpg"))); },
         [](QObject &owner, const QList<FileItem> &files) {
             // The longest side becomes 80 and the other follows the picture's 4:3 shape, giving
             // 80×60. The 50.0 belongs to the percentage mode and has no effect on this result.
             return startEdited<ImageResizeModel>(
                 owner, files, ImageResizeOptions{ImageResizeMode::longestSide, 80, 50.0, true, 0.9});
         },
         ".jpg", [](const QString &output) { EXPECT_EQ(QImageReader(output).size(), QSize(80, 60)); }},
        {"imageResizeWebP",
         [](const QString &folder) {
             const QString webp = folder + QStringLiteral("/wallpaper.webp");
             // A non-fatal check, because the ASSERT macros return without a value and this lambda
             // has to return a list.
             EXPECT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(), webp, "webp"));
             return one(webp);
         },
         [](QObject &owner, const QList<FileItem> &files) {
             return startEdited<ImageResizeModel>(
                 owner, files, ImageResizeOptions{ImageResizeMode::longestSide, 80, 50.0, true, 0.9});
         },
         ".webp",
         [](const QString &output) {
             // The resize options name no output format, so this shows that the input's own format
             // is kept.
             EXPECT_EQ(QImageReader(output).format(), QByteArray("webp"));
             EXPECT_EQ(QImageReader(output).size(), QSize(80, 60));
         }},
        {"stripMetadata",
         [](const QString &folder) {
             // Both tags are written so that their absence later means something. The starting
             // scope is `location`, so the missing camera model is what proves that the edited
             // scope `all` was used.
             ImageFixtures::Tags tags;
             tags.gps = true;
             tags.cameraModel = QStringLiteral("Test Camera");
             return one(ImageFixtures::makeJpeg(folder + QStringLiteral("/photo.jpg"), tags));
         },
         [](QObject &owner, const QList<FileItem> &files) {
             return startEdited<StripMetadataModel>(owner, files, StripMetadataOptions{MetadataScope::all});
         },
         ".jpg",
         [](const QString &output) {
             EXPECT_FALSE(ImageFixtures::hasAnyLocation(output));
             EXPECT_FALSE(ImageFixtures::exivTags(output).contains(QStringLiteral("Exif.Image.Model")));
         }},
        {"speed", [](const QString &) { return one(MediaFixtures::h264WithAudio()); },
         [](QObject &owner, const QList<FileItem> &files) {
             // Two seconds at four times the speed last 0.5 s. The 2.0 is the custom factor; if it
             // were applied in place of the preset, the result would be 1 s and miss the
             // tolerance.
             return startEdited<SpeedModel>(owner, files, SpeedOptions{SpeedPreset::quadruple, 2.0});
         },
         QStringLiteral(" 4×.mp4"),
         [](const QString &output) { EXPECT_NEAR(ExportFixtures::formatDuration(output), 0.5, 0.1); }},
        {"mute", [](const QString &) { return one(MediaFixtures::h264WithAudio()); },
         [](QObject &owner, const QList<FileItem> &files) {
             // There are no options to edit here, so the model is started directly. It still
             // belongs to `owner`, as in `startEdited`.
             auto *model = new MuteModel(&owner);
             model->start(files);
             return model->runner();
         },
         " muted.mp4",
         [](const QString &output) {
             EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("audio")), 0);
             // Guards against passing with an output that lost its picture along with its sound.
             EXPECT_EQ(ExportFixtures::streamCount(output, QStringLiteral("video")), 1);
         }},
        {"merge",
         [](const QString &) {
             // The same two-second clip twice, so the joined file has to last about 4 s. One clip
             // alone would give 2 s and fail.
             return QList<FileItem>{existingFile(MediaFixtures::h264WithAudio()),
                                    existingFile(MediaFixtures::h264WithAudio())};
         },
         [](QObject &owner, const QList<FileItem> &files) {
             return startEdited<MergeModel>(owner, files, MergeOptions{MergeCanvas::square});
         },
         "Merged.mp4",
         [](const QString &output) {
             // Equal width and height show that the square canvas was used, not the starting
             // `matchFirst`.
             EXPECT_EQ(streamField(output, "video", "width"), QStringLiteral("160"));
             EXPECT_EQ(streamField(output, "video", "height"), QStringLiteral("160"));
             EXPECT_NEAR(ExportFixtures::formatDuration(output), 4.0, 0.15);
         }},
        {"compress", [](const QString &) { return one(MediaFixtures::h264WithAudio()); },
         [](QObject &owner, const QList<FileItem> &files) {
             return startEdited<CompressModel>(
                 owner, files,
                 CompressOptions{CompressPreset::email, CustomAim::size, 25.0, 0.6, Compress::VideoCodec::hevc});
         },
         ".mp4",
         [](const QString &output) {
             // The source is h264 and so is the starting codec, so only a job that got the edited
             // options writes hevc.
             EXPECT_EQ(ExportFixtures::codecName(output, QStringLiteral("video")), QStringLiteral("hevc"));
         }},
        {"imageCompress",
         [](const QString &folder) { return one(ImageFixtures::makeJpeg(folder + QStringLiteral("/photo.jpg"))); },
         [](QObject &owner, const QList<FileItem> &files) {
             return startEdited<ImageCompressModel>(owner, files,
                                                    ImageCompressOptions{ImageFormat::webp, 500.0, false});
         },
         ".webp",
         [](const QString &output) {
             QFile file(output);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             // A WebP file starts with "RIFF", four bytes of size and then "WEBP", twelve bytes in
             // all. Reading exactly twelve lets `endsWith` test the last four; a shorter file
             // fails.
             const QByteArray header = file.read(12);
             EXPECT_TRUE(header.startsWith("RIFF") && header.endsWith("WEBP")) << header.toHex().constData();
         }},
    };
    return cases;
}

class ToolModelRun : public TestSandbox, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ToolModelRun, WritesTheToolsOutputWithTheOptionsItStartedWith)
{
    const RunCase &c = GetParam();
    const QList<FileItem> files = c.inputs(root());
    // Owns the model and its runner for the whole test. It has to outlive the last use of `runner`
    // below.
    QObject owner;
    JobRunner *runner = c.start(owner, files);

    ASSERT_TRUE(waitUntilFinished(*runner));
    const QString output = singleOutput(*runner);
    // Stops here when no output came, so that the case's check is not run on an empty path.
    ASSERT_FALSE(output.isEmpty());
    EXPECT_TRUE(QFileInfo(output).fileName().endsWith(c.outputSuffix)) << output.toStdString();
    c.check(output);
}

class HelperProgramsReachTheJobs : public TestSandbox {};

// Each model is told to look for helper programs only in the sandbox folder, which holds none, and
// is then given work that needs one. The job has to fail with the message naming the missing
// helper, even on a machine where that helper is installed elsewhere.
TEST_F(HelperProgramsReachTheJobs, AJobBuiltAfterwardsLooksOnlyWhereItWasTold)
{
    const HelperPrograms nowhere(QStringList{root()});
    FileItem tone = existingFile(MediaFixtures::sineWav());
    tone.durationSeconds = 1;
    const FileItem clip = existingFile(MediaFixtures::h264WithAudio());
    const FileItem photo = existingFile(ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg"))));
    const QString noLame = QStringLiteral("MP3 needs Pellovane's LAME helper, which isn't installed yet.");
    // The tools that keep a picture's own format write a WebP through the WebP helper program too.
    const QString webp = path(QStringLiteral("picture.webp"));
    ASSERT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(), webp, "webp"));
    const FileItem picture = existingFile(webp);
    const QString noCwebp = QStringLiteral("WebP needs Pellovane's libwebp helper, which isn't installed yet.");
    struct Case {
        const char *name;
        std::function<JobRunner *(QObject &owner)> start;
        QString message;
    };
    // The lambdas capture the files and `nowhere` by reference, which works because they are run
    // before this test returns.
    const QList<Case> cases{
        {"audioConvert",
         [&](QObject &owner) {
             auto *model = new AudioConvertModel(&owner);
             // Set before `start`, since that is when the job is built. The other cases keep the
             // same order.
             model->setHelperPrograms(nowhere);
             model->setOptions({AudioConvertFormat::mp3, Mp3Preset::vbrHigh});
             model->start({tone});
             return model->runner();
         },
         noLame},
        {"extractAudio",
         [&](QObject &owner) {
             auto *model = new ExtractAudioModel(&owner);
             model->setHelperPrograms(nowhere);
             model->setOptions({ExtractAudioFormat::mp3, Mp3Preset::vbrHigh});
             model->start({clip});
             return model->runner();
         },
         noLame},
        {"audioTrim",
         [&](QObject &owner) {
             auto *model = new AudioTrimModel(&owner);
             model->setHelperPrograms(nowhere);
             // This model takes the file twice, first to prepare and then to start. The format is
             // chosen in between.
             model->prepare(tone);
             model->setFormat(AudioTrimFormat::mp3);
             model->start(tone);
             return model->runner();
         },
         noLame},
        {"imageConvert",
         [&](QObject &owner) {
             auto *model = new ImageConvertModel(&owner);
             model->setHelperPrograms(nowhere);
             model->setOptions({ImageFormat::webp, 0.85, false});
             model->start({photo});
             return model->runner();
         },
         noCwebp},
        {"imageResize",
         [&](QObject &owner) {
             auto *model = new ImageResizeModel(&owner);
             model->setHelperPrograms(nowhere);
             // No options are set: the WebP input alone makes the job need the helper, because the
             // resized picture keeps its format.
             model->start({picture});
             return model->runner();
         },
         noCwebp},
        {"imageWatermark",
         [&](QObject &owner) {
             auto *model = new ImageWatermarkModel(&owner);
             model->setHelperPrograms(nowhere);
             WatermarkSpec spec;
             // Gives the job a text mark to draw, so that it has a picture to write and reaches
             // the WebP helper.
             spec.textEnabled = true;
             spec.text = QStringLiteral("Mine");
             model->setSpec(spec);
             model->start({picture});
             return model->runner();
         },
         noCwebp},
        {"stripMetadata",
         [&](QObject &owner) {
             auto *model = new StripMetadataModel(&owner);
             model->setHelperPrograms(nowhere);
             model->start({picture});
             return model->runner();
         },
         noCwebp},
    };
    for (const Case &c : cases) {
        // A fresh owner for each pass, so a model and its runner are gone before the next case
        // starts.
        QObject owner;
        JobRunner *runner = c.start(owner);
        // A batch counts as finished even when its only job failed, so this wait works for the
        // failures expected here.
        ASSERT_TRUE(waitUntilFinished(*runner)) << c.name;
        ASSERT_EQ(runner->items().size(), 1) << c.name;
        // Compared as std::string so that a mismatch prints both messages as readable text.
        EXPECT_EQ(runner->items().first().state.message().toStdString(), c.message.toStdString()) << c.name;
    }
}

// The case names become part of the test names, so each has to be unique and made of letters,
// digits or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(EachModel, ToolModelRun, ::testing::ValuesIn(runCases()),
                         [](const ::testing::TestParamInfo<RunCase> &info) { return std::string(info.param.name); });

} // namespace
