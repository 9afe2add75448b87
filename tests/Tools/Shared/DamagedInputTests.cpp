// Every tool's job on sources that cannot be read: each fails with its own sentence, leaves no output, never
// touches its source, leaves no child program behind and never blocks.

#include "Engine/ToolError.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Support/FifoTrap.h"
#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"
#include "Tools/Audio/Convert/ConvertAudioJob.h"
#include "Tools/Audio/Trim/TrimAudioJob.h"
#include "Tools/Images/Compress/CompressImageJob.h"
#include "Tools/Images/Convert/ConvertImageJob.h"
#include "Tools/Images/Resize/ResizeImageJob.h"
#include "Tools/Images/StripMetadata/StripMetadataJob.h"
#include "Tools/Images/Watermark/WatermarkImageJob.h"
#include "Tools/Video/Merge/MergeVideoJob.h"
#include "Tools/Video/Mute/MuteVideoJob.h"
#include "Tools/Video/ReplaceAudio/ReplaceAudioJob.h"
#include "Tools/Video/ResizeCrop/ResizeCropJob.h"
#include "Tools/Video/Speed/SpeedVideoJob.h"
#include "Tools/Video/Trim/TrimVideoJob.h"
#include "Tools/Video/Watermark/WatermarkVideoJob.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

enum class Family { video, audio, image };
enum class Damage { truncated, zeroBytes, randomBytes, wrongKind, fifo };

const char *damageName(Damage damage)
{
    switch (damage) {
    case Damage::truncated: return "truncated";
    case Damage::zeroBytes: return "zeroBytes";
    case Damage::randomBytes: return "randomBytes";
    case Damage::wrongKind: return "wrongKind";
    case Damage::fifo: return "fifo";
    }
    return "";
}

FileItem itemFor(const QString &path, FileKind kind)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), kind, QFileInfo(path).size());
}

WatermarkSpec textWatermark()
{
    WatermarkSpec spec;
    spec.text = QStringLiteral("Pellovane");
    spec.textEnabled = true;
    return spec;
}

TrimOptions keep(double start, double end)
{
    TrimOptions options;
    options.segments.append(TrimSegment{QUuid::createUuid(), start, end});
    return options;
}

AudioClip clipOf(const QString &path)
{
    return AudioClip(QUuid::createUuid(), QUuid::createUuid(), QUrl::fromLocalFile(path), QFileInfo(path).fileName(),
                     1.0);
}

/// One tool: the kind of file its damaged source stands for, the sentence it must fail with, and its job
/// over that source (with good files for any other input it needs). Video tools also say what they fail with
/// for a file without video ("%1" stands for the file's name).
struct Tool {
    const char *name;
    Family family;
    const char *sentence;
    std::function<JobPtr(const QString &damaged)> job;
    const char *noVideo = nullptr;
};

// Failures name the tool, not its whole record.
void PrintTo(const Tool &tool, std::ostream *out)
{
    *out << tool.name;
}

const char *const videoSentence = "Pellovane couldn't read this video.";
const char *const audioSentence = "Pellovane couldn't read this audio.";
const char *const imageSentence = "Pellovane couldn't read this image.";

