// Every image tool on every picture type it accepts: the result is made in the source's own type (compress
// and convert: in the type chosen for it), or the tool fails with a sentence, and the table says why.
// Outputs are read back with ImageMagick's identify, exiv2, ffprobe, webpinfo and webpmux.

#include "Tools/Images/Compress/CompressImageJob.h"
#include "Tools/Images/Convert/ConvertImageJob.h"
#include "Tools/Images/Resize/ResizeImageJob.h"
#include "Tools/Images/StripMetadata/StripMetadataJob.h"
#include "Tools/Images/Watermark/WatermarkImageJob.h"

#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Support/ExternalTools.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"
#include "ImageToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

enum class Tool { resize, watermark, stripLocation, stripAll, compress, convert };

const char *name(Tool tool)
{
    switch (tool) {
    case Tool::resize: return "Resize";
    case Tool::watermark: return "Watermark";
    case Tool::stripLocation: return "StripLocation";
    case Tool::stripAll: return "StripAll";
    case Tool::compress: return "Compress";
    case Tool::convert: return "Convert";
    }
    return "";
}

const QString cantCompressPng = QStringLiteral("PNG can't be compressed to a target size.");

struct FormatCase {
    Tool tool;
    ImageType source;
    /// The type the output is in; nothing when the tool fails.
    std::optional<ImageType> output;
    /// The sentence the tool fails with, when it does.
    QString failure;
    /// Why the output is not in the source's own type; empty when it is.
    const char *why;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << name(c.tool) << " of " << toString(c.source).toStdString() << ": "
        << (c.output ? toString(*c.output).toStdString() : c.failure.toStdString()) << (*c.why ? " — " : "")
        << c.why;
}

/// The rows of one tool that keeps its source's type: every type is written back as it came (a GIF as its
/// first picture alone).
QList<FormatCase> keepsItsType(Tool tool)
{
    QList<FormatCase> cases;
    for (ImageType type :
         {ImageType::jpeg, ImageType::png, ImageType::heic, ImageType::tiff, ImageType::webp, ImageType::gif})
        cases.append({tool, type, type, {}, ""});
    return cases;
}

/// Compress and convert write the format the user picks: the table picks the source's own where it is one of
/// the four output formats, else the tools' default, JPEG.
QList<FormatCase> writesTheChosenFormat(Tool tool)
{
    const bool compress = tool == Tool::compress;
    return {
        {tool, ImageType::jpeg, ImageType::jpeg, {}, ""},
        compress ? FormatCase{tool, ImageType::png, std::nullopt, cantCompressPng, "PNG is lossless: no quality"}
                 : FormatCase{tool, ImageType::png, ImageType::png, {}, ""},
        {tool, ImageType::heic, ImageType::heic, {}, ""},
        {tool, ImageType::tiff, ImageType::jpeg, {}, "TIFF is no output format: the default JPEG"},
        {tool, ImageType::webp, ImageType::webp, {}, ""},
        {tool, ImageType::gif, ImageType::jpeg, {}, "GIF is no output format: the default JPEG"},
    };
}

QList<FormatCase> allCases()
{
    QList<FormatCase> cases;
    cases << keepsItsType(Tool::resize) << keepsItsType(Tool::watermark) << keepsItsType(Tool::stripLocation)
          << keepsItsType(Tool::stripAll) << writesTheChosenFormat(Tool::compress)
          << writesTheChosenFormat(Tool::convert);
    return cases;
}

/// identify's name of each type.
QString magickName(ImageType type)
{
    return type == ImageType::jpeg ? QStringLiteral("JPEG") : toString(type).toUpper();
}

/// The output format a compress or convert row asks for.
ImageFormat chosenFormat(ImageType source)
{
    for (ImageFormat format : ImageFormats::all())
        if (ImageFormats::imageType(format) == source)
            return format;
    return ImageFormat::jpeg;
}

