#include "DesignSystem/Symbols.h"

#include "Model/FileKind.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolCategory.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(Symbols, EveryNameTheCatalogueAndTheViewsUseResolvesToABundledDrawing)
{
    ASSERT_EQ(qEnvironmentVariable("PV_ICONS"), QStringLiteral("bundled"));
    QStringList used;
    for (const Tool &tool : ToolCatalog::all())
        used.append(tool.symbol);
    for (const FileKind kind : FileKinds::allCases())
        used.append(FileKinds::fallbackSymbol(kind));
    for (const ToolCategory category : ToolCategories::allCases())
        used.append(ToolCategories::tileSymbol(category));
    used << QStringLiteral("folder") << QStringLiteral("plus") << QStringLiteral("checkmark.circle.fill")
         << QStringLiteral("circle");
    used.removeDuplicates();
    for (const QString &name : used)
        EXPECT_TRUE(pv::resolvesBundled(name)) << name.toStdString();
    for (const QString &name : pv::symbolNames())
        EXPECT_TRUE(pv::resolvesBundled(name)) << name.toStdString() << " is in the table but does not load";
}

TEST(Symbols, APixmapIsTintedInOneColourAtTheRatioAsked)
{
    const QColor tint(232, 89, 12);
    const QPixmap pixmap = pv::symbolPixmap(QStringLiteral("folder"), 16, tint, 2.0);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
    const QImage image = pixmap.toImage();
    int inked = 0, offTint = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                ++inked;
                offTint += pixel.rgb() != tint.rgb();
            }
        }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(offTint, 0);
    EXPECT_TRUE(pv::symbolPixmap(QStringLiteral("no.such.symbol"), 16, tint, 1.0).isNull());
    EXPECT_TRUE(pv::symbol(QStringLiteral("no.such.symbol")).isNull());
}

} // namespace
