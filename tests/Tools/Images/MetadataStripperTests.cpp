/*
 * Strips metadata from generated pictures in both scopes and checks what is gone, what is kept and
 * how the picture looks afterwards. The location scope leaves the stored pixels and the
 * orientation tag alone, while the all scope has to turn the pixels upright because it drops the
 * tag. The fixture's strip() serves tests that expect an output, and failure() those that expect a
 * message. The last tests check the scopes' texts and run StripMetadataJob.
 */
#include "Tools/Images/StripMetadata/MetadataStripper.h"
#include "Tools/Images/StripMetadata/StripMetadataJob.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"
#include "ImageToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using ImageFixtures::Tags;

// Orientation 6 means that the pixels are stored turned, 120 by 160, and shown as 160 by 120. The
// tags also carry a camera model and a location in both EXIF and XMP.
const Tags everything{6, true, true, QStringLiteral("Test Camera")};

class MetadataStripperTests : public TestSandbox {
protected:
    QString strip(const QString &source, MetadataScope scope, const QString &outputName)
    {
        const QString output = path(outputName);
        MetadataStripper::strip(QUrl::fromLocalFile(source), QUrl::fromLocalFile(output), scope,
                                ImageToolTestSupport::systemPrograms(), CancelToken::none());
        return output;
    }

    // Leaves the file check to the caller: the output path is x.out in each call, and the failure
    // test looks for that file after several calls. Exceptions other than ToolError are not
    // caught.
    QString failure(const QString &source, MetadataScope scope,
                    const HelperPrograms &programs = ImageToolTestSupport::systemPrograms())
    {
        return ImageToolTestSupport::toolErrorOf([&] {
            MetadataStripper::strip(QUrl::fromLocalFile(source), QUrl::fromLocalFile(path(QStringLiteral("x.out"))),
                                    scope, programs, CancelToken::none());
        });
    }
};

// Guards the tests below: if the fixture had no location in these two places, a check that none is
// left would pass for a stripper that did nothing.
TEST_F(MetadataStripperTests, FixtureReallyCarriesLocationInExifAndXmp)
{
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("gps.jpg")), everything);
    const auto tags = ImageFixtures::exivTags(source);
    EXPECT_TRUE(std::any_of(tags.keyBegin(), tags.keyEnd(), [](const QString &k) { return k.startsWith("Exif.GPSInfo."); }));
    EXPECT_TRUE(std::any_of(tags.keyBegin(), tags.keyEnd(), [](const QString &k) { return k.startsWith("Xmp.exif.GPS"); }));
}

struct LocationCase {
    const char *name;
    const char *extension;
    ImageType type;
};

