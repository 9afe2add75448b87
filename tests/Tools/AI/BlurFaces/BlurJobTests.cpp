/*
 * Runs the face-blurring job on real files and judges the results by their pixels, names, metadata
 * and streams. A table checks output names and job classes without running anything; the fixture's
 * tests blur a sample photo, and a one-second video made from it, inside the test's own folder.
 * Both compare the face area, which must change clearly, with areas far from it, which may differ
 * only by what encoding costs. The last test provokes failures and checks the sentence the user
 * gets for each.
 */
#include "Tools/AI/BlurFaces/BlurJob.h"
#include "Tools/AI/BlurFaces/VideoBlurrer.h"

#include "Tools/AI/BlurFaces/RegionDetectors.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/MediaFixtures.h"
#include "Support/MediaReadings.h"
#include "Support/Measurements.h"
#include "Support/TestSandbox.h"
#include "Tools/Images/ImageEncoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>

namespace {

/// A photo of a footballer from Debian's opencv-doc package: one face, near the top middle.
const QString facePhotoSample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/messi5.jpg");
/// Where that face lies (top-down pixels of the 548 × 342 photo), found by eye.
const QRect faceInSample(220, 92, 40, 40);
/// Everything more than a padded face's width away from it: the rest of the player, the pitch, the crowd.
const QList<QRect> awayFromFace{QRect(0, 0, 548, 30), QRect(0, 180, 548, 162), QRect(0, 0, 170, 342),
                                QRect(380, 0, 168, 342)};

/// The mean difference of two pictures over `areas`.
double differenceOver(const QImage &a, const QImage &b, const QList<QRect> &areas)
{
    // Each area's mean counts equally, whatever its size, and pixels where areas overlap count
    // more than once. The list must not be empty, since the sum is divided by its length.
    double sum = 0;
    for (const QRect &area : areas)
        sum += Measurements::meanDifference(a.copy(area), b.copy(area));
    return sum / areas.size();
}

/// `image` as the JPEG writer stores it at its default quality: what an untouched region becomes.
QImage reencodedJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", 75);
    return QImage::fromData(bytes, "JPG");
}

// The size is read from disk. A path that does not exist gives 0, which lets the name table use
// made-up files under /x/.
FileItem item(const QString &path, FileKind kind)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), kind, QFileInfo(path).size());
}

struct NameCase {
    const char *name;
    FileKind kind;
    const char *output;
    JobClass jobClass;
};

// GoogleTest finds this by argument-dependent lookup and prints the file name in a failure instead
// of the struct's raw bytes.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }

class BlurJobNameTest : public ::testing::TestWithParam<NameCase> {};

// The job is only constructed, so the files need not exist; name and class follow from the path
// and kind alone.
TEST_P(BlurJobNameTest, namesTheOutputAfterTheSourceWithoutASuffix)
{
    const BlurJob job(item(QStringLiteral("/x/") + QString::fromUtf8(GetParam().name), GetParam().kind), {});
    EXPECT_EQ(BlurJob::outputName(job.source()), QString::fromUtf8(GetParam().output));
    EXPECT_EQ(job.jobClass(), GetParam().jobClass);
}

// The rows cover the changes of suffix: JPEG photos end in jpg, the other photos here in png and
// videos in mp4. In "a.b.mkv" only the last suffix is replaced, giving "a.b.mp4". Photos are light
// jobs and videos heavy ones.
INSTANTIATE_TEST_SUITE_P(Table, BlurJobNameTest,
                         ::testing::Values(NameCase{"holiday.HEIC", FileKind::image, "holiday.png", JobClass::light},
                                           NameCase{"street.jpeg", FileKind::image, "street.jpg", JobClass::light},
                                           NameCase{"scan.tiff", FileKind::image, "scan.png", JobClass::light},
                                           NameCase{"clip.mov", FileKind::video, "clip.mp4", JobClass::heavy},
                                           NameCase{"a.b.mkv", FileKind::video, "a.b.mp4", JobClass::heavy}));

class BlurJobTests : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        // A skip raised in SetUp also keeps the test body from running, so no test here has to
        // check for the photo itself.
        if (!QFileInfo::exists(facePhotoSample))
            GTEST_SKIP() << "Debian's opencv-doc package (the sample face photo) is not installed";
    }

    // Creates the output folder before handing it out, because a job is expected to fail when its
    // folder is missing, as the last test checks.
    QString staging(const QString &name) const
    {
        const QString folder = path(name);
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(BlurJobTests, aPhotoIsBlurredInTheFaceRegionOnlyAndWrittenWithoutMetadata)
{
    const QString source = path(QStringLiteral("messi.jpeg"));
    // Works on a copy, since the tags below are written into the file itself. The copy's .jpeg
    // suffix also makes the renaming to .jpg visible in the output.
    ASSERT_TRUE(QFile::copy(facePhotoSample, source));
    ImageFixtures::Tags tags;
    tags.cameraModel = QStringLiteral("Sample Camera");
    tags.gps = true;
    ASSERT_TRUE(ImageFixtures::tag(source, tags));

    BlurFacesOptions options;
    // With plates off, only the face search can cause a change in the picture.
    options.blurPlates = false;
    const BlurJob job(item(source, FileKind::image), options);
    QList<double> fractions;
    const JobOutput output =
        job.run(QUrl::fromLocalFile(staging(QStringLiteral("out"))), [&](double f) { fractions << f; },
                CancelToken::none());

    const QString written = output.url.toLocalFile();
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("messi.jpg"));
    EXPECT_EQ(output.byteSize, QFileInfo(written).size());
    // Compares the whole list, so an extra, missing or reordered progress report fails the test
    // too.
    EXPECT_EQ(fractions, (QList<double>{0.1, 1.0}));
    EXPECT_TRUE(ImageFixtures::exivTags(written).isEmpty()) << "metadata left in the output";

    const QImage before = ImageEncoder::uprightImage(QUrl::fromLocalFile(source));
    const QImage after = ImageEncoder::uprightImage(output.url);
    // Stops here on a size mismatch, because the crops below use the same coordinates in both
    // pictures.
    ASSERT_EQ(after.size(), before.size());
    // The face is smeared; everything away from it is only re-encoded.
    EXPECT_GT(Measurements::meanDifference(before.copy(faceInSample), after.copy(faceInSample)), 12.0);
    // Comparing with a re-encoded original takes out the loss that JPEG itself causes, which is
    // why the limit can be as tight as 0.5 here against 4.0 for the video.
    EXPECT_LT(differenceOver(reencodedJpeg(before), after, awayFromFace), 0.5);
}

