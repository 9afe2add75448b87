// The one look at the Models folder made at start-up decides, in the window, what the six language tools
// show: without a model file their stage says what they need and where the file goes; with one, neither.

#include "MainWindowFixture.h"

#include "UI/AccessibilityWalk.h"

#include "DesignSystem/Kit/Animator.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolRequirement.h"
#include "Tools/Language/LanguageModelLocation.h"

#include "Support/TinyModelFile.h"
#include "UI/ViewsCaughtUp.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

class LanguageModelWindow : public MainWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The services look for the model file once, as they are made: make them again over the folder.
        window.reset();
        model.reset();
        services.reset();
        const QString folder = LanguageModelLocation::defaultModelsFolder();
        QDir(folder).removeRecursively();
        if (GetParam()) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // A model that loads: the stages also follow the gate's own look at the file, not only its name.
            ASSERT_TRUE(writeTinyModel(folder + QStringLiteral("/chat.gguf")));
        }
        services = std::make_unique<AppServices>(settings->store());
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>());
        window = std::make_unique<MainWindow>(*model, *services, desktop);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
    }

    QStringList namesNow()
    {
        EXPECT_TRUE(viewsCaughtUp()) << "a view still has a refresh due";
        return accessibleNames(window.get());
    }
};

TEST_P(LanguageModelWindow, TheSixToolsSayWhatTheyNeedOnlyWithoutAModelFile)
{
    const bool hasModel = GetParam();
    pv::Animator::setInstant(true);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    int languageTools = 0;
    for (const Tool &tool : ToolCatalog::builtTools()) {
        if (tool.requirement != ToolRequirement::languageModel && tool.requirement != ToolRequirement::translationEngine)
            continue;
        ++languageTools;
        const QString sentence = ToolRequirements::unmetMessage(tool.requirement).value();
        model->select(tool);
        const QStringList names = namesNow();
        EXPECT_EQ(names.contains(sentence), !hasModel) << tool.id.toStdString() << "\n" << names.join(u'|').toStdString();
        EXPECT_EQ(names.join(u'\n').contains(LanguageModelLocation::setupHint()), !hasModel) << tool.id.toStdString();
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList()) << tool.id.toStdString();
    }
    EXPECT_EQ(languageTools, 6);
}

INSTANTIATE_TEST_SUITE_P(ModelFile, LanguageModelWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("present") : std::string("absent");
                         });

} // namespace