void PrintTo(const LocationCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes the parameter interface by itself: TestWithParam would bring in a second ::testing::Test
// next to the one already inherited through the fixture, and make the base ambiguous.
class MetadataStripperLocation : public MetadataStripperTests, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(MetadataStripperLocation, RemovesEveryLocationAndKeepsTheRest)
{
    const LocationCase &c = GetParam();
    const QString sourceName = QStringLiteral("gps.") + QLatin1String(c.extension);
    const QString source = c.type == ImageType::png ? ImageFixtures::makePng(path(sourceName), everything)
                                                    : ImageFixtures::makeJpeg(path(sourceName), everything);
    ASSERT_FALSE(source.isEmpty());
    // Asked again for each file type, since the fixture check above covers only JPEG.
    ASSERT_TRUE(ImageFixtures::hasAnyLocation(source));

    const QString output = strip(source, MetadataScope::location, QStringLiteral("out.") + QLatin1String(c.extension));
    EXPECT_EQ(ImageFile::detectType(output), c.type);
    // Neither the EXIF GPS block nor the XMP exif:GPS… properties survive.
    EXPECT_FALSE(ImageFixtures::hasAnyLocation(output));
    const auto tags = ImageFixtures::exivTags(output);
    for (auto it = tags.keyBegin(); it != tags.keyEnd(); ++it)
        EXPECT_FALSE(it->contains(QStringLiteral("GPS"))) << it->toStdString();
    // Camera and orientation stay; the pixels stay as stored.
    EXPECT_EQ(ImageFixtures::exivValue(output, QStringLiteral("Exif.Image.Model")), QStringLiteral("Test Camera"));
    // Tag and pixels must stay together: a viewer turns the stored 120 by 160 pixels by this tag,
    // so turning the pixels and still keeping a 6 would turn the picture twice.
    EXPECT_EQ(ImageFixtures::exivValue(output, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    const auto before = ImageFile::probe(source);
    const auto after = ImageFile::probe(output);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->storedSize, before->storedSize);
    EXPECT_EQ(after->storedSize, QSize(120, 160));
    EXPECT_TRUE(ImageFixtures::isUprightPicture(ImageFile::readUpright(output)));
}

// The function at the end labels the two runs Jpeg and Png instead of 0 and 1. googletest allows
// no spaces or dots in such labels.
INSTANTIATE_TEST_SUITE_P(Types, MetadataStripperLocation,
                         ::testing::Values(LocationCase{"Jpeg", "jpg", ImageType::jpeg},
                                           LocationCase{"Png", "png", ImageType::png}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MetadataStripperTests, AllScopeWritesTheUprightPictureWithNoMetadata)
{
    for (const bool png : {false, true}) {
        const QString name = png ? QStringLiteral("all.png") : QStringLiteral("all.jpg");
        const QString source = png ? ImageFixtures::makePng(path(name), everything)
                                   : ImageFixtures::makeJpeg(path(name), everything);
        const QString output = strip(source, MetadataScope::all, QStringLiteral("clean-") + name);
        EXPECT_EQ(ImageFile::detectType(output), png ? ImageType::png : ImageType::jpeg);
        EXPECT_EQ(ImageFixtures::exivTags(output).keys(), QStringList()) << name.toStdString();
        // readUpright() could hide unturned pixels here if an orientation tag had survived.
        const QImage stored = ImageFile::readStored(output);
        EXPECT_EQ(stored.size(), QSize(160, 120)); // turned upright: sides swapped from the stored 120 by 160
        EXPECT_TRUE(ImageFixtures::isUprightPicture(stored));
    }
}

TEST_F(MetadataStripperTests, PictureWithoutLocationKeepsItsMetadata)
{
    // With no orientation given, the stored pixels are already upright and readStored() is enough
    // to judge them. Having no location to remove must neither raise an error nor cost the picture
    // its camera model.
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("plain.jpg")),
                                                   Tags{std::nullopt, false, false, QStringLiteral("Cam")});
    const QString output = strip(source, MetadataScope::location, QStringLiteral("plain-out.jpg"));
    EXPECT_EQ(ImageFixtures::exivValue(output, QStringLiteral("Exif.Image.Model")), QStringLiteral("Cam"));
    EXPECT_TRUE(ImageFixtures::isUprightPicture(ImageFile::readStored(output)));
}

TEST_F(MetadataStripperTests, HeicStaysHeicInBothScopes)
{
    // Writing HEIC depends on the machine's encoder, and the source picture itself needs it, so
    // without one the test is skipped, not failed.
    if (!ImageWriter::canWrite(ImageType::heic))
        GTEST_SKIP() << "no HEVC encoder on this machine";
    const QString source = path(QStringLiteral("IMG_0001.HEIC"));
    ImageWriter::write(ImageFixtures::uprightPicture(QSize(128, 96)), source, ImageType::heic, 0.9);
    for (const MetadataScope scope : MetadataScopes::allCases()) {
        const QString output = strip(source, scope, QStringLiteral("out-") + MetadataScopes::toString(scope) + ".heic");
        EXPECT_EQ(ImageFile::detectType(output), ImageType::heic);
        EXPECT_TRUE(ImageFixtures::isUprightPicture(ImageFile::readUpright(output)));
    }
}

TEST_F(MetadataStripperTests, FailuresHaveTheirSentences)
{
    const QString read = QStringLiteral("Pellovane couldn't read this image.");
    for (const MetadataScope scope : MetadataScopes::allCases()) {
        EXPECT_EQ(failure(path(QStringLiteral("missing.jpg")), scope), read);
        EXPECT_EQ(failure(writeFile(QStringLiteral("fake.jpg"), "not an image"), scope), read);
        const QString whole = ImageFixtures::makeJpeg(path(QStringLiteral("whole.jpg")), everything);
        QFile file(whole);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The cut files still begin like real pictures, so looking at the first bytes is not
        // enough to accept them. The location scope must refuse them too, although it keeps the
        // pixels as stored.
        EXPECT_EQ(failure(writeFile(QStringLiteral("truncated.jpg"), bytes.left(bytes.size() / 2)), scope), read);
        EXPECT_EQ(failure(writeFile(QStringLiteral("header.jpg"), bytes.left(64)), scope), read);
        const QString png = ImageFixtures::makePng(path(QStringLiteral("whole.png")), everything);
        QFile pngFile(png);
        ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
        const QByteArray pngBytes = pngFile.readAll();
        EXPECT_EQ(failure(writeFile(QStringLiteral("truncated.png"), pngBytes.left(pngBytes.size() / 2)), scope), read);

        // The output name x.out says nothing about a format, yet the WebP helper is needed in both
        // scopes: the type written follows the source.
        const QString webp = path(QStringLiteral("picture.webp"));
        ASSERT_TRUE(ImageFixtures::writeImage(ImageFixtures::uprightPicture(), webp, "webp"));
        // A WebP is written by the WebP encoder's helper program: without it, its own sentence says why.
        EXPECT_EQ(failure(webp, scope, HelperPrograms(QStringList{root()})),
                  QStringLiteral("WebP needs Pellovane's libwebp helper, which isn't installed yet."));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.out"))));

        // The source is readable and was written in this turn of the loop, so the error comes from
        // the missing output folder, and its message speaks of finishing instead of reading.
        try {
            MetadataStripper::strip(QUrl::fromLocalFile(whole),
                                    QUrl::fromLocalFile(path(QStringLiteral("no/such/folder/out.jpg"))), scope,
                                    ImageToolTestSupport::systemPrograms(), CancelToken::none());
            ADD_FAILURE() << "no error";
        } catch (const ToolError &error) {
            EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't finish the cleaned image."));
        }
    }
}

TEST(StripMetadataOptionsTests, ScopesHaveTheirTexts)
{
    // The default is the scope that removes less.
    EXPECT_EQ(StripMetadataOptions().scope, MetadataScope::location);
    ASSERT_EQ(MetadataScopes::allCases(), (QList<MetadataScope>{MetadataScope::location, MetadataScope::all}));
    EXPECT_EQ(MetadataScopes::toString(MetadataScope::location), QStringLiteral("location"));
    EXPECT_EQ(MetadataScopes::fromString(QStringLiteral("all")), MetadataScope::all);
    // Matching is case-sensitive: "all" is accepted, while "All" gives an empty optional and not a
    // fallback scope.
    EXPECT_FALSE(MetadataScopes::fromString(QStringLiteral("All")).has_value());
    EXPECT_EQ(MetadataScopes::title(MetadataScope::location), QStringLiteral("Location (GPS)"));
    EXPECT_EQ(MetadataScopes::title(MetadataScope::all), QStringLiteral("All metadata"));
    EXPECT_EQ(MetadataScopes::caption(MetadataScope::location),
              QStringLiteral("Removes GPS coordinates. Keeps camera info, date and orientation."));
    EXPECT_EQ(MetadataScopes::caption(MetadataScope::all),
              QStringLiteral("Removes GPS, camera, date and everything else. Keeps the picture and its colors."));
}

TEST_F(MetadataStripperTests, JobKeepsTheSourceName)
{
    const QString source = ImageFixtures::makeJpeg(path(QStringLiteral("IMG_0001.JPG")), everything);
    const auto item = FileItem::fromUrl(QUrl::fromLocalFile(source));
    ASSERT_TRUE(item.has_value());
    const StripMetadataJob job(*item, StripMetadataOptions{MetadataScope::location},
                               ImageToolTestSupport::systemPrograms());
    EXPECT_EQ(job.jobClass(), JobClass::light);
    // The name stays as it was, capitals included, so the output has to go to another folder than
    // the source: written next to it, it would take the original's place.
    EXPECT_EQ(StripMetadataJob::outputName(*item), QStringLiteral("IMG_0001.JPG"));

    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("staging"))));
    const auto [output, fractions] = ImageToolTestSupport::runRecordingProgress(job, path(QStringLiteral("staging")));
    EXPECT_EQ(output.url, QUrl::fromLocalFile(path(QStringLiteral("staging/IMG_0001.JPG"))));
    EXPECT_EQ(output.byteSize, QFileInfo(output.url.toLocalFile()).size());
    // Two reports and no more: the comparison is exact, so a new progress step in the job changes
    // this line.
    EXPECT_EQ(fractions, (QList<double>{0.05, 1.0}));
    EXPECT_FALSE(ImageFixtures::hasAnyLocation(output.url.toLocalFile()));
    EXPECT_TRUE(ImageFixtures::hasAnyLocation(source)); // the original is untouched
}

} // namespace