const QList<Tool> &tools()
{
    static const QList<Tool> all{
        {"trimVideo", Family::video, videoSentence,
         [](const QString &source) {
             return std::make_shared<TrimVideoJob>(itemFor(source, FileKind::video), keep(0.5, 8.0));
         },
         "This file has no video to trim."},
        {"muteVideo", Family::video, videoSentence,
         [](const QString &source) { return std::make_shared<MuteVideoJob>(itemFor(source, FileKind::video)); },
         "This file has no video to keep."},
        {"mergeVideos", Family::video, videoSentence,
         [](const QString &source) {
             const QList<FileItem> clips{itemFor(MediaFixtures::h264WithAudio(), FileKind::video),
                                         itemFor(source, FileKind::video)};
             return std::make_shared<MergeVideoJob>(clips, MergeOptions{});
         },
         "\u201C%1\u201D has no video to merge."},
        {"resizeCropVideo", Family::video, videoSentence,
         [](const QString &source) {
             return std::make_shared<ResizeCropJob>(itemFor(source, FileKind::video), ResizeCropOptions{});
         },
         "This file has no video to crop."},
        {"speedVideo", Family::video, videoSentence,
         [](const QString &source) {
             return std::make_shared<SpeedVideoJob>(itemFor(source, FileKind::video), SpeedOptions{});
         },
         "This file has no video to speed up."},
        {"watermarkVideo", Family::video, videoSentence,
         [](const QString &source) {
             return std::make_shared<WatermarkVideoJob>(itemFor(source, FileKind::video), textWatermark());
         },
         "This file has no video to watermark."},
        {"replaceAudio", Family::video, videoSentence,
         [](const QString &source) {
             return std::make_shared<ReplaceAudioJob>(itemFor(source, FileKind::video),
                                                      QList<AudioClip>{clipOf(MediaFixtures::sineWav())});
         },
         "This file has no video to keep."},
        {"replaceAudioWithADamagedClip", Family::audio, audioSentence,
         [](const QString &source) {
             return std::make_shared<ReplaceAudioJob>(itemFor(MediaFixtures::h264WithAudio(), FileKind::video),
                                                      QList<AudioClip>{clipOf(source)});
         }},
        {"convertAudio", Family::audio, audioSentence,
         [](const QString &source) {
             return std::make_shared<ConvertAudioJob>(itemFor(source, FileKind::audio), AudioConvertOptions{},
                                                      HelperPrograms());
         }},
        {"trimAudio", Family::audio, audioSentence,
         [](const QString &source) {
             return std::make_shared<TrimAudioJob>(itemFor(source, FileKind::audio), keep(0.2, 0.6),
                                                   AudioTrimFormat::m4a, Mp3Preset::vbrHigh, HelperPrograms());
         }},
        {"compressImage", Family::image, imageSentence,
         [](const QString &source) {
             return std::make_shared<CompressImageJob>(itemFor(source, FileKind::image), ImageCompressOptions{});
         }},
        {"convertImage", Family::image, imageSentence,
         [](const QString &source) {
             return std::make_shared<ConvertImageJob>(itemFor(source, FileKind::image), ImageConvertOptions{},
                                                      HelperPrograms());
         }},
        {"resizeImage", Family::image, imageSentence,
         [](const QString &source) {
             return std::make_shared<ResizeImageJob>(itemFor(source, FileKind::image), ImageResizeOptions{},
                                                    HelperPrograms());
         }},
        {"watermarkImage", Family::image, imageSentence,
         [](const QString &source) {
             return std::make_shared<WatermarkImageJob>(itemFor(source, FileKind::image), textWatermark(),
                                                       HelperPrograms());
         }},
        {"stripImageMetadata", Family::image, imageSentence,
         [](const QString &source) {
             return std::make_shared<StripMetadataJob>(itemFor(source, FileKind::image), StripMetadataOptions{},
                                                      HelperPrograms());
         }},
    };
    return all;
}

/// The tools that build on a video source.
QList<Tool> videoTools()
{
    QList<Tool> video;
    for (const Tool &tool : tools()) {
        if (tool.noVideo)
            video.append(tool);
    }
    return video;
}

/// Ten seconds of picture and sound with the index at the front, so that a cut keeps the whole header and
/// loses only data: what a download stopped at a third looks like.
QString longFastStartVideo()
{
    return MediaFixtures::clip(QStringLiteral("damaged-input-base.mp4"),
                               MediaFixtures::videoSource(10.0) + MediaFixtures::sineSource(10.0)
                                   + QStringList{"-ac", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                                 "-shortest", "-movflags", "+faststart"});
}

/// Ten seconds of AAC with its index at the end, as encoders write it by default: a cut loses the index.
QString longAudio()
{
    return MediaFixtures::clip(QStringLiteral("damaged-input-base.m4a"),
                               MediaFixtures::sineSource(10.0) + QStringList{"-ac", "2", "-c:a", "aac"});
}

/// What must not change about a source: its kind of file, and for a regular file its bytes and time.
struct Fingerprint {
    bool fifo = false;
    qint64 size = -1;
    QDateTime modified;
    QByteArray hash;
    bool operator==(const Fingerprint &) const = default;
};

