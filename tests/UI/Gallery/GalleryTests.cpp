// Renders every gallery page in both schemes at pixel ratio 2 into <build>/gallery/<page>-<scheme>.png, for a
// person to look at. It asserts only what holds on any machine: each page is drawn, in its scheme.

#include "UI/Gallery/GalleryPages.h"

#include "DesignSystem/Appearance.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Averages the HSL lightness of every fourth pixel in each direction: an 8 by 8 image gives four
// samples. An image with no pixels gives 0 rather than a division by zero.
double meanLightness(const QImage &image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4, ++count)
            sum += image.pixelColor(x, y).lightnessF();
    return count ? sum / count : 0;
}

TEST(Gallery, RendersEveryPageInBothSchemes)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../gallery"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const GalleryPage &page : galleryPages()) {
        for (const bool dark : {false, true}) {
            // Built afresh for each scheme, so no palette or view state carries over from the
            // light pass to the dark one.
            std::unique_ptr<QWidget> content(page.build());
            content->setPalette(pv::Appearance::makePalette(dark));
            content->setAutoFillBackground(true);
            // Must be set before show(), which then polishes and lays out the page without putting
            // a window on screen.
            content->setAttribute(Qt::WA_DontShowOnScreen);
            content->show();
            content->resize(content->sizeHint());
            // Twice the logical size in pixels: a page 720 wide is drawn 1440 wide, while the
            // ratio keeps painting in logical units.
            QImage image(content->size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            // A new QImage holds uninitialised memory.
            image.fill(Qt::transparent);
            content->render(&image);

            const QString path = QStringLiteral("%1/%2-%3.png").arg(folder, page.name, dark ? QStringLiteral("dark")
                                                                                             : QStringLiteral("light"));
            ASSERT_TRUE(image.save(path)) << path.toStdString();
            EXPECT_GE(content->width(), 200) << page.name.toStdString();
            // Reads the PNG back, so the check covers what was written to disk.
            const double lightness = meanLightness(QImage(path));
            if (dark)
                EXPECT_LT(lightness, 0.35) << path.toStdString();
            else
                EXPECT_GT(lightness, 0.65) << path.toStdString();
        }
    }
}

} // namespace
