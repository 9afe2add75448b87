/*
 * Exercises how the model turns offered URLs into its file list: what is refused, what is appended
 * or replaced, and how the open tool changes that. The tests write real files into the sandbox,
 * hand their URLs over and compare the listed names. A spy on one text model counts resets, which
 * shows whether an intake that changed nothing also left the runners alone. Some intakes read on
 * the pool, so their tests wait for the list to reach a size, then drain the lane and process
 * events before claiming that nothing more arrives.
 */
#include "AppModelFixture.h"

#include "App/AI/TranslateModel.h"
#include "Model/ToolIds.h"
#include "Support/FifoTrap.h"

#include "App/Background/BackgroundWork.h"

#include <QDir>
#include <QSignalSpy>

namespace {

class AppModelIntake : public AppModelTest {
protected:
    void SetUp() override
    {
        // The base class builds the model here, so the spy can be attached only afterwards.
        AppModelTest::SetUp();
        m_resetSpy = std::make_unique<QSignalSpy>(model->toolModel<TranslateModel>(ToolIds::aiTranslate), &TranslateModel::wasReset);
    }
    void TearDown() override
    {
        // The spy goes while the model it listens to still exists; the base class then destroys
        // the model.
        m_resetSpy.reset();
        AppModelTest::TearDown();
    }

    /// Every reset of the runners also resets the text models, the first of them announcing it.
    int resetCount() const { return int(m_resetSpy->size()); }

private:
    std::unique_ptr<QSignalSpy> m_resetSpy;
};

TEST_F(AppModelIntake, OnlyRegularLocalFilesAreTakenAndNamesStayExact)
{
    // These names hold characters with a meaning in URLs (#, ?, %), a line feed and non-ASCII
    // letters, so an extra decoding or splitting step would show up as a changed name.
    const QList<QUrl> kept{file("a#b?.mp4"), png("100%.png"), file("line\nfeed.mov"), pdf("ünï.pdf")};
    ASSERT_TRUE(QDir().mkpath(path("in/folder.mp4")));
    ASSERT_TRUE(FifoTrap::make(path("in/x.mp4")));
    QList<QUrl> offered{QUrl(QStringLiteral("https://example.com/clip.mp4")),
                        QUrl::fromLocalFile(path("in/folder.mp4")), QUrl::fromLocalFile(path("in/x.mp4")),
                        QUrl::fromLocalFile(path("in/missing.mp4"))};
    // The good files end up around the refused ones: https, a#b?.mp4, folder, FIFO, missing, then
    // the other three. The result therefore also shows that the survivors keep their order.
    offered.insert(1, kept.at(0));
    offered.append(kept.mid(1));

    // Opening a FIFO for reading blocks until a writer appears, so an intake that looked inside
    // this one would hang. A true result means that it did.
    bool blocked = FifoTrap::neededRescue([&] { model->receive(offered, false); }, CancelToken(), path("in/x.mp4"));
    ASSERT_FALSE(blocked) << "the intake opened the FIFO";
    ASSERT_EQ(model->files().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(model->files().at(i).url, kept.at(i));
        EXPECT_EQ(model->files().at(i).url.toLocalFile(), kept.at(i).toLocalFile());
    }
    EXPECT_EQ(listedNames(), (QStringList{"a#b?.mp4", "100%.png", "line\nfeed.mov", "ünï.pdf"}));
}

TEST_F(AppModelIntake, FilesOfNoKindOnlyEndTheDragAndForgetTheFolder)
{
    DragInfo drag;
    drag.unknownAcceptable = 1;
    model->updateDrag(drag);
    selectTool(QStringLiteral("ai.upscale"));
    model->receive({png("kept.png")}, false);
    model->setScannedFolder(QUrl::fromLocalFile(root()));
    const QList<FileItem> before = model->files();
    // Taken after the first intake, so that only resets caused by the unknown files count.
    const int resetsBefore = resetCount();

    model->receive({file("noise.bin", QByteArray("\x01\x02\x03\xff", 4))}, true);
    EXPECT_FALSE(model->drag());
    EXPECT_EQ(model->scannedFolder(), QUrl::fromLocalFile(root())); // kept with append on
    // The same file with append off forgets the folder, yet the list, the open tool and the
    // runners stay as they were.
    model->receive({file("noise.bin", QByteArray("\x01\x02\x03\xff", 4))}, false);
    EXPECT_TRUE(model->scannedFolder().isEmpty());
    EXPECT_EQ(model->files(), before);
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("ai.upscale"));
    EXPECT_EQ(resetCount(), resetsBefore);
}