bool carriesAlpha(ImageType type)
{
    return type == ImageType::png || type == ImageType::webp || type == ImageType::tiff || type == ImageType::gif;
}

constexpr QSize kSourceSize(160, 120);
constexpr double kTargetKB = 6.0;

/// What identify reads of a picture's first image.
struct Identified {
    QString format;
    QSize size;
    bool opaque = true;
};

std::optional<Identified> identify(const QString &file)
{
    const ExternalTools::Result result = ExternalTools::run(
        QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h %[opaque]"), file + "[0]"});
    const QStringList fields = QString::fromUtf8(result.standardOutput).split(QLatin1Char(' '));
    if (!result.ok() || fields.size() != 4)
        return std::nullopt;
    return Identified{fields[0], QSize(fields[1].toInt(), fields[2].toInt()), fields[3] == QStringLiteral("true")};
}

/// The job of `tool` for `item`, its options as a user leaves them except where a row needs otherwise: half
/// the size at quality 0.7 for resize, the small logo `logo` in the middle for watermark, the source's own
/// format (when it is one) for compress and convert.
std::unique_ptr<Job> makeJob(Tool tool, const FileItem &item, ImageType source, const QString &logo,
                             const HelperPrograms &programs)
{
    switch (tool) {
    case Tool::resize: {
        ImageResizeOptions options;
        options.longestSide = kSourceSize.width() / 2;
        options.quality = 0.7;
        return std::make_unique<ResizeImageJob>(item, options, programs);
    }
    case Tool::watermark: {
        WatermarkSpec spec;
        spec.logoEnabled = true;
        spec.logoURL = QUrl::fromLocalFile(logo);
        // In the middle, clear of the points the upright check samples.
        spec.logoPlacement = {0.5, 0.5, 0.1, 1.0};
        return std::make_unique<WatermarkImageJob>(item, spec, programs);
    }
    case Tool::stripLocation:
    case Tool::stripAll:
        return std::make_unique<StripMetadataJob>(
            item, StripMetadataOptions{tool == Tool::stripAll ? MetadataScope::all : MetadataScope::location},
            programs);
    case Tool::compress:
        return std::make_unique<CompressImageJob>(item, ImageCompressOptions{chosenFormat(source), kTargetKB, false});
    case Tool::convert:
        return std::make_unique<ConvertImageJob>(item, ImageConvertOptions{chosenFormat(source), 0.85, false},
                                                 programs);
    }
    return {};
}

/// A test folder with a small white logo and a maker of source pictures.
class ImageToolSandbox : public TestSandbox {
protected:
    /// The canonical picture, with a transparent band down its middle where the type can hold one, written in
    /// `type` and, where exiv2 can write the type, tagged with a camera and a location.
    QString makeSource(ImageType type)
    {
        QImage picture = ImageFixtures::uprightPicture(kSourceSize, QImage::Format_ARGB32);
        if (carriesAlpha(type))
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 70; x < 90; ++x)
                    picture.setPixel(x, y, qRgba(0, 0, 0, 0));
        const QString file = path(QStringLiteral("source.") + toString(type));
        switch (type) {
        case ImageType::heic: ImageWriter::write(picture, file, ImageType::heic, 0.9); break;
        case ImageType::gif: {
            // Qt has no GIF writer: ffmpeg makes one of two pictures, each with a palette of its own, the second
            // turned upside down, so an output that shows anything but the first is seen as not upright.
            const QString first = path(QStringLiteral("for-gif-1.png"));
            const QString second = path(QStringLiteral("for-gif-2.png"));
            if (!ImageFixtures::writeImage(picture, first, "png")
                || !ImageFixtures::writeImage(picture.mirrored(true, true), second, "png")
                || !ExternalTools::ffmpeg({"-framerate", "2", "-i", path(QStringLiteral("for-gif-%d.png")),
                                           "-filter_complex",
                                           "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1",
                                           file}))
                return {};
            break;
        }
        default:
            if (!ImageFixtures::writeImage(picture, file, toString(type).toLatin1().constData()))
                return {};
        }
        if (type != ImageType::heic && type != ImageType::gif) {
            ImageFixtures::Tags tags;
            tags.gps = true;
            tags.cameraModel = QStringLiteral("Test Camera");
            if (!ImageFixtures::tag(file, tags))
                return {};
        }
        return file;
    }

    void SetUp() override
    {
        TestSandbox::SetUp();
        QImage logo(16, 16, QImage::Format_RGB32);
        logo.fill(Qt::white);
        m_logo = path(QStringLiteral("logo.png"));
        ASSERT_TRUE(ImageFixtures::writeImage(logo, m_logo, "png"));
    }

    QString m_logo;
};

