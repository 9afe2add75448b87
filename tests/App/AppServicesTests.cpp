/*
 * Checks what the application's services do at their edges: cache loads still pending when the
 * services are destroyed, the settings their usage counts are written to, and the tool
 * requirements they report as met. The tests share a fixture whose settings live in an ini file
 * under the sandbox, and each builds its own AppServices on them.
 */
#include "App/AppServices.h"

#include "Support/MediaFixtures.h"
#include "Tools/Language/LanguageModelLocation.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <memory>

namespace {

class AppServicesTest : public TestSandbox {
protected:
    QSettings settings{path(QStringLiteral("settings.ini")), QSettings::IniFormat};
};

TEST_F(AppServicesTest, GoingAwayLeavesNoCacheLoadBehind)
{
    auto services = std::make_unique<AppServices>(settings);
    QList<QFuture<std::optional<QImage>>> thumbnails;
    QList<QFuture<std::optional<QList<float>>>> waveforms;
    // More loads than the pool runs at once, so some are still queued when the services go.
    const QStringList files{MediaFixtures::h264WithAudio(), MediaFixtures::blackOpening(), MediaFixtures::rotated90(),
                            MediaFixtures::matroska(), MediaFixtures::hevc()};
    for (const QString &file : files) {
        thumbnails << services->thumbnails().image(QUrl::fromLocalFile(file), 100);
        waveforms << services->waveforms().load(QUrl::fromLocalFile(file));
    }
    // Five files give ten loads, a thumbnail and a waveform each, so this holds only while the cap
    // is below 10. A higher cap needs more files here, or nothing would be sure to be queued at
    // the reset.
    ASSERT_GT(files.size() * 2, AppServices::maxCacheLoads());

    // The futures outlive the services and are checked with no wait in between, so the destructor
    // itself has to leave them cancelled and finished.
    services.reset();
    for (const auto &future : thumbnails)
        EXPECT_TRUE(future.isFinished() && future.isCanceled());
    for (const auto &future : waveforms)
        EXPECT_TRUE(future.isFinished() && future.isCanceled());
}

TEST_F(AppServicesTest, UsageCountsGoToTheSettingsItWasGiven)
{
    {
        AppServices services(settings);
        services.toolUsage().record(QStringLiteral("pdf.ocr"));
    }
    // A new ToolUsage reads the count back once the services are gone, so it must have reached the
    // settings.
    EXPECT_EQ(ToolUsage(settings).counts().value(QStringLiteral("pdf.ocr")), 1);
}

} // namespace

namespace {

TEST_F(AppServicesTest, TheLanguageModelAndTranslationRequirementsAreMetOnlyWithAModelFileAtStart)
{
    const QString folder = LanguageModelLocation::defaultModelsFolder();
    QDir(folder).removeRecursively();
    {
        // Scoped so that these services are gone before the model file appears; the instance built
        // afterwards has to find it.
        AppServices none(settings);
        EXPECT_FALSE(none.requirements().isSatisfied(ToolRequirement::languageModel));
        EXPECT_FALSE(none.requirements().isSatisfied(ToolRequirement::translationEngine));
    }

    ASSERT_TRUE(QDir().mkpath(folder));
    QFile model(folder + QStringLiteral("/chat.gguf"));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("GGUF");
    model.close();
    AppServices services(settings);
    EXPECT_TRUE(services.requirements().isSatisfied(ToolRequirement::languageModel));
    // The translation engine is the same local model.
    EXPECT_TRUE(services.requirements().isSatisfied(ToolRequirement::translationEngine));
    QDir(folder).removeRecursively();
}

} // namespace
