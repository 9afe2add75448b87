/*
 * Checks how a file manager's request, or a drop on the tray icon, reaches the app model. A
 * request is routed first: unusable files are left out, and the rest decide between a background
 * run, the editor and nothing at all. handleURL takes the request out of the inbox before that
 * step. A tray drop goes straight to the model, which runs a sole fitting action at once, holds
 * several for a choice, and opens the main window when none fits.
 */
#include "App/QuickActions/FileManagerHandoff.h"
#include "App/QuickActions/FileManagerRequestInbox.h"
#include "App/QuickActions/QuickActionCenter.h"

#include "App/AppModelFixture.h"
#include "Support/FifoTrap.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

using Kind = FileManagerHandoff::Route::Kind;

// The helpers turn the base fixture's URLs into local paths, since a request carries paths.
class HandoffTest : public AppModelTest {
protected:
    QString video(const QString &name) { return file(name).toLocalFile(); }
    QString pdfPath(const QString &name) { return pdf(name).toLocalFile(); }
    QString pngPath(const QString &name) { return png(name).toLocalFile(); }
    // Keeps the order of the list, so a comparison checks which files were kept and how they are
    // ordered.
    QStringList names(const QList<FileItem> &files) const
    {
        QStringList found;
        for (const FileItem &item : files)
            found.append(item.displayName());
        return found;
    }
};

TEST_F(HandoffTest, RoutesOnlyExistingRegularFilesThatFitTheAction)
{
    // `files` holds the display names expected to be left after routing.
    struct Case {
        const char *name;
        QString tool;
        QStringList paths;
        Kind kind;
        QStringList files;
    };
    const QString clip = video(QStringLiteral("clip.mp4"));
    const QString other = video(QStringLiteral("other.mp4"));
    const QString a = pdfPath(QStringLiteral("a.pdf"));
    const QString b = pdfPath(QStringLiteral("b.pdf"));
    const QString c = pdfPath(QStringLiteral("c.pdf"));
    const QString picture = pngPath(QStringLiteral("picture.png"));
    const QString gone = path(QStringLiteral("in/gone.mp4"));
    const QString pipe = path(QStringLiteral("in/pipe.mp4"));
    // The name looks like a video, so the file type alone can rule it out. Opening a FIFO for
    // reading blocks until a writer comes, which would hang the app on such a request.
    ASSERT_TRUE(FifoTrap::make(pipe));
    const QString folder = path(QStringLiteral("in"));

    // The number of files left after filtering decides. Three PDFs with one gone leave two, enough
    // to merge; two with one gone leave a single PDF, and the request is ignored. Subtitles take
    // exactly one video, so two existing ones are ignored rather than cut down to the first.
    const Case cases[] = {
        {"unknown action", "shrinkVideo", {clip}, Kind::ignore, {}},
        {"action in the wrong case", "CompressVideo", {clip}, Kind::ignore, {}},
        {"one file missing", "compressVideo", {clip, gone}, Kind::runAction, {"clip.mp4"}},
        {"a pipe among the files", "compressVideo", {pipe, clip}, Kind::runAction, {"clip.mp4"}},
        {"a relative path", "compressVideo", {QStringLiteral("in/clip.mp4"), other}, Kind::runAction, {"other.mp4"}},
        {"three pdfs, one gone", "mergePdfs", {a, path(QStringLiteral("in/x.pdf")), c}, Kind::runAction, {"a.pdf", "c.pdf"}},
        {"two pdfs, one gone", "mergePdfs", {a, path(QStringLiteral("in/x.pdf"))}, Kind::ignore, {}},
        {"a folder and an image", "compressImage", {folder, picture}, Kind::runAction, {"picture.png"}},
        {"subtitles for one video", "addSubtitles", {clip}, Kind::openEditor, {"clip.mp4"}},
        {"subtitles for two videos", "addSubtitles", {clip, other}, Kind::ignore, {}},
        {"nothing left", "compressVideo", {gone}, Kind::ignore, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Routing is static and works from the tool name and the paths, without a model.
        const FileManagerHandoff::Route route = FileManagerHandoff::route({c.tool, c.paths});
        EXPECT_EQ(route.kind, c.kind);
        EXPECT_EQ(names(route.files), c.files);
    }
    (void)b;
}

TEST_F(HandoffTest, TheSubtitlesRequestOpensTheEditorWithTheVideoAloneEvenOverReplaceAudio)
{
    // Starts from a different tool with files in its list and the inspector hidden, so a request
    // that added to the list, kept the tool or left the inspector closed would fail the checks
    // below.
    selectTool(QStringLiteral("video.replaceAudio"));
    model->receive({file("music.m4a"), file("first.mp4")}, false);
    ASSERT_FALSE(model->files().isEmpty());
    model->setInspectorVisible(false);

    int activated = 0;
    // No inbox is needed, since handle is given the request itself instead of an id to look up.
    FileManagerHandoff handoff(*model, nullptr, [&activated] { ++activated; });
    const FileManagerHandoff::Route route =
        handoff.handle({QStringLiteral("addSubtitles"), {video(QStringLiteral("talk.mp4"))}});
    EXPECT_EQ(route.kind, Kind::openEditor);
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("video.subtitles"));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("talk.mp4")});
    EXPECT_TRUE(model->inspectorVisible());
    EXPECT_EQ(activated, 1);
    EXPECT_FALSE(model->quickActions()->activity()) << "the editor is not a background run";
}

