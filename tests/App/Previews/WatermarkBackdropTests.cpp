// What the watermark editors read from a file to lay the layers over, checked against exiv2-tagged pictures
// and pdftoppm's rendering of the page.
#include "App/Previews/WatermarkBackdrop.h"

#include "Platform/Core/CancelToken.h"
#include "Support/ImageFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class WatermarkBackdrops : public TestSandbox {
protected:
    QString garbage(const QString &name) const
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("neither a picture nor a document");
        return file;
    }
};

TEST_F(WatermarkBackdrops, APhotoIsDecodedUprightAndFittedIntoTheSide)
{
    // Stored sideways and tagged to be turned upright, as a camera held on end writes it.
    const QString photo = ImageFixtures::makeJpeg(path(QStringLiteral("portrait.jpg")), {.orientation = 6}, QSize(200, 400));
    ASSERT_EQ(ImageFixtures::exivValue(photo, QStringLiteral("Exif.Image.Orientation")), QStringLiteral("6"));
    const WatermarkBackdrop::Backdrop backdrop =
        WatermarkBackdrop::read(photo, WatermarkBackdrop::Source::photo, 100, CancelToken::none());
    EXPECT_EQ(backdrop.picture.size(), QSize(50, 100));
    EXPECT_TRUE(ImageFixtures::isUprightPicture(backdrop.picture));
    EXPECT_FALSE(backdrop.frameSize);
}

TEST_F(WatermarkBackdrops, APageGivesItsSizeAsShownAndNoPicture)
{
    const QString document = path(QStringLiteral("turned.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(document, PdfFixtures::Document({PdfFixtures::Page({}, QSizeF(400, 200), 90),
                                                                             PdfFixtures::Page({}, QSizeF(100, 100))})));
    const WatermarkBackdrop::Backdrop backdrop =
        WatermarkBackdrop::read(document, WatermarkBackdrop::Source::pdfFirstPage, 100, CancelToken::none());
    EXPECT_TRUE(backdrop.picture.isNull());
    // The first page as another reader shows it, at a point a pixel.
    const QImage shown = PdfFixtures::renderedPage(document, 1);
    ASSERT_FALSE(shown.isNull());
    ASSERT_TRUE(backdrop.frameSize);
    EXPECT_EQ(backdrop.frameSize->toSize(), shown.size());
}

TEST_F(WatermarkBackdrops, AnUnreadableFileGivesNothingAndAFiredTokenStops)
{
    const QString junk = garbage(QStringLiteral("junk.bin"));
    for (const WatermarkBackdrop::Source source : {WatermarkBackdrop::Source::photo, WatermarkBackdrop::Source::pdfFirstPage}) {
        const WatermarkBackdrop::Backdrop backdrop = WatermarkBackdrop::read(junk, source, 100, CancelToken::none());
        EXPECT_TRUE(backdrop.picture.isNull());
        EXPECT_FALSE(backdrop.frameSize);

        CancelToken cancel;
        cancel.cancel();
        EXPECT_THROW(WatermarkBackdrop::read(junk, source, 100, cancel), Cancelled);
    }
}

} // namespace