Fingerprint fingerprintOf(const QString &path)
{
    if (FifoTrap::isFifo(path))
        return Fingerprint{true, -1, {}, {}};
    const QFileInfo info(path);
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return Fingerprint{false, info.size(), info.lastModified(), hash.result()};
}

/// The processes whose parent is this test process (zombies included).
QList<int> childProcesses()
{
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    QList<int> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!numeric || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces and brackets, so fields count from its end.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self)
            children.append(pid);
    }
    return children;
}

/// How a job ended: with a ToolError, with any other exception (described), or not at all; and whether the
/// safety net had to stop it.
struct Outcome {
    std::optional<ToolError> failure;
    QString otherFailure;
    bool rescued = false;
};

/// A test folder with a staging folder for the job under test.
class ToolRunTest : public TestSandbox {
protected:
    QString staging() const { return path(QStringLiteral("staging")); }

    /// Runs `job` into the empty staging folder. A job still running after the safety net's patience is
    /// cancelled (and a reader stuck on `fifo` freed), which the outcome records.
    Outcome run(const Job &job, const QString &fifo = {})
    {
        EXPECT_TRUE(QDir().mkpath(staging()));
        const CancelToken cancel;
        Outcome outcome;
        outcome.rescued = FifoTrap::neededRescue(
            [&] {
                try {
                    job.run(QUrl::fromLocalFile(staging()), [](double) {}, cancel);
                } catch (const ToolError &error) {
                    outcome.failure = error;
                } catch (...) {
                    outcome.otherFailure = Error::describe(std::current_exception());
                }
            },
            cancel, fifo);
        return outcome;
    }

    bool stagingIsEmpty() const
    {
        return QDir(staging()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    }
};

class DamagedInputTest : public ToolRunTest, public ::testing::WithParamInterface<std::tuple<Tool, Damage>> {
protected:
    /// The damaged source for `family`, named as a file of that kind would be.
    QString damagedSource(Family family, Damage damage)
    {
        const QString name = family == Family::video   ? QStringLiteral("clip.mp4")
                             : family == Family::audio ? QStringLiteral("song.m4a")
                                                       : QStringLiteral("photo.jpg");
        const QString target = path(name);
        switch (damage) {
        case Damage::truncated:
            if (family == Family::image) {
                const QString whole = ImageFixtures::makeJpeg(path(QStringLiteral("whole.jpg")));
                return MediaFixtures::truncatedCopy(whole, root(), name, 0.6);
            }
            return MediaFixtures::truncatedCopy(family == Family::video ? longFastStartVideo() : longAudio(), root(),
                                                name, family == Family::video ? 0.3 : 0.5);
        case Damage::zeroBytes:
            return writeFile(name, {});
        case Damage::randomBytes: {
            QRandomGenerator generator(20240611);
            QByteArray bytes(16 * 1024, Qt::Uninitialized);
            generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / int(sizeof(quint32)));
            return writeFile(name, bytes);
        }
        case Damage::wrongKind:
            return PdfFixtures::writePdf(target, 1) ? target : QString();
        case Damage::fifo:
            return FifoTrap::make(target) ? target : QString();
        }
        return {};
    }
};

TEST_P(DamagedInputTest, FailsWithTheToolsOwnSentenceAndLeavesEverythingAsItWas)
{
    const auto &[tool, damage] = GetParam();
    const QString source = damagedSource(tool.family, damage);
    ASSERT_FALSE(source.isEmpty());
    // A cut video states ten seconds but holds about three: the tools must say they cannot read it rather
    // than hold the last picture to the stated length and report a frozen video as done.

    const Fingerprint before = fingerprintOf(source);
    const QList<int> childrenBefore = childProcesses();
    const Outcome outcome = run(*tool.job(source), damage == Damage::fifo ? source : QString());

    EXPECT_FALSE(outcome.rescued) << "the job blocked until the safety net cancelled it";
    ASSERT_TRUE(outcome.otherFailure.isEmpty()) << "not a ToolError: " << outcome.otherFailure.toStdString();
    ASSERT_TRUE(outcome.failure.has_value()) << "the job succeeded";
    EXPECT_EQ(outcome.failure->userMessage(), QString::fromUtf8(tool.sentence)) << outcome.failure->what();
    // The media tools pass the media layer's error on: the file it concerns is in the failure's context.
    if (tool.family != Family::image && !(tool.family == Family::video && damage == Damage::truncated)) {
        EXPECT_EQ(outcome.failure->path(), source) << outcome.failure->what();
    }

    EXPECT_TRUE(stagingIsEmpty());
    EXPECT_TRUE(fingerprintOf(source) == before) << "the source changed";
    EXPECT_EQ(childProcesses(), childrenBefore);
}