TEST_F(HandoffTest, AWakeUpUrlTakesItsRequestOnceAndOthersTouchNothing)
{
    const QString folder = path(QStringLiteral("requests"));
    const FileManagerRequest request{QStringLiteral("makeGif"), {video(QStringLiteral("clip.mp4"))}};
    const std::optional<QString> id = FileManagerRequestWriter::write(folder, request);
    ASSERT_TRUE(id);
    FileManagerRequestInbox inbox(folder);
    FileManagerHandoff handoff(*model, &inbox);

    QUrl other = FileManagerService::wakeUpURL(*id);
    // The id is valid and its file is waiting, so the scheme alone makes this URL fail. The file
    // has to stay for the proper URL that follows.
    other.setScheme(QStringLiteral("https"));
    EXPECT_EQ(handoff.handleURL(other).kind, Kind::ignore);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

    EXPECT_EQ(handoff.handleURL(FileManagerService::wakeUpURL(*id)).kind, Kind::runAction);
    EXPECT_TRUE(model->quickActions()->activity());
    // The request left the folder when it was first taken, so neither the same URL nor a drain
    // finds it again.
    EXPECT_EQ(handoff.handleURL(FileManagerService::wakeUpURL(*id)).kind, Kind::ignore);
    EXPECT_TRUE(handoff.drainPending().isEmpty());

    // A request that routes nowhere is gone all the same.
    const std::optional<QString> stale =
        FileManagerRequestWriter::write(folder, {QStringLiteral("makeGif"), {path(QStringLiteral("in/gone.mp4"))}});
    ASSERT_TRUE(stale);
    // The request is taken from the inbox before it is routed, so being ignored does not keep it
    // for a later drain.
    EXPECT_EQ(handoff.handleURL(FileManagerService::wakeUpURL(*stale)).kind, Kind::ignore);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// MARK: tray drops

class MenuBarDropTest : public HandoffTest {
protected:
    // The window opener and the HUD factory just count their calls, which lets a test tell a
    // background run from one that opened the main window.
    void SetUp() override
    {
        HandoffTest::SetUp();
        model->setOpenMainWindow([this] { ++opened; });
        model->setQuickActionHudFactory([this](QuickActionCenter &) -> std::unique_ptr<QuickActionHud> {
            ++hudsMade;
            return std::make_unique<NoHud>();
        });
    }
    // A tool that was never used has no entry, and value() then gives 0.
    qint64 uses(const char *toolId) const { return model->toolUsageCounts().value(QString::fromUtf8(toolId)); }

    struct NoHud final : QuickActionHud {
        void observe() override {}
    };
    int opened = 0;
    int hudsMade = 0;
};

TEST_F(MenuBarDropTest, OneFittingActionRunsAtOnceWithTheHud)
{
    // Compressing is the one action that takes a PNG, so there is nothing to choose and no drop is
    // left pending.
    model->beginMenuBarDrop({png("photo.png")});
    EXPECT_FALSE(model->menuBarDrop());
    ASSERT_TRUE(model->quickActions()->hud());
    EXPECT_EQ(model->quickActions()->hud()->headline, QStringLiteral("Compressing 1 file\u2026"));
    EXPECT_EQ(hudsMade, 1);
    EXPECT_EQ(uses("image.compress"), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(model->files().isEmpty()) << "the main window's list is left alone";
}

TEST_F(MenuBarDropTest, SeveralFittingActionsWaitForAChoice)
{
    struct Case {
        const char *name;
        QList<QUrl> urls;
        QList<QuickAction> actions;
    };
    // A MOV fits all four video actions, conversion to MP4 included. Two PDFs are enough for
    // merging, so both PDF actions are offered.
    const Case cases[] = {
        {"a mov", {file("clip.mov")},
         {QuickAction::compressVideo, QuickAction::convertToMP4, QuickAction::makeGif, QuickAction::addSubtitles}},
        {"two pdfs", {pdf("a.pdf"), pdf("b.pdf")}, {QuickAction::mergePdfs, QuickAction::makeSearchablePdf}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, and the first drop is still waiting when the second arrives.
        model->beginMenuBarDrop(c.urls);
        ASSERT_TRUE(model->menuBarDrop());
        EXPECT_EQ(model->menuBarDrop()->actions, c.actions);
        EXPECT_EQ(model->menuBarDrop()->files.size(), c.urls.size());
    }
    EXPECT_EQ(model->menuBarDrop()->files.first().displayName(), QStringLiteral("a.pdf")) << "the later drop replaced the first";
    // Waiting for a choice neither runs nor counts anything; a use is counted once an action is
    // chosen.
    EXPECT_FALSE(model->quickActions()->activity());
    EXPECT_TRUE(model->toolUsageCounts().isEmpty());

    // Nothing usable changes nothing: a file of no kind, a pipe, a web address.
    ASSERT_TRUE(FifoTrap::make(path(QStringLiteral("in/pipe.mp4"))));
    // The pipe and the web address both end in .mp4, so judging by the extension would let them
    // in. The two PDFs dropped before must still be waiting afterwards, with their two actions.
    model->beginMenuBarDrop({QUrl::fromLocalFile(writeFile(QStringLiteral("in/blob.xyz"), QByteArray("\0\x01\x02", 3))),
                             QUrl::fromLocalFile(path(QStringLiteral("in/pipe.mp4"))),
                             QUrl(QStringLiteral("https://example.com/clip.mp4"))});
    ASSERT_TRUE(model->menuBarDrop());
    EXPECT_EQ(model->menuBarDrop()->actions.size(), 2);

    model->cancelMenuBarDrop();
    EXPECT_FALSE(model->menuBarDrop());
    model->chooseMenuBarDrop(QuickAction::mergePdfs); // nothing pending
    EXPECT_TRUE(model->toolUsageCounts().isEmpty());
    EXPECT_FALSE(model->quickActions()->activity());
}

TEST_F(MenuBarDropTest, FilesNoActionFitsOpenInTheMainWindow)
{
    // No quick action takes audio, so the file goes to the main window's list instead of being
    // dropped silently.
    model->beginMenuBarDrop({file("song.m4a")});
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("song.m4a")});
    EXPECT_EQ(opened, 1);
    model->goHome();
    // Each file alone would fit an action, but none takes a PDF and an image together, so the
    // mixed drop counts as no match.
    model->beginMenuBarDrop({pdf("a.pdf"), png("b.png")});
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.png")}));
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(model->menuBarDrop());
    EXPECT_EQ(hudsMade, 0);
}

TEST_F(MenuBarDropTest, ChoosingSubtitlesOpensTheEditorAndTheWindow)
{
    model->beginMenuBarDrop({file("talk.mov")});
    ASSERT_TRUE(model->menuBarDrop());
    // Subtitles need the editor, so this choice opens the window and makes no HUD, yet it is
    // counted as a use like a background run.
    model->chooseMenuBarDrop(QuickAction::addSubtitles);
    EXPECT_FALSE(model->menuBarDrop());
    EXPECT_EQ(uses("video.subtitles"), 1);
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("video.subtitles"));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("talk.mov")});
    EXPECT_TRUE(model->inspectorVisible());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(hudsMade, 0);
}

TEST_F(MenuBarDropTest, ChoosingARunnableActionCountsItAndRuns)
{
    model->beginMenuBarDrop({file("clip.mov")});
    // A runnable choice stays in the background: the HUD shows its headline and the main window is
    // not opened.
    model->chooseMenuBarDrop(QuickAction::makeGif);
    EXPECT_EQ(uses("video.gif"), 1);
    ASSERT_TRUE(model->quickActions()->hud());
    EXPECT_EQ(model->quickActions()->hud()->headline, QStringLiteral("Making a GIF from 1 file\u2026"));
    EXPECT_EQ(opened, 0);
}

} // namespace
