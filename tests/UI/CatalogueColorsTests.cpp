/*
 * Checks the lookups that dress the tool catalogue: tints for file kinds, hues for categories and
 * drawings for symbol names. The colour tests ask CatalogueColors directly, while the symbol test
 * gathers names from tools, kinds and categories and tries to load each one. No window is needed,
 * but the symbol test requires PV_ICONS to be `bundled`.
 */
#include "UI/Components/CatalogueColors.h"

#include "DesignSystem/Symbols.h"
#include "Model/FileKind.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolCategory.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(CatalogueColors, EachFileKindHasItsOwnTint)
{
    // The pairs are written by hand, so a new file kind is tested only once it has a row here.
    const std::pair<FileKind, Palette::FileTint> cases[] = {
        {FileKind::video, Palette::FileTint::video}, {FileKind::audio, Palette::FileTint::audio},
        {FileKind::image, Palette::FileTint::image}, {FileKind::pdf, Palette::FileTint::pdf},
        {FileKind::document, Palette::FileTint::document},
    };
    for (const auto &[kind, tint] : cases)
        EXPECT_EQ(CatalogueColors::tint(kind), tint) << FileKinds::toString(kind).toStdString();
}

TEST(CatalogueColors, EachCategoryHasItsOwnTileAndTheAiTileIsEmber)
{
    // A set drops duplicates: two categories sharing a hue would leave it one short of the
    // category count.
    QSet<int> hues;
    for (const ToolCategory category : ToolCategories::allCases())
        hues.insert(int(CatalogueColors::hue(category)));
    EXPECT_EQ(hues.size(), ToolCategories::allCases().size());
    EXPECT_EQ(CatalogueColors::hue(ToolCategory::ai), Palette::TileHue::ember);
}

TEST(CatalogueSymbols, EveryNameTheCatalogueAndTheViewsUseResolvesToABundledDrawing)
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
    // Covers the opposite direction too: table entries that nothing above uses must still load.
    for (const QString &name : pv::symbolNames())
        EXPECT_TRUE(pv::resolvesBundled(name)) << name.toStdString() << " is in the table but does not load";
}

} // namespace