INSTANTIATE_TEST_SUITE_P(
    DamagedInput, DamagedInputTest,
    ::testing::Combine(::testing::ValuesIn(tools()),
                       ::testing::Values(Damage::truncated, Damage::zeroBytes, Damage::randomBytes, Damage::wrongKind,
                                         Damage::fifo)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + damageName(std::get<1>(info.param));
    });

// --- Files a video tool cannot build on, though the media layer opens them.

enum class Unusable { noDuration, noFrames, photoJpeg, photoPng };

const char *unusableName(Unusable source)
{
    switch (source) {
    case Unusable::noDuration: return "noDuration";
    case Unusable::noFrames: return "noFrames";
    case Unusable::photoJpeg: return "photoJpeg";
    case Unusable::photoPng: return "photoPng";
    }
    return "";
}

/// The offset of the first top-level box of `type` in an MPEG-4 file, or -1.
qsizetype topLevelBox(const QByteArray &bytes, const QByteArray &type)
{
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
        const quint32 size = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
        if (bytes.mid(at + 4, 4) == type)
            return at;
        if (size < 8)
            return -1;
        at += size;
    }
    return -1;
}

class VideoSourceCheckTest : public ToolRunTest, public ::testing::WithParamInterface<std::tuple<Tool, Unusable>> {
protected:
    QString unusableSource(Unusable kind)
    {
        switch (kind) {
        case Unusable::noDuration:
            // A raw H.264 stream: frames, but nothing states how long it lasts.
            return MediaFixtures::clip(QStringLiteral("raw-stream.h264"),
                                       MediaFixtures::videoSource(1.0)
                                           + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "h264"});
        case Unusable::noFrames: {
            // Every box up to the media data: the header describes ten seconds that are not there.
            QFile whole(longFastStartVideo());
            if (!whole.open(QIODevice::ReadOnly))
                return {};
            const QByteArray bytes = whole.readAll();
            const qsizetype data = topLevelBox(bytes, "mdat");
            return data > 0 ? writeFile(QStringLiteral("clip.mp4"), bytes.left(data + 8)) : QString();
        }
        case Unusable::photoJpeg:
            return ImageFixtures::makeJpeg(path(QStringLiteral("photo.jpg")));
        case Unusable::photoPng:
            return ImageFixtures::makePng(path(QStringLiteral("photo.png")));
        }
        return {};
    }
};

TEST_P(VideoSourceCheckTest, IsRefusedBeforeAnythingIsBuiltOnIt)
{
    const auto &[tool, kind] = GetParam();
    const QString source = unusableSource(kind);
    ASSERT_FALSE(source.isEmpty());
    const bool photo = kind == Unusable::photoJpeg || kind == Unusable::photoPng;
    const QString expected = photo ? QString::fromUtf8(tool.noVideo).replace(QStringLiteral("%1"), QFileInfo(source).fileName())
                                   : QString::fromUtf8(tool.sentence);

    const Outcome outcome = run(*tool.job(source));

    EXPECT_FALSE(outcome.rescued);
    // Not std::invalid_argument from an empty time range, and no file without a picture reported as done.
    ASSERT_TRUE(outcome.otherFailure.isEmpty()) << "not a ToolError: " << outcome.otherFailure.toStdString();
    ASSERT_TRUE(outcome.failure.has_value()) << "the job succeeded";
    EXPECT_EQ(outcome.failure->userMessage(), expected) << outcome.failure->what();
    EXPECT_TRUE(stagingIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(UnusableVideo, VideoSourceCheckTest,
                         ::testing::Combine(::testing::ValuesIn(videoTools()),
                                            ::testing::Values(Unusable::noDuration, Unusable::noFrames,
                                                              Unusable::photoJpeg, Unusable::photoPng)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_"
                                    + unusableName(std::get<1>(info.param));
                         });

} // namespace
