// Screen readers read every gallery page: each visible widget that paints text is named, and no tooltip
// reaches them as markup.

#include "UI/AccessibilityWalk.h"
#include "UI/Gallery/GalleryPages.h"

#include "DesignSystem/Appearance.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(GalleryAccessibility, EveryPaintedTextOfEveryPageIsNamed)
{
    for (const GalleryPage &page : galleryPages()) {
        std::unique_ptr<QWidget> content(page.build());
        content->setPalette(pv::Appearance::makePalette(false));
        content->setAttribute(Qt::WA_DontShowOnScreen);
        content->show();
        content->resize(content->sizeHint());
        const QStringList faults = accessibilityFaults(content.get());
        EXPECT_TRUE(faults.isEmpty()) << page.name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

} // namespace