TEST_F(AppModelIntake, WithoutAToolTheFirstAvailableToolOfTheMostFrequentKindOpens)
{
    // Two videos outnumber one image, so the first available video tool opens. The image is still
    // listed, as the list was filled with no tool open.
    model->receive({file("v.mp4"), png("a.png"), file("w.mov")}, false);
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("video.compress"));
    EXPECT_TRUE(model->inspectorVisible());
    EXPECT_EQ(listedNames(), (QStringList{"v.mp4", "a.png", "w.mov"}));

    // An open tool stays, whatever the kinds dropped.
    model->receive({pdf("c.pdf")}, false);
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("video.compress"));
    EXPECT_EQ(listedNames(), QStringList{"c.pdf"});
}

TEST_F(AppModelIntake, OpenPanelAppendsUnlistedFilesUntilSomethingRan)
{
    selectTool(QStringLiteral("ai.upscale"));
    model->receive({png("a.png"), png("b.png")}, false);
    EXPECT_TRUE(model->canAppendFiles());
    const int resetsBefore = resetCount();

    // b.png is dropped because it is already listed, while c.png is added twice: the offer is
    // compared with the list as it stood before, not with itself. Two listed files plus two make
    // four, with one reset for the whole call.
    model->receive({png("b.png"), png("c.png"), png("c.png")}, true);
    EXPECT_EQ(listedNames(), (QStringList{"a.png", "b.png", "c.png", "c.png"}));
    EXPECT_EQ(resetCount(), resetsBefore + 1);

    // Only files already listed: nothing changes at all.
    QSignalSpy filesChanged(model.get(), &AppModel::filesChanged);
    model->receive({png("a.png")}, true);
    EXPECT_EQ(filesChanged.size(), 0);
    EXPECT_EQ(resetCount(), resetsBefore + 1);

    // Once any runner has finished a batch, the chosen files replace the list.
    runToEnd(*model->runner(QStringLiteral("ai.blurFaces")), {sourceItem("x.png", FileKind::image)});
    EXPECT_TRUE(model->anyRunFinished());
    EXPECT_FALSE(model->canAppendFiles());
    model->receive({png("d.png")}, true);
    EXPECT_EQ(listedNames(), QStringList{"d.png"});
    EXPECT_FALSE(model->anyRunFinished()); // the intake reset every runner
}

// The chooser answers later, and the folder is walked on the pool: the list changes only once that is done,
// and a newer scan replaces one still running.
TEST_F(AppModelIntake, FolderPanelScansOnThePoolAndTheNewestScanWins)
{
    selectTool(QStringLiteral("video.compress"));
    file(QStringLiteral("old/x.mp4"));
    for (const char *name : {"b.mp4", "a.mp4", "sub/c.mp4"})
        file(QStringLiteral("folder/") + QString::fromUtf8(name));
    png(QStringLiteral("folder/skipped.png")); // not a kind the open tool takes
    QList<FilePanelRequest> requests;
    QList<FilePanelChosen> pending;
    // The presenter only stores the callbacks, so the test decides when each panel answers and in
    // which order.
    model->setFilePanelPresenter([&](const FilePanelRequest &request, FilePanelChosen chosen) {
        requests.append(request);
        pending.append(std::move(chosen));
    });
    model->receive({file(QStringLiteral("listed.mp4"))}, false);

    model->presentFolderPanel();
    model->presentFolderPanel();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.first().mode, FilePanelRequest::Mode::folders);
    EXPECT_EQ(listedNames(), QStringList{"listed.mp4"}); // nothing chosen yet
    const QUrl folder = QUrl::fromLocalFile(path(QStringLiteral("in/folder")));
    // The older scan is started first and the newer one right after it, with no events processed
    // in between.
    pending[0]({QUrl::fromLocalFile(path(QStringLiteral("in/old")))});
    pending[1]({folder});
    EXPECT_EQ(listedNames(), QStringList{"listed.mp4"}); // the walks run on the pool
    // Only the chosen folder can bring the list to three: "old" holds one file, and skipped.png is
    // filtered out.
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->files().size() == 3; }, 10'000));
    EXPECT_EQ(listedNames(), (QStringList{"a.mp4", "b.mp4", "c.mp4"}));
    EXPECT_EQ(model->scannedFolder(), folder);
    // First the tasks end, then the event loop delivers what they posted to this thread. Without
    // both steps a late result could still be on its way when the list is checked.
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(listedNames(), (QStringList{"a.mp4", "b.mp4", "c.mp4"})) << "the older scan never lands";
    ASSERT_TRUE(probesApplied());
}

