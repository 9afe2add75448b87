/*
 * Checks the tip that offers the file manager integration once a quick action has succeeded. The
 * tests report a success by hand, then look at the tip, the flag stored in the settings and the
 * number of installs.
 */
#include "App/AppModelFixture.h"
#include "App/QuickActions/QuickActionCenter.h"

#include <QSignalSpy>

namespace {

class FileManagerTipTest : public AppModelTest {
protected:
    /// A quick action's success, as the centre reports it.
    void succeedOnce(AppModel &target)
    {
        // Calling the centre's success callback directly means no conversion has to run.
        const FileItem source = *FileItem::fromUrl(file("movie.mov"));
        target.quickActions()->onSuccess()(QStringLiteral("video.compress"),
                                           {QuickActionOutput{source, FileResult{QUrl::fromLocalFile(path("out.mp4")), 9}}});
    }
};

TEST_F(FileManagerTipTest, EnableInstallsOnceAndDismissesForGood)
{
    succeedOnce(*model);
    ASSERT_TRUE(model->showFileManagerTip());
    model->enableFileManagerIntegration();
    EXPECT_EQ(probes.installs(), 1);
    EXPECT_FALSE(model->showFileManagerTip());
    EXPECT_TRUE(settings->value(Settings::fileManagerTipShownKey()).toBool());

    // A second model on the same settings acts as the next start of the app, where the stored flag
    // keeps the tip hidden.
    AppModel nextRun(*settings, std::make_unique<Updater>(), probes.environment());
    succeedOnce(nextRun);
    EXPECT_FALSE(nextRun.showFileManagerTip());
}

TEST_F(FileManagerTipTest, DismissingAHiddenTipStillRemembersItQuietly)
{
    QSignalSpy shown(model.get(), &AppModel::showFileManagerTipChanged);
    model->dismissFileManagerTip();
    // The tip was not showing, so nothing changed and no signal is sent.
    EXPECT_EQ(shown.size(), 0);
    EXPECT_TRUE(settings->value(Settings::fileManagerTipShownKey()).toBool());
    EXPECT_EQ(probes.installs(), 0);
}

TEST_F(FileManagerTipTest, NoTipWithoutAFileManagerToInstallInto)
{
    AppModelEnvironment environment = probes.environment();
    environment.fileManagerIntegrationSupported = [] { return false; };
    AppModel bare(*settings, std::make_unique<Updater>(), environment);
    succeedOnce(bare);
    EXPECT_FALSE(bare.showFileManagerTip());
    // The flag stays unset, so this success does not use up the tip.
    EXPECT_FALSE(settings->value(Settings::fileManagerTipShownKey()).toBool());
}

} // namespace
