/*
 * Checks that a model file's presence at start-up decides whether the language tools count as
 * supported. Each run prepares the Models folder, builds the services and asks every such tool for
 * its state, message and hint. The folder has to be ready before the services are made, because
 * they look only once.
 */
#include "App/AppServices.h"
#include "UI/Shell/ComingSoonView.h"

#include "Model/ToolCatalog.h"
#include "Support/TestSandbox.h"
#include "Tools/Language/LanguageModelLocation.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

/// The services opened with or without a model file in the user's Models folder: the one look made at
/// start-up decides, for all six language tools at once, whether they are met and what their stage says.
class LanguageModelStartup : public TestSandbox, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        const QString folder = LanguageModelLocation::defaultModelsFolder();
        // Cleared in both cases, so that a file left behind can't make the "absent" case pass for
        // "present".
        QDir(folder).removeRecursively();
        if (GetParam()) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // Four bytes are enough here, since no test in this suite loads the model. The file is
            // closed at the end of the block, before the services look.
            QFile file(folder + QStringLiteral("/chat.gguf"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("GGUF");
        }
    }
    void TearDown() override
    {
        QDir(LanguageModelLocation::defaultModelsFolder()).removeRecursively();
        TestSandbox::TearDown();
    }

    // Picks tools by requirement, not by id, so a new language tool joins the test by itself.
    static QList<Tool> languageTools()
    {
        QList<Tool> tools;
        for (const Tool &tool : ToolCatalog::builtTools()) {
            if (tool.requirement == ToolRequirement::languageModel
                || tool.requirement == ToolRequirement::translationEngine)
                tools.append(tool);
        }
        return tools;
    }
};

TEST_P(LanguageModelStartup, SixToolsNeedTheModelWithTheirSentenceAndHintOnlyWithoutAModelFile)
{
    const bool hasModel = GetParam();
    QSettings settings(path(QStringLiteral("settings.ini")), QSettings::IniFormat);
    AppServices services(settings);
    const QList<Tool> tools = languageTools();
    // Guards the loop: with an empty list it would check nothing and still pass.
    ASSERT_EQ(tools.size(), 6);
    for (const Tool &tool : tools) {
        const bool met = tool.isSupported(services.requirements());
        EXPECT_EQ(met, hasModel) << tool.id.toStdString();
        // value() throws if a requirement has no sentence, so a missing one fails the test.
        EXPECT_EQ(ComingSoonView::message(tool, met),
                  met ? QStringLiteral("Coming soon") : ToolRequirements::unmetMessage(tool.requirement).value());
        // Both branches are spelled as optionals to share one type; a met tool must give no hint
        // at all, not an empty one.
        EXPECT_EQ(ComingSoonView::hint(tool, met),
                  met ? std::optional<QString>() : std::optional<QString>(LanguageModelLocation::setupHint()));
    }
}

INSTANTIATE_TEST_SUITE_P(ModelFile, LanguageModelStartup, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // Names the two runs "present" and "absent" instead of by index.
                             return info.param ? std::string("present") : std::string("absent");
                         });

} // namespace
