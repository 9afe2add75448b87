/*
 * Converts a small JPEG with ConvertImageJob into each output format and checks the name,
 * progress, size and codec of the result. The same cases run again with a token cancelled
 * beforehand, and a damaged source checks the error sentence. Each run writes into a "stage"
 * folder that the test creates first.
 */
#include "Tools/Images/Convert/ConvertImageJob.h"

#include "Engine/ToolError.h"

#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

using namespace ImageFixtures;

namespace {

TEST(ConvertImageJobTest, namesTheOutputAfterTheSource)
{
    // Only the path matters to outputName(), so these files need not exist.
    auto name = [](const char *file, ImageFormat format) {
        const FileItem source(QUuid::createUuid(), QUrl::fromLocalFile(QString::fromLatin1(file)), FileKind::image, 1);
        return ConvertImageJob::outputName(source, format);
    };
    EXPECT_EQ(name("/p/IMG_0042.HEIC", ImageFormat::jpeg), QStringLiteral("IMG_0042.jpg"));
    EXPECT_EQ(name("/p/holiday.photo.heic", ImageFormat::png), QStringLiteral("holiday.photo.png"));
    // A name without an extension gains one, where the others have their last suffix replaced.
    EXPECT_EQ(name("/p/README", ImageFormat::jpeg), QStringLiteral("README.jpg"));
    EXPECT_EQ(ImageConvertOptions{}, (ImageConvertOptions{ImageFormat::jpeg, 0.85, false}));
}

// One output format with the file name and codec expected of it.
struct ConvertCase {
    ImageFormat format;
    const char *outputName;
    // The name ffprobe gives the codec, which is "mjpeg" for a JPEG. An empty name leaves out the
    // codec check, while size and progress are still tested.
    const char *codec;
};

class ConvertImageJobRunTest : public TestSandbox, public ::testing::WithParamInterface<ConvertCase> {
protected:
    // The result of fromUrl() is dereferenced without a check, so the source has to exist before
    // this is called.
    ConvertImageJob jobFor(const QString &source, ImageFormat format) const
    {
        return ConvertImageJob(*FileItem::fromUrl(QUrl::fromLocalFile(source)), ImageConvertOptions{.format = format},
                               HelperPrograms(QStringList{QStringLiteral("/usr/bin")}));
    }
};

TEST_P(ConvertImageJobRunTest, convertsWithProgressAndSize)
{
    const ConvertCase c = GetParam();
    const QString source = makeJpeg(path(QStringLiteral("photo.jpg")), Tags{.orientation = 8});
    QDir(root()).mkpath(QStringLiteral("stage"));
    const ConvertImageJob job = jobFor(source, c.format);
    EXPECT_EQ(job.jobClass(), JobClass::light);
    QList<double> progress;
    const JobOutput output = job.run(QUrl::fromLocalFile(path(QStringLiteral("stage"))),
                                     [&](double value) { progress.append(value); }, CancelToken::none());
    // The whole list is compared, so every format has to report exactly these two steps. A further
    // progress step in the job means changing this line.
    EXPECT_EQ(progress, (QList<double>{0.05, 1.0}));
    EXPECT_EQ(output.url.toLocalFile(), path(QStringLiteral("stage/") + QLatin1String(c.outputName)));
    EXPECT_GT(output.byteSize, 0);
    EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
    if (qstrlen(c.codec) > 0) {
        const QJsonObject stream =
            ExternalTools::ffprobe(output.url.toLocalFile()).value(QStringLiteral("streams")).toArray().at(0).toObject();
        EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QLatin1String(c.codec));
    }
}

// The token is cancelled before run() starts, so the job has to notice it by itself and throw
// Cancelled. It also has to accept an empty progress callback.
TEST_P(ConvertImageJobRunTest, aCancelledJobStopsBeforeWritingItsFile)
{
    const QString source = makeJpeg(path(QStringLiteral("photo.jpg")));
    QDir(root()).mkpath(QStringLiteral("stage"));
    CancelToken cancel;
    cancel.cancel();
    EXPECT_THROW(jobFor(source, GetParam().format).run(QUrl::fromLocalFile(path(QStringLiteral("stage"))), {}, cancel),
                 Cancelled);
    // QFileInfo gives size 0 for a missing file as well as an empty one, so an empty output file
    // would be accepted here but written content would not.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("stage/") + QLatin1String(GetParam().outputName))).size(), 0)
        << "nothing written";
}

// Tests are named after their format alone, so a second case for the same format would clash with
// the first.
INSTANTIATE_TEST_SUITE_P(Formats, ConvertImageJobRunTest,
                         ::testing::Values(ConvertCase{ImageFormat::jpeg, "photo.jpg", "mjpeg"},
                                           ConvertCase{ImageFormat::png, "photo.png", "png"},
                                           ConvertCase{ImageFormat::heic, "photo.heic", ""},
                                           ConvertCase{ImageFormat::webp, "photo.webp", "webp"}),
                         [](const auto &info) { return ImageFormats::toString(info.param.format).toStdString(); });

class ConvertImageJobFailureTest : public TestSandbox {};

TEST_F(ConvertImageJobFailureTest, aCorruptSourceFailsWithTheReadSentence)
{
    // Starts the way a JPEG does and goes on as plain text. The length is given explicitly: 4
    // bytes and 8 characters make 12, the size the item states below.
    const QString source = writeFile(QStringLiteral("bad.jpg"), QByteArray("\xFF\xD8\xFF\xDB garbage", 12));
    QDir(root()).mkpath(QStringLiteral("stage"));
    const ConvertImageJob job(FileItem(QUuid::createUuid(), QUrl::fromLocalFile(source), FileKind::image, 12),
                              ImageConvertOptions{}, HelperPrograms());
    try {
        job.run(QUrl::fromLocalFile(path(QStringLiteral("stage"))), {}, CancelToken::none());
        FAIL();
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't read this image."));
    }
}

} // namespace
