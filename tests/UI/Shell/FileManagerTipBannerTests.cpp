/*
 * Checks the tip that the main window shows after a quick action succeeds. The test reports a
 * success through the model's own callback, waits for the banner, presses one of its buttons and
 * looks at the install count and the stored setting. A second success then has to leave the banner
 * hidden. Model, services and window are built anew for each button, while settings and probes are
 * shared between the rounds.
 */
#include "App/QuickActions/QuickActionCenter.h"
#include "UI/Shell/FileManagerTipBanner.h"
#include "UI/Shell/MainWindow.h"

#include "App/AppModelFixture.h"
#include "App/AppServices.h"
#include "DesignSystem/Kit/Button.h"
#include "Platform/Desktop/Desktop.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FileManagerTipBannerTest : public AppModelTest {
protected:
    // Does nothing on open and reveal, so the test starts no outside program.
    struct NoDesktop final : pv::Desktop {
        void open(const QUrl &) override {}
        void reveal(const QList<QUrl> &) override {}
    };

    /// A quick action's success, as the centre reports it: the tip's cue.
    void succeedOnce()
    {
        const FileItem source = *FileItem::fromUrl(file(QStringLiteral("movie.mov")));
        model->quickActions()->onSuccess()(QStringLiteral("video.compress"),
                                           {QuickActionOutput{source, FileResult{QUrl::fromLocalFile(path("out.mp4")), 9}}});
    }
    // A banner that was never made and one that is hidden both give null, so callers need not tell
    // them apart.
    FileManagerTipBanner *shownBanner(const QWidget &window) const
    {
        auto *banner = window.findChild<FileManagerTipBanner *>();
        return banner && banner->isVisible() ? banner : nullptr;
    }
};

TEST_F(FileManagerTipBannerTest, ShowsAfterASuccessAndEachButtonPutsItAwayForGood)
{
    for (const bool enable : {true, false}) {
        SCOPED_TRACE(enable ? "Enable" : "Dismiss");
        // The first round leaves this true, which would keep the tip away in the second.
        settings->setValue(Settings::fileManagerTipShownKey(), false);
        // The count runs on across both rounds, so only the difference belongs to this one.
        const int installsBefore = probes.installs();
        // The tip is decided once a run: each case is a run of its own.
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>(), probes.environment());
        AppServices services(settings->store());
        NoDesktop desktop;
        MainWindow window(*model, services, desktop);
        window.show();
        EXPECT_FALSE(shownBanner(window));

        succeedOnce();
        ASSERT_TRUE(model->showFileManagerTip());
        FileManagerTipBanner *banner = nullptr;
        // The assignment inside the condition keeps the found banner for the lines below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (banner = shownBanner(window)) != nullptr; }, 5000));
        EXPECT_EQ(banner->enableButton()->text(), QStringLiteral("Enable"));
        EXPECT_EQ(banner->dismissButton()->accessibleName(), QStringLiteral("Dismiss"));
        // The cast gives both branches of the conditional one common type.
        QTest::mouseClick(enable ? static_cast<QAbstractButton *>(banner->enableButton()) : banner->dismissButton(),
                          Qt::LeftButton);
        EXPECT_EQ(probes.installs() - installsBefore, enable ? 1 : 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shownBanner(window); }, 5000));
        EXPECT_TRUE(settings->value(Settings::fileManagerTipShownKey()).toBool());
        succeedOnce();
        // Lets queued work run first; otherwise a banner about to appear would be missed.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shownBanner(window));
    }
}

} // namespace
