/*
 * Pins down what the program says about each output format: its stored name, extension, title,
 * type identifier and caption, and whether it is lossy or needs a helper program. A table drives
 * one test per format, and single tests cover the order of the list, unknown names and the
 * swapping of file extensions. The last test gives the list of writable formats two different
 * helper folders, to show that WebP depends on what is found there.
 */
#include "Tools/Images/ImageFormat.h"

#include "Platform/Core/HelperPrograms.h"
#include "Tools/Images/WebPEncoder.h"

#include "Support/TestSandbox.h"

#include <QDir>

namespace {

// One format with the answers expected for it. `raw` also names the test, so it may hold only
// letters, digits and underscores.
struct FormatRow {
    ImageFormat format;
    const char *raw;
    const char *extension;
    const char *title;
    const char *utType;
    bool lossy;
    bool helper;
};

class ImageFormatTableTest : public ::testing::TestWithParam<FormatRow> {};

TEST_P(ImageFormatTableTest, describesEachFormat)
{
    const FormatRow row = GetParam();
    EXPECT_EQ(ImageFormats::toString(row.format), QLatin1String(row.raw));
    // Reading the name back must give the same format. fromString returns an optional, and an
    // empty one never equals a format, so an unknown name fails here.
    EXPECT_EQ(ImageFormats::fromString(QLatin1String(row.raw)), row.format);
    EXPECT_EQ(ImageFormats::fileExtension(row.format), QLatin1String(row.extension));
    EXPECT_EQ(ImageFormats::title(row.format), QLatin1String(row.title));
    EXPECT_EQ(ImageFormats::utType(row.format), QLatin1String(row.utType));
    EXPECT_EQ(ImageFormats::isLossy(row.format), row.lossy);
    EXPECT_EQ(ImageFormats::needsHelper(row.format), row.helper);
    EXPECT_FALSE(ImageFormats::caption(row.format).isEmpty());
}

// JPEG is the row where the name and the extension differ, "jpeg" against "jpg", so mixing up the
// two functions shows there.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, ImageFormatTableTest,
    ::testing::Values(FormatRow{ImageFormat::jpeg, "jpeg", "jpg", "JPEG", "public.jpeg", true, false},
                      FormatRow{ImageFormat::png, "png", "png", "PNG", "public.png", false, false},
                      FormatRow{ImageFormat::heic, "heic", "heic", "HEIC", "public.heic", true, false},
                      FormatRow{ImageFormat::webp, "webp", "webp", "WebP", "org.webmproject.webp", true, true}),
    [](const auto &info) { return std::string(info.param.raw); });

TEST(ImageFormatTest, orderCaptionsAndUnknownNames)
{
    // Lists compare element by element, so this fixes the order as well as the contents.
    EXPECT_EQ(ImageFormats::all(),
              (QList<ImageFormat>{ImageFormat::jpeg, ImageFormat::png, ImageFormat::heic, ImageFormat::webp}));
    EXPECT_EQ(ImageFormats::caption(ImageFormat::jpeg), QStringLiteral("Small and universal — best for photos."));
    EXPECT_EQ(ImageFormats::caption(ImageFormat::png),
              QStringLiteral("Lossless, with transparency — best for graphics."));
    EXPECT_EQ(ImageFormats::caption(ImageFormat::heic), QStringLiteral("Smallest for photos — needs a recent device."));
    EXPECT_EQ(ImageFormats::caption(ImageFormat::webp), QStringLiteral("Small, modern — great for the web."));
    // Names match exactly: an extension, another letter case or a null string gives nothing rather
    // than a default format.
    EXPECT_EQ(ImageFormats::fromString(QStringLiteral("jpg")), std::nullopt);
    EXPECT_EQ(ImageFormats::fromString(QStringLiteral("JPEG")), std::nullopt);
    EXPECT_EQ(ImageFormats::fromString(QString()), std::nullopt);
}

TEST(ImageFormatTest, replacesOnlyTheLastExtension)
{
    EXPECT_EQ(ImageFormats::replaceExtension(QStringLiteral("IMG_0042.HEIC"), ImageFormat::jpeg),
              QStringLiteral("IMG_0042.jpg"));
    // Only the part after the last dot goes: "holiday.photo.heic" keeps "holiday.photo" and gains
    // ".png".
    EXPECT_EQ(ImageFormats::replaceExtension(QStringLiteral("holiday.photo.heic"), ImageFormat::png),
              QStringLiteral("holiday.photo.png"));
    // With no dot there is nothing to replace, so the extension is appended.
    EXPECT_EQ(ImageFormats::replaceExtension(QStringLiteral("README"), ImageFormat::jpeg), QStringLiteral("README.jpg"));
    EXPECT_EQ(ImageFormats::replaceExtension(QStringLiteral("logo.png"), ImageFormat::webp), QStringLiteral("logo.webp"));
    // A leading dot belongs to the name and starts no extension; otherwise the result would be
    // just ".png".
    EXPECT_EQ(ImageFormats::replaceExtension(QStringLiteral(".hidden"), ImageFormat::png), QStringLiteral(".hidden.png"));
}

class ImageFormatWritableTest : public TestSandbox {};

TEST_F(ImageFormatWritableTest, webpIsOfferedOnlyWithItsHelperAndComesLast)
{
    const HelperPrograms system(QStringList{QStringLiteral("/usr/bin")});
    // Stops here when cwebp is absent, since the full list expected next depends on it.
    ASSERT_TRUE(WebPEncoder::isAvailable(system)) << "the webp package provides /usr/bin/cwebp";
    EXPECT_EQ(ImageFormats::writable(system),
              (QList<ImageFormat>{ImageFormat::jpeg, ImageFormat::png, ImageFormat::heic, ImageFormat::webp}));

    QDir(root()).mkpath(QStringLiteral("empty"));
    // The only folder searched is an empty one, so a cwebp installed in /usr/bin is not found, and
    // WebP must drop out while the other three keep their order.
    const HelperPrograms without(QStringList{path(QStringLiteral("empty"))});
    EXPECT_EQ(ImageFormats::writable(without),
              (QList<ImageFormat>{ImageFormat::jpeg, ImageFormat::png, ImageFormat::heic}));
}

} // namespace
