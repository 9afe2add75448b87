/*
 * Checks the main window as one piece: its size, how the sidebar and the control strip divide the
 * room, and how search, drags and drops change what is shown. Input goes in through the fixture's
 * real model or as mouse, key and drag events, and the result is read back from the widgets and
 * the model together. Tests that look at geometry or visibility show the window and wait until it
 * is exposed before they read anything. The stage's layout is also checked as plain arithmetic
 * without a window, and the last test writes pictures for a person to compare.
 */
#include "MainWindowFixture.h"

#include "UI/Shell/DropOverlay.h"
#include "UI/Shell/FloatingSidebar.h"
#include "UI/Shell/MainColumn.h"
#include "UI/Shell/RootSplitView.h"
#include "UI/Shell/SearchPanel.h"

#include "DesignSystem/Kit/Animator.h"
#include "Model/ToolCatalog.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

// The height left for the stage is what remains after the 62 above it and, with the strip shown,
// the strip and its two gaps: 700 - 24 - 98 - 20 - 62 = 496. Without the strip it runs to the
// bottom, 700 - 62 = 638.
TEST(MainColumnLayout, TheStageEndsTwentyAboveTheDockedStrip)
{
    struct Case {
        bool stripShown;
        QRect expected;
    };
    // A 900×700 column with a 98-high strip: the strip sits 24 from the bottom, the stage ends 20 above it.
    for (const Case &c : {Case{false, QRect(0, 62, 900, 638)}, Case{true, QRect(0, 62, 900, 700 - 24 - 98 - 20 - 62)}})
        EXPECT_EQ(MainColumn::stageRect(QSize(900, 700), c.stripShown, 98), c.expected) << c.stripShown;
    // Here the sum would be 100 - 24 - 98 - 20 - 62 = -104, so a column too low for the strip must
    // give an empty stage, not a negative height.
    EXPECT_EQ(MainColumn::stageRect(QSize(900, 100), true, 98).height(), 0);
}

TEST_F(MainWindowTest, OpensNamedMainAtItsDefaultSize)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->objectName(), QStringLiteral("main"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pellovane"));
    EXPECT_EQ(window->size(), QSize(1240, 780));
}

TEST_F(MainWindowTest, TheSidebarInsetsTheMainColumnAndTheSearchPanelTogether)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    RootSplitView *root = window->root();
    auto *sidebar = root->findChild<FloatingSidebar *>();
    ASSERT_NE(sidebar, nullptr);
    // The inset is the sidebar's 256 plus a margin of 10 on either side, so the main column starts
    // at 276 and nothing lies under the sidebar.
    EXPECT_EQ(root->inset(), 276);
    EXPECT_EQ(window->mainColumn()->geometry().left(), 276);
    EXPECT_TRUE(sidebar->isVisible());
    EXPECT_EQ(sidebar->geometry(), QRect(10, 10, 256, root->height() - 20));

    model->showSearch();
    ASSERT_NE(root->searchPanel(), nullptr);
    // Kept from before the toggle, because the panel is centred in the room beside the sidebar.
    // When the inset falls from 276 to 0 that centre moves left by half of it, 138.
    const int centredWithSidebar = root->searchPanel()->geometry().center().x();
    EXPECT_EQ(root->searchPanel()->geometry().top(), 110);

    model->toggleSidebar();
    EXPECT_EQ(root->inset(), 0);
    EXPECT_FALSE(sidebar->isVisible());
    EXPECT_EQ(window->mainColumn()->geometry().left(), 0);
    EXPECT_EQ(root->searchPanel()->geometry().center().x(), centredWithSidebar - 276 / 2);
}

TEST_F(MainWindowTest, AClickOnTheDimmedCoverClosesTheSearchAndAClickInThePanelDoesNot)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    RootSplitView *root = window->root();
    model->showSearch();
    // A guarded pointer turns null when the panel is destroyed, which is how the last check can
    // tell deletion from mere hiding.
    QPointer<SearchPanel> panel = root->searchPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(root->searchCover()->isVisible());

    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(model->isSearchPresented());

    // The point is in the cover's own coordinates, near its lower left corner and well away from
    // the centred panel.
    QTest::mouseClick(root->searchCover(), Qt::LeftButton, {}, QPoint(5, root->height() - 5));
    EXPECT_FALSE(model->isSearchPresented());
    EXPECT_FALSE(root->searchCover()->isVisible());
    // Deferred deletions have to be sent by name here, since no event loop runs between the click
    // and the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel) << "the panel is built afresh for each search";
}

TEST_F(MainWindowTest, ADragShowsTheOverlayInPlaceOfTheStageAndLeavingGivesTheStageBack)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString clip = writeFile(QStringLiteral("in/a.mp4"), "x");
    const QString zip = writeFile(QStringLiteral("in/b.zip"), "PK");
    auto *overlay = window->findChild<DropOverlay *>();
    ASSERT_NE(overlay, nullptr);

    // Only the enter event is sent, so the drag stays open and its summary can be read until
    // leave() ends it. Of the two files one is acceptable: the video is counted, the zip is kept
    // as the unsupported extension, and the total is 1.
    drag({QUrl::fromLocalFile(clip), QUrl::fromLocalFile(zip)}, false);
    ASSERT_TRUE(model->drag().has_value());
    EXPECT_EQ(model->drag()->counts.value(FileKind::video), 1);
    EXPECT_EQ(model->drag()->unsupportedExtension, QStringLiteral("zip"));
    EXPECT_TRUE(window->mainColumn()->isDragging());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->drag().totalAcceptable, 1);

    leave();
    EXPECT_FALSE(model->drag().has_value());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(window->mainColumn()->isDragging());
}

