#include "UI/Shell/PlaceholderStages.h"

#include "App/Records/ToolRecords.h"
#include "Model/ToolCatalog.h"

#include <gtest/gtest.h>

namespace {

// Only a compression makes a smaller version of the same content; every other tool's output is something
// else (sound, frames, another format), and calling its size a saving would misstate what happened.
TEST(PlaceholderStages, OnlyTheCompressToolsShowASaving)
{
    const QStringList compressions{QStringLiteral("video.compress"), QStringLiteral("image.compress"),
                                   QStringLiteral("pdf.compress")};
    for (const ToolRecord &record : ToolRecords::all()) {
        const QString &id = record.id;
        if (PlaceholderStages::kind(id) != PlaceholderStages::Kind::jobStage)
            continue;
        const std::optional<Tool> tool = ToolCatalog::tool(id);
        ASSERT_TRUE(tool.has_value()) << id.toStdString();
        EXPECT_EQ(PlaceholderStages::spec(*tool).showsSaving, compressions.contains(id)) << id.toStdString();
    }
}

} // namespace
