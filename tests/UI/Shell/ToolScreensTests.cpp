#include "UI/Shell/ToolScreens.h"

#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Strips/ToolStrip.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Records/ToolRecords.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "Model/ToolCatalog.h"
#include "Support/TestSandbox.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The registries as the real families fill them for the main window.
class ToolScreensTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        settings = std::make_unique<Settings>(path(QStringLiteral("settings.ini")));
        services = std::make_unique<AppServices>(settings->store());
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>());
        ToolScreens::registerAll(stages, strips, *model, *services, undo);
    }
    void TearDown() override
    {
        model.reset();
        services.reset();
        settings.reset();
        TestSandbox::TearDown();
    }

    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<AppModel> model;
    QUndoStack undo;
    ToolStageRegistry stages;
    ToolStripRegistry strips;
};

// Every tool a person can open has its own stage, and a control strip unless its record says it has none;
// a tool the families forgot would otherwise show "Coming soon" (or no strip) with everything else green.
TEST_F(ToolScreensTest, EveryOpenableToolHasItsStageAndStrip)
{
    int openable = 0;
    for (const ToolRecord &record : ToolRecords::all()) {
        const std::optional<Tool> tool = ToolCatalog::tool(record.id);
        ASSERT_TRUE(tool) << record.id.toStdString() << " has a record but no catalogue row";
        if (!tool->isAvailable)
            continue;
        ++openable;
        SCOPED_TRACE(record.id.toStdString());
        EXPECT_TRUE(stages.factory(record.id).has_value()) << "no stage is registered";
        EXPECT_EQ(strips.factory(record.id).has_value(), record.hasStrip)
            << (record.hasStrip ? "no strip is registered" : "a strip is registered for a tool without one");
    }
    // Every available catalogue row has a record, so the walk above covers the whole catalogue.
    int available = 0;
    for (const Tool &tool : ToolCatalog::all()) {
        if (!tool.isAvailable)
            continue;
        ++available;
        EXPECT_NE(ToolRecords::find(tool.id), nullptr) << tool.id.toStdString() << " has no record";
    }
    EXPECT_EQ(openable, available);
}

} // namespace