class ImageToolFormats : public ImageToolSandbox, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ImageToolFormats, WritesTheSourcesTypeOrSaysWhyNot)
{
    const FormatCase &c = GetParam();
    const bool heic = c.source == ImageType::heic || c.output == ImageType::heic;
    if (heic && !ImageWriter::canWrite(ImageType::heic))
        GTEST_SKIP() << "no HEVC encoder on this machine";
    const QString source = makeSource(c.source);
    ASSERT_FALSE(source.isEmpty());
    const std::optional<Identified> before = identify(source);
    ASSERT_TRUE(before) << "identify cannot read the fixture";
    ASSERT_EQ(before->format, magickName(c.source));
    const bool tagged = ImageFixtures::hasAnyLocation(source);
    const std::optional<FileItem> item = FileItem::fromUrl(QUrl::fromLocalFile(source));
    ASSERT_TRUE(item);
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));

    const std::unique_ptr<Job> tool =
        makeJob(c.tool, *item, c.source, m_logo, ImageToolTestSupport::systemPrograms());
    if (!c.output) {
        EXPECT_EQ(ImageToolTestSupport::toolErrorOf(
                      [&] { ImageToolTestSupport::runRecordingProgress(*tool, staging); })
                      .toStdString(),
                  c.failure.toStdString());
        EXPECT_EQ(QDir(staging).entryList(QDir::Files), QStringList());
        return;
    }
    JobOutput output;
    const QString failure = ImageToolTestSupport::toolErrorOf(
        [&] { output = ImageToolTestSupport::runRecordingProgress(*tool, staging).output; });
    ASSERT_EQ(failure.toStdString(), "(no ToolError)");
    const QString file = output.url.toLocalFile();

    // The type and the pixels as identify reads them.
    const std::optional<Identified> after = identify(file);
    ASSERT_TRUE(after) << "identify cannot read " << file.toStdString();
    EXPECT_EQ(after->format, magickName(*c.output));
    EXPECT_EQ(after->size, c.tool == Tool::resize ? kSourceSize / 2 : kSourceSize);
    EXPECT_EQ(after->opaque, !(carriesAlpha(c.source) && carriesAlpha(*c.output))) << "transparency";
    EXPECT_EQ(output.byteSize, QFileInfo(file).size());
    EXPECT_TRUE(ImageFixtures::isUprightPicture(ImageFile::readUpright(file)));
    if (c.tool == Tool::compress) {
        EXPECT_LE(output.byteSize, std::min<qint64>(kTargetKB * 1000, QFileInfo(source).size()));
    }

    // What the tool keeps of the metadata, as exiv2 reads it.
    const auto tags = ImageFixtures::exivMetadataTags(file);
    if (c.tool != Tool::convert && c.tool != Tool::compress) {
        EXPECT_FALSE(ImageFixtures::hasAnyLocation(file));
    }
    if (c.tool == Tool::resize || c.tool == Tool::watermark || c.tool == Tool::stripAll) {
        EXPECT_EQ(tags.keys(), QStringList());
    }
    if (c.tool == Tool::stripLocation && tagged) {
        EXPECT_EQ(ImageFixtures::exivValue(file, QStringLiteral("Exif.Image.Model")), QStringLiteral("Test Camera"));
    }

    if (*c.output == ImageType::gif) {
        // One picture, as ffprobe and identify count them.
        const QJsonObject stream = ExternalTools::firstStream(file, QStringLiteral("video"));
        EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("gif"));
        const ExternalTools::Result frames =
            ExternalTools::run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%n\\n"), file});
        EXPECT_EQ(QString::fromUtf8(frames.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  QStringList{QStringLiteral("1")});
    }
    if (*c.output == ImageType::webp) {
        // A well-formed WebP file, whose chunks carry metadata only where the tool keeps some.
        const ExternalTools::Result check = ExternalTools::run(QStringLiteral("webpinfo"), {file});
        EXPECT_TRUE(check.ok()) << check.standardOutput.toStdString();
        const ExternalTools::Result chunks = ExternalTools::run(QStringLiteral("webpmux"), {"-info", file});
        ASSERT_TRUE(chunks.ok());
        const QString features =
            QString::fromUtf8(chunks.standardOutput).section(QStringLiteral("Features present:"), 1);
        EXPECT_FALSE(features.contains(QStringLiteral("ICC")));
        EXPECT_EQ(features.contains(QStringLiteral("EXIF")), c.tool == Tool::stripLocation && tagged);
        EXPECT_FALSE(features.contains(QStringLiteral("XMP")));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryToolAndType, ImageToolFormats, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<FormatCase> &info) {
                             return std::string(name(info.param.tool)) + "_"
                                    + toString(info.param.source).toStdString();
                         });