TEST_F(BlurJobTests, aVideoHasItsFaceBlurredAndItsSoundCopied)
{
    const QString source = path(QStringLiteral("face.mp4"));
    // Loops the photo as a still picture at 10 frames per second beside a 440 Hz tone and cuts
    // both at one second, giving about ten frames with the face in the same place in each.
    ASSERT_TRUE(ExternalTools::ffmpeg({QStringLiteral("-loop"), QStringLiteral("1"), QStringLiteral("-framerate"),
                                       QStringLiteral("10"), QStringLiteral("-i"), facePhotoSample,
                                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("sine=frequency=440:sample_rate=44100"), QStringLiteral("-t"),
                                       QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                       QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
                                       QStringLiteral("aac"), QStringLiteral("-shortest"), source}));
    BlurFacesOptions options;
    options.blurPlates = false;
    options.style = BlurStyle::pixelate;
    const BlurJob job(item(source, FileKind::video), options);
    double last = 0;
    const JobOutput output = job.run(QUrl::fromLocalFile(staging(QStringLiteral("out"))),
                                     [&](double f) { last = f; }, CancelToken::none());
    const QString written = output.url.toLocalFile();
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("face.mp4"));
    EXPECT_DOUBLE_EQ(last, 1.0);
    // Hidden files are listed as well, so a scratch file with a leading dot would also be caught.
    EXPECT_EQ(QDir(QFileInfo(written).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("face.mp4")}) << "scratch files left behind";

    EXPECT_EQ(ExternalTools::firstStream(written, QStringLiteral("video"))[QStringLiteral("codec_name")].toString(),
              QStringLiteral("h264"));
    // Compares the stored packets rather than decoded sound: encoding the audio again would change
    // them even if it sounded the same.
    EXPECT_EQ(ExternalTools::copiedPacketRows(written, QStringLiteral("0:a")),
              ExternalTools::copiedPacketRows(source, QStringLiteral("0:a")))
        << "the AAC sound was not copied as stored";

    // Takes the frame halfway through the second from both files, so the same moment is compared.
    const QImage before = MediaReadings::decodedFrame(source, 0.5);
    const QImage after = MediaReadings::decodedFrame(written, 0.5);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_GT(Measurements::meanDifference(before.copy(faceInSample), after.copy(faceInSample)), 12.0);
    // The limit is looser than the photo's because the output has been through a second lossy
    // video encoding, while `before` is the decoded source without one.
    EXPECT_LT(differenceOver(before, after, awayFromFace), 4.0);
}

TEST_F(BlurJobTests, everySentence)
{
    // Returns the user's sentence from a ToolError. A call that throws nothing yields a
    // placeholder that matches no expected text, and any other exception escapes and fails the
    // test.
    const auto sentenceOf = [&](const std::function<void()> &call) {
        try {
            call();
        } catch (const ToolError &error) {
            return error.userMessage();
        }
        return QStringLiteral("(no ToolError)");
    };
    const QString out = staging(QStringLiteral("out"));
    EXPECT_EQ(sentenceOf([&] {
                  VideoBlurrer::blur(MediaFixtures::sineWav(), QDir(out).filePath(QStringLiteral("a.mp4")), {},
                                     [](double) {}, CancelToken::none());
              }),
              QStringLiteral("This file has no video to blur."));
    // The source does have video, so the first check passes; the last argument replaces the
    // detector factory with one that returns null, which forces the set-up failure.
    EXPECT_EQ(sentenceOf([&] {
                  VideoBlurrer::blur(MediaFixtures::h264WithAudio(), QDir(out).filePath(QStringLiteral("b.mp4")), {},
                                     [](double) {}, CancelToken::none(),
                                     [](const BlurFacesOptions &) { return std::unique_ptr<RegionDetectors>(); });
              }),
              QStringLiteral("Couldn't set up the blur export."));
    // The name and kind claim a picture but the bytes are plain text, so the failure comes from
    // decoding.
    const QString notAPicture = writeFile(QStringLiteral("notes.png"), "not a picture");
    EXPECT_EQ(sentenceOf([&] {
                  BlurJob(item(notAPicture, FileKind::image), {}).run(QUrl::fromLocalFile(out), [](double) {},
                                                                      CancelToken::none());
              }),
              QStringLiteral("Pellovane couldn't read this image."));
    // The picture is readable, but `path` only builds a name and nobody creates "missing", so the
    // failure comes at writing the output.
    const QString photo = ImageFixtures::makePng(path(QStringLiteral("p.png")));
    EXPECT_EQ(sentenceOf([&] {
                  BlurJob(item(photo, FileKind::image), {}).run(QUrl::fromLocalFile(path(QStringLiteral("missing"))),
                                                                [](double) {}, CancelToken::none());
              }),
              QStringLiteral("Pellovane couldn't create the image file."));
}

} // namespace
