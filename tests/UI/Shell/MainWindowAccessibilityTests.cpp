// Screen readers read the whole window in the states a person meets first: every shown widget that paints
// text is named, and the texts that carry the screen (the home title, a stage's prompt, a strip's title, an
// error sentence) are among the names read.

#include "MainWindowFixture.h"

#include "UI/AccessibilityWalk.h"

#include "DesignSystem/Kit/Animator.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"
#include "UI/ViewsCaughtUp.h"

#include <QTest>

namespace {

class MainWindowAccessibility : public MainWindowTest {
protected:
    /// The faults of the window as it is now, after the views caught up with the model.
    QStringList faultsNow()
    {
        settle();
        return accessibilityFaults(window.get());
    }
    QStringList namesNow()
    {
        settle();
        return accessibleNames(window.get());
    }
    static void settle()
    {
        // The views follow the model in later turns of the event loop.
        EXPECT_TRUE(viewsCaughtUp()) << "a view still has a refresh due";
    }
};

TEST_F(MainWindowAccessibility, EveryEverydayStateReadsItsTexts)
{
    pv::Animator::setInstant(true);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(faultsNow(), QStringList()) << "home";
    EXPECT_TRUE(namesNow().contains(QStringLiteral("Drop anything to begin")));

    model->select(*ToolCatalog::tool(QStringLiteral("video.compress")));
    EXPECT_EQ(faultsNow(), QStringList()) << "a tool without files";
    EXPECT_TRUE(namesNow().contains(QStringLiteral("Drop videos to compress"))) << namesNow().join(u'|').toStdString();

    // Files that only look like clips: the probe fails and says so.
    const QString clip = writeFile(QStringLiteral("in/Holiday clip.mp4"), QByteArray("\0\0\0\x18" "ftypisom", 12));
    const QString other = writeFile(QStringLiteral("in/Second clip.mp4"), QByteArray("\0\0\0\x18" "ftypisom", 12));
    drag({QUrl::fromLocalFile(clip), QUrl::fromLocalFile(other)}, true);
    model->select(*ToolCatalog::tool(QStringLiteral("video.compress")));
    EXPECT_EQ(faultsNow(), QStringList()) << "a batch of two";
    EXPECT_TRUE(namesNow().contains(QStringLiteral("Compress"))) << "the strip's title";

    // Run on the files that only look like clips: each fails with its sentence. Compress waits for a probe
    // that never comes; mute starts at once.
    model->select(*ToolCatalog::tool(QStringLiteral("video.mute")));
    JobRunner *runner = model->runner(QStringLiteral("video.mute"));
    ASSERT_TRUE(runSelectedTool(*runner));
    ASSERT_TRUE(runner->items().first().state.isFailed());
    const QString sentence = runner->items().first().state.message();
    EXPECT_EQ(faultsNow(), QStringList()) << "a failed batch";
    EXPECT_TRUE(namesNow().join(u'\n').contains(sentence)) << sentence.toStdString() << "\n" << namesNow().join(u'|').toStdString();

    model->select(*ToolCatalog::tool(QStringLiteral("video.trim")));
    EXPECT_EQ(faultsNow(), QStringList()) << "a tool still to come";

    model->showSearch();
    model->setSearchQuery(QStringLiteral("gif"));
    EXPECT_EQ(faultsNow(), QStringList()) << "the search";
    model->setSearchPresented(false);
}

} // namespace