TEST_F(MainWindowTest, ADropOfOnlyRefusedItemsChangesNothing)
{
    const QString kept = writeFile(QStringLiteral("in/kept.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    model->receive({QUrl::fromLocalFile(kept)}, false);
    ASSERT_EQ(model->files().size(), 1);
    // Read after the first file arrived, so the comparison below is with whatever tool that
    // arrival left selected.
    const QString selected = model->selectedToolID();
    const QString folder = path(QStringLiteral("in"));

    // A web address and a folder are both refused, so the drop must leave the list, the selected
    // tool and the drag state as if nothing had been dropped.
    drag({QUrl(QStringLiteral("https://example.com/a.mp4")), QUrl::fromLocalFile(folder)}, true);

    EXPECT_EQ(model->files().size(), 1);
    EXPECT_EQ(model->files().first().url, QUrl::fromLocalFile(kept));
    EXPECT_EQ(model->selectedToolID(), selected);
    EXPECT_FALSE(model->drag().has_value());
}

TEST_F(MainWindowTest, ADropOfFilesReplacesTheListAndPicksALikelyTool)
{
    // The length is given because the data starts with zero bytes, where a plain C string would
    // end. The literal is split after \x18 because the f that follows would otherwise be read as
    // one more hex digit.
    const QString clip = writeFile(QStringLiteral("in/a.mp4"), QByteArray("\0\0\0\x18" "ftypisom", 12));
    drag({QUrl::fromLocalFile(clip)}, true);
    ASSERT_EQ(model->files().size(), 1);
    EXPECT_EQ(model->files().first().url, QUrl::fromLocalFile(clip));
    EXPECT_FALSE(model->selectedToolID().isEmpty());
    EXPECT_FALSE(model->drag().has_value());
}

// Return in the search opens the highlighted tool after closing the panel, also when it is the selected tool,
// and Down then Return opens the second one; the window stays whole and the model holds the tool shown.
TEST_F(MainWindowTest, ReturnInTheSearchOpensTheHighlightedToolEvenWhenItIsSelected)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString clip = writeFile(QStringLiteral("in/a.mp4"), QByteArray("\0\0\0\x18" "ftypisom", 12));
    const QString other = writeFile(QStringLiteral("in/b.mp4"), QByteArray("\0\0\0\x18" "ftypisom", 12));
    drag({QUrl::fromLocalFile(clip), QUrl::fromLocalFile(other)}, true);
    model->select(*ToolCatalog::tool(QStringLiteral("video.compress")));
    // Runs one search from opening to Return and gives back the id that was highlighted just
    // before Return. It must be read then, since Return closes the panel. Without a panel it
    // returns a text that is no tool's id, so the caller's comparison fails instead of a null
    // pointer being used.
    const auto search = [this](const QString &query, bool down) -> QString {
        model->showSearch();
        SearchPanel *panel = window->root()->searchPanel();
        if (!panel)
            return QStringLiteral("no panel");
        auto *field = panel->findChild<QLineEdit *>(QStringLiteral("searchPanel.field"));
        QTest::keyClicks(field, query);
        if (down)
            QTest::keyClick(field, Qt::Key_Down);
        const QString highlighted = panel->results().value(panel->selection()).id();
        QTest::keyClick(field, Qt::Key_Return);
        return highlighted;
    };
    // Compress runs twice so that the second round starts with the tool the first one opened
    // already selected. Merge presses Down first and so opens the second result.
    for (const auto &[query, down] : {std::pair{QStringLiteral("Compress"), false}, std::pair{QStringLiteral("Compress"), false},
                                      std::pair{QStringLiteral("Merge"), true}}) {
        const QString opened = search(query, down);
        // The panel goes once the tool opens.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model->isSearchPresented() && !window->root()->searchPanel(); }, 5000))
            << query.toStdString() << ": the panel stayed";
        EXPECT_EQ(model->selectedToolID(), opened) << query.toStdString();
        EXPECT_EQ(window->root()->searchPanel(), nullptr);
    }
}

} // namespace

namespace {

// The whole window in the states a person meets first, for a person to look at (build/tests/screenshots/).
TEST_F(MainWindowTest, RendersItsEverydayStatesForALook)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto save = [&](const QString &name) {
        // Layout and repaint work that is still queued must run before the grab, or the picture
        // would show the state before the last change.
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        // The image is measured in device pixels: at a ratio of 2 a window of 1240×780 gives
        // 2480×1560.
        EXPECT_EQ(shot.size(), window->size() * shot.devicePixelRatio());
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/mainWindow-") + name + QStringLiteral(".png")));
    };
    save(QStringLiteral("home"));

    const QString clip = writeFile(QStringLiteral("in/Holiday clip.mp4"), QByteArray("\0\0\0\x18" "ftypisom", 12));
    const QString other = writeFile(QStringLiteral("in/Second clip.mp4"), QByteArray("\0\0\0\x18" "ftypisom", 12));
    // Without the drop the overlay stays up for the picture; the next call enters again and lets
    // go of the same files.
    drag({QUrl::fromLocalFile(clip), QUrl::fromLocalFile(other)}, false);
    save(QStringLiteral("dragging"));
    drag({QUrl::fromLocalFile(clip), QUrl::fromLocalFile(other)}, true);
    model->select(*ToolCatalog::tool(QStringLiteral("video.compress")));
    save(QStringLiteral("compress-batch"));

    model->select(*ToolCatalog::tool(QStringLiteral("video.trim")));
    save(QStringLiteral("coming-soon"));
    model->showSearch();
    save(QStringLiteral("search"));
    model->setSearchPresented(false);
    model->toggleSidebar();
    save(QStringLiteral("sidebar-hidden"));
}

} // namespace