// A drop's files are read on the pool: the drag ends at once, the list follows once they are read, and an
// intake that comes later wins over one still reading.
TEST_F(AppModelIntake, ADropIsReadOnThePoolAndALaterIntakeWins)
{
    model->updateDrag(DragInfo{});
    model->receiveLater({file(QStringLiteral("a.mp4")), file(QStringLiteral("b.mp4"))}, false);
    EXPECT_FALSE(model->drag().has_value());
    EXPECT_TRUE(model->files().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->files().size() == 2; }, 10'000));
    EXPECT_EQ(listedNames(), (QStringList{"a.mp4", "b.mp4"}));

    model->receiveLater({file(QStringLiteral("late.mp4"))}, false);
    // This intake is synchronous and finishes before the event loop could deliver the drop above,
    // which is then out of date.
    model->receive({file(QStringLiteral("now.mp4"))}, false);
    EXPECT_EQ(listedNames(), QStringList{"now.mp4"});
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(listedNames(), QStringList{"now.mp4"});

    model->receiveLater({file(QStringLiteral("late.mp4"))}, false);
    // Clearing also counts as a later change: a drop still being read must not refill the list.
    model->clearFiles();
    BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model->files().isEmpty());
}

TEST_F(AppModelIntake, ReplaceAudioToolFillsItsSlots)
{
    model->setSelectedToolID(QStringLiteral("video.replaceAudio"));
    model->receive({file("keep.wav", "RIFF\0\0\0\0WAVE"), png("p.png")}, false);
    EXPECT_EQ(listedNames(), QStringList{"keep.wav"});

    // Audio files accumulate but there is one video slot. keep.wav stays although append is off,
    // the three audios are added in order, and of the two videos the last one, v2.mp4, is kept.
    model->receive({file("v1.mp4"), file("a1.m4a"), file("v2.mp4"), file("a2.m4a"), file("a3.m4a")}, false);
    EXPECT_EQ(listedNames(), (QStringList{"keep.wav", "v2.mp4", "a1.m4a", "a2.m4a", "a3.m4a"}));
    EXPECT_FALSE(model->inspectorVisible());

    // A new video takes the slot at the end; PDFs alone change nothing.
    model->setSlotVideo({png("p.png"), file("v3.mp4"), file("v4.mp4")});
    EXPECT_EQ(listedNames(), (QStringList{"keep.wav", "a1.m4a", "a2.m4a", "a3.m4a", "v3.mp4"}));
    const int resetsBefore = resetCount();
    model->receive({pdf("d.pdf")}, false);
    // An audio already listed is not added again, and the next call offers the video slot no
    // video. Neither may reset the runners.
    model->addSlotAudios({file("a1.m4a")});
    model->setSlotVideo({file("a9.m4a")});
    EXPECT_EQ(listedNames(), (QStringList{"keep.wav", "a1.m4a", "a2.m4a", "a3.m4a", "v3.mp4"}));
    EXPECT_EQ(resetCount(), resetsBefore);
    ASSERT_TRUE(probesApplied());
}

TEST_F(AppModelIntake, WatermarkToolsTakeTheirVideoOrPdfsAndShowTheirOptions)
{
    model->setSelectedToolID(QStringLiteral("video.watermark"));
    model->receive({png("logo.png")}, false);
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_TRUE(model->inspectorVisible());
    // One video is watermarked at a time, so the last one offered, v2.mp4, is what remains.
    model->receive({file("v1.mp4"), png("logo.png"), file("v2.mp4")}, false);
    EXPECT_EQ(listedNames(), QStringList{"v2.mp4"});
    // Hidden on purpose, so that the next intake has to show the options again.
    model->setInspectorVisible(false);
    model->receive({pdf("a.pdf")}, false); // falls through to the ordinary replace
    EXPECT_EQ(listedNames(), QStringList{"a.pdf"});
    EXPECT_TRUE(model->inspectorVisible());

    model->setSelectedToolID(QStringLiteral("pdf.watermark"));
    model->receive({pdf("b.pdf"), png("logo.png")}, true); // appended to a non-empty list, not duplicated
    // a.pdf is already listed and is skipped, so only c.pdf joins the two files there.
    model->receive({pdf("a.pdf"), pdf("c.pdf")}, true);
    EXPECT_EQ(listedNames(), (QStringList{"a.pdf", "b.pdf", "c.pdf"}));
    model->receive({pdf("d.pdf")}, false);
    EXPECT_EQ(listedNames(), QStringList{"d.pdf"});
}

TEST_F(AppModelIntake, KeepGoingOpensTheToolWithTheResultAlone)
{
    model->receive({png("a.png"), png("b.png")}, false);
    const QUrl output = png("result.png");
    // The two files from the first intake give way to the result, and the tool that intake opened
    // gives way to the one asked for.
    model->keepGoing(*ToolCatalog::tool(QStringLiteral("ai.upscale")), FileResult{output, 10});
    EXPECT_EQ(model->selectedToolID(), QStringLiteral("ai.upscale"));
    ASSERT_EQ(model->files().size(), 1);
    EXPECT_EQ(model->files().first().url, output);
}

} // namespace