struct QualityCase {
    Tool tool;
    /// The quality `cwebp` is asked for.
    const char *quality;
};

void PrintTo(const QualityCase &c, std::ostream *os)
{
    *os << name(c.tool) << " at " << c.quality;
}

class WebPQuality : public ImageToolSandbox, public ::testing::WithParamInterface<QualityCase> {};

// A stand-in that notes its arguments and hands them on to Debian's cwebp shows the quality each tool asks
// for: resize its own setting, watermark 0.9, strip metadata 0.95.
TEST_P(WebPQuality, EachToolHandsCwebpItsQuality)
{
    const QualityCase &c = GetParam();
    const QString standIn = writeFile(QStringLiteral("bin/cwebp"),
                                      "#!/bin/sh\n"
                                      "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.txt\"\n"
                                      "exec /usr/bin/cwebp \"$@\"\n");
    QFile::setPermissions(standIn, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString source = makeSource(ImageType::webp);
    ASSERT_FALSE(source.isEmpty());
    const std::optional<FileItem> item = FileItem::fromUrl(QUrl::fromLocalFile(source));
    ASSERT_TRUE(item);
    const QString staging = path(QStringLiteral("staging"));
    ASSERT_TRUE(QDir().mkpath(staging));

    const HelperPrograms standInOnly(QStringList{path(QStringLiteral("bin"))});
    const std::unique_ptr<Job> tool = makeJob(c.tool, *item, ImageType::webp, m_logo, standInOnly);
    const JobOutput output = ImageToolTestSupport::runRecordingProgress(*tool, staging).output;
    QFile noted(path(QStringLiteral("bin/arguments.txt")));
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly)) << "the stand-in did not run";
    const QStringList handed = QString::fromUtf8(noted.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(handed.size(), 6);
    EXPECT_EQ(handed.mid(0, 3), (QStringList{"-quiet", "-q", c.quality}));
    EXPECT_EQ(handed.at(5), output.url.toLocalFile());
}

INSTANTIATE_TEST_SUITE_P(Tools, WebPQuality,
                         ::testing::Values(QualityCase{Tool::resize, "70"}, QualityCase{Tool::watermark, "90"},
                                           QualityCase{Tool::stripLocation, "95"}, QualityCase{Tool::stripAll, "95"}),
                         [](const ::testing::TestParamInfo<QualityCase> &info) { return name(info.param.tool); });

} // namespace
