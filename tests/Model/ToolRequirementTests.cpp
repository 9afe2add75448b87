/*
 * Checks when a tool counts as supported and which words explain an unmet requirement. A
 * ToolRequirementProbes holds one availability function per requirement, and Tool::isSupported
 * asks it each time. Without a function an engine requirement is unmet, while a tool that requires
 * nothing is supported from the start.
 */
#include "Model/ToolCatalog.h"
#include "Model/ToolRequirement.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolRequirementProbesTest, EngineRequirementsAreUnmetUntilTheirEngineReportsIn)
{
    ToolRequirementProbes probes;
    const Tool translate = *ToolCatalog::tool(QStringLiteral("ai.translate"));
    const Tool chat = *ToolCatalog::tool(QStringLiteral("ai.chatPdf"));
    const Tool compress = *ToolCatalog::tool(QStringLiteral("video.compress"));
    EXPECT_TRUE(compress.isSupported(probes));
    EXPECT_FALSE(translate.isSupported(probes));
    EXPECT_FALSE(chat.isSupported(probes));

    probes.setAvailabilityProbe(ToolRequirement::translationEngine, [] { return true; });
    EXPECT_TRUE(translate.isSupported(probes));
    // Setting one probe leaves the other requirement as it was.
    EXPECT_FALSE(chat.isSupported(probes));

    bool modelReady = false;
    // The probe captures the flag by reference, so a later change to the flag must show in the
    // next answer without setting the probe again.
    probes.setAvailabilityProbe(ToolRequirement::languageModel, [&modelReady] { return modelReady; });
    EXPECT_FALSE(chat.isSupported(probes));
    modelReady = true; // evaluated each time, never cached
    EXPECT_TRUE(chat.isSupported(probes));
    int supported = 0;
    for (const Tool &tool : ToolCatalog::builtTools())
        supported += tool.isSupported(probes) ? 1 : 0;
    // With both engines ready, every built tool is supported; a tool with some further requirement
    // would lower this count.
    EXPECT_EQ(supported, 40);

    // An empty function takes the probe away, and the requirement is unmet again.
    probes.setAvailabilityProbe(ToolRequirement::languageModel, {});
    EXPECT_FALSE(chat.isSupported(probes));
    EXPECT_FALSE(chat.isSupported(ToolRequirementProbes())) << "each set of probes is its own";
}

TEST(ToolRequirementTest, BadgesAndMessagesUseThisPlatformsWords)
{
    EXPECT_EQ(ToolRequirements::badge(ToolRequirement::none), std::nullopt);
    EXPECT_EQ(ToolRequirements::unmetMessage(ToolRequirement::none), std::nullopt);
    EXPECT_EQ(ToolRequirements::badge(ToolRequirement::translationEngine), QStringLiteral("Translation"));
    EXPECT_EQ(ToolRequirements::unmetMessage(ToolRequirement::translationEngine),
              QStringLiteral("Needs a translation engine."));
    EXPECT_EQ(ToolRequirements::badge(ToolRequirement::languageModel), QStringLiteral("Local model"));
    EXPECT_EQ(ToolRequirements::unmetMessage(ToolRequirement::languageModel),
              QStringLiteral("Needs a local language model."));
    // No requirement is satisfied even by a set without probes, and it has neither a badge nor a
    // message to show.
    EXPECT_TRUE(ToolRequirementProbes().isSatisfied(ToolRequirement::none));
}

} // namespace
