/*
 * Checks the views that show results and sources: the compare slider and result, the share and
 * drag-out tiles, the two-panel text stage, the PDF page panel and the file pill. Most tests build
 * one view directly, act on it through clicks, keys or setters, and read back its text, geometry
 * or child widgets. Children are found by object name, so those names are part of what the tests
 * hold fixed. Actions that would leave the program are read from the fake desktop in TestServices.
 * Only the page panel works in the background, so its tests wait until rendering ends.
 */
#include "UI/Stage/StageFakes.h"

#include "UI/Stage/ChatPagePanel.h"
#include "UI/Stage/CompareSlider.h"
#include "UI/Stage/FilePill.h"
#include "UI/Stage/IntelligenceUnavailableView.h"
#include "UI/Stage/PreviewChip.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Stage/ResultActions.h"
#include "UI/Stage/StagePaint.h"
#include "UI/Stage/TwoPanelStage.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/Kit/Label.h"
#include "Model/ToolCatalog.h"
#include "Support/LoggedWarnings.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"
#include "Util/Format.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for either side of a slider; the parent owns the widget.
QWidget *plain(QWidget *parent) { return new QWidget(parent); }

TEST(CompareSlider, KeepsItsAspectInsideTheLimitAndAClickMovesTheDivider)
{
    const struct {
        double aspect;
        // The area fits a box of 780 by 440. At aspect 3 the width is the limit, 780 / 3 = 260
        // high; at 0.5 the height is, 440 × 0.5 = 220 wide. The slider itself is larger than the
        // box in both cases, so its own size does not interfere.
        QSize area;
    } cases[] = {{3.0, {780, 260}}, {0.5, {220, 440}}};
    for (const auto &c : cases) {
        CompareSlider slider(c.aspect, {}, plain, plain);
        slider.resize(1200, 900);
        slider.show();
        EXPECT_EQ(slider.area().size(), c.area) << c.aspect;
        EXPECT_DOUBLE_EQ(slider.split(), 0.5);
    }

    CompareSlider slider(3.0, {}, plain, plain);
    slider.resize(1000, 700);
    slider.show();
    QWidget *area = slider.findChild<QWidget *>(QStringLiteral("compareSlider.area"));
    ASSERT_NE(area, nullptr);
    // In an area 780 wide a quarter is x = 195, and 195 / 780 is exactly 0.25. A width that four
    // does not divide would be rounded down and miss the exact value.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() / 4, area->height() / 2));
    EXPECT_DOUBLE_EQ(slider.split(), 0.25);
    EXPECT_EQ(slider.valueText(), QStringLiteral("25% showing the original"));

    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    // Ends 50 pixels beyond the right edge, where the split must stop at 1 and not go past it.
    QTest::mouseMove(area, QPoint(area->width() + 50, 10));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width() + 50, 10));
    EXPECT_DOUBLE_EQ(slider.split(), 1.0);

    // isVisibleTo() asks whether the chip would show if the slider did, so the slider's own
    // visibility does not matter. A chip that is not found also counts as hidden; since each text
    // is expected to be visible at one of the two splits below, a missing chip would still be
    // noticed.
    const auto chipVisible = [&](const QString &text) {
        for (const PreviewChip *chip : slider.findChildren<PreviewChip *>())
            if (chip->text() == text)
                return chip->isVisibleTo(&slider);
        return false;
    };
    slider.setSplit(0.5);
    // One key press moves the divider by a tenth, from 0.5 to 0.6. Ten more would reach 1.6, so
    // the loop also checks the stop at 1.
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(slider.valueText(), QStringLiteral("60% showing the original"));
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(slider.split(), 1.0);

    // The split is the share given to the original, so at 0.15 the "Before" side is the narrow one
    // and loses its chip. At 0.85 the same happens to "After".
    slider.setSplit(0.15);
    EXPECT_FALSE(chipVisible(QStringLiteral("Before")));
    EXPECT_TRUE(chipVisible(QStringLiteral("After")));
    slider.setSplit(0.85);
    EXPECT_TRUE(chipVisible(QStringLiteral("Before")));
    EXPECT_FALSE(chipVisible(QStringLiteral("After")));
}

/// A window that paints itself one strong colour, so what shows through a card's corners can be told apart
/// from the palette's window colour.
class RedWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(220, 30, 30)); }
};

// The editor's scrolling page lies on the glass: the window must show at the glass's rounded corners, not a
// square of the window colour the page filled itself with.
TEST(StageEditor, TheGlassKeepsItsRoundedCornersOverTheWindow)
{
    RedWindow window;
    // The children inherit this palette while the window paints itself red whatever the palette
    // says. A page that filled itself with the window colour would therefore stand out from the
    // red.
    window.setPalette(pv::Appearance::makePalette(false));
    window.resize(900, 500);
    auto *editor = new StageEditor([](QWidget *parent) { return new QWidget(parent); }, 780, &window);
    editor->setGeometry(window.rect());
    window.show();
    // The grab must not be taken before the window has been laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    // One pixel in from the scroll area's top left, which lies outside the rounded corner but
    // inside the square. It is mapped to the window because the grab covers the whole window.
    const QPoint corner = editor->scrollArea()->mapTo(&window, QPoint(1, 1));
    const QColor pixel = shown.pixelColor(corner);
    // The window's red gives 220 − 30 = 190, far above the margin of 60, while a grey or white
    // fill has red and green about equal and fails.
    EXPECT_GT(pixel.red(), pixel.green() + 60) << "the window shows through the corner: " << pixel.name().toStdString();
}

TEST(CompareResult, AspectFallsFromTheImagesToTheSourceToFourByThree)
{
    CompareResult::Spec spec;
    // With neither images nor a source size, the ratio is 4:3.
    EXPECT_DOUBLE_EQ(CompareResult::aspect(spec), 4.0 / 3.0);
    spec.source.pixelSize = QSizeF(300, 100);
    EXPECT_DOUBLE_EQ(CompareResult::aspect(spec), 3.0);
    // The 10 × 10 image before would give 1.0, so the 3.0 expected next also shows that its shape
    // is not used as a substitute.
    spec.images = CompareResult::Images{QImage(10, 10, QImage::Format_RGB32), QImage()};
    EXPECT_DOUBLE_EQ(CompareResult::aspect(spec), 3.0); // an after image of height 0 is skipped
    // Once the image after has a height, it wins over the source: 50 / 100 = 0.5, although the
    // source still says 3.
    spec.images->after = QImage(50, 100, QImage::Format_RGB32);
    EXPECT_DOUBLE_EQ(CompareResult::aspect(spec), 0.5);
}

TEST(CompareResult, DrawsTheCheckerboardOnlyUnderATransparentThumbnail)
{
    TestServices services;
    CompareResult::Spec spec;
    spec.output = {QUrl::fromLocalFile(QStringLiteral("/results/cut-out.png")), 10};
    spec.headline = QStringLiteral("Background removed");
    spec.transparent = true;
    // Builds a whole result view and counts its checkerboards. The view lives only until the end
    // of the statement, so nothing but the number leaves the lambda.
    const auto checkerboards = [&](const CompareResult::Spec &s) {
        return CompareResult(services.services(), s).findChildren<Checkerboard *>().size();
    };
    EXPECT_EQ(checkerboards(spec), 1);
    // With both images present the view no longer shows a thumbnail, so there is no board even
    // though the result is still transparent.
    spec.images = CompareResult::Images{QImage(4, 4, QImage::Format_ARGB32), QImage(4, 4, QImage::Format_ARGB32)};
    EXPECT_EQ(checkerboards(spec), 0);
    // The other half of the condition: a thumbnail again, but of an opaque result.
    spec.transparent = false;
    spec.images.reset();
    EXPECT_EQ(checkerboards(spec), 0);

    CompareResult plain(services.services(), spec);
    // Without tools to offer, the whole row is left out and not merely empty.
    EXPECT_EQ(plain.findChild<QWidget *>(QStringLiteral("keepGoing")), nullptr);
    spec.keepGoing = {*ToolCatalog::tool(QStringLiteral("image.resize"))};
    QList<QString> chosen;
    spec.onKeepGoing = [&chosen](const Tool &tool) { chosen << tool.id; };
    // The spec is filled in completely before this line, since the view takes its tools and its
    // callback from it when it is built.
    CompareResult offering(services.services(), spec);
    offering.findChild<QAbstractButton *>(QStringLiteral("keepGoing.image.resize"))->click();
    EXPECT_EQ(chosen, QList<QString>{QStringLiteral("image.resize")});
}

TEST(ShareResultButton, OffersMailOnlyWhenTheDesktopHasAMailProgram)
{
    TestServices services;
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/results/out.mp4"));
    for (const bool hasMail : {false, true}) {
        services.desktop.hasMail = hasMail;
        ShareResultButton share(services.desktop, url);
        // The caller owns the menu that buildMenu() returns.
        std::unique_ptr<QMenu> menu(share.buildMenu());
        QStringList titles;
        for (QAction *action : menu->actions())
            titles << action->text();
        const QStringList expected = hasMail ? QStringList{QStringLiteral("Copy"), QStringLiteral("Send by email…")}
                                             : QStringList{QStringLiteral("Copy")};
        EXPECT_EQ(titles, expected);
        // The last action is "Copy" in the first round and the mail entry in the second. Each is
        // triggered once, which is why both lists below hold exactly one entry.
        menu->actions().last()->trigger();
    }
    EXPECT_EQ(services.desktop.copiedFiles, QList<QList<QUrl>>{{url}});
    EXPECT_EQ(services.desktop.mailed, QList<QUrl>{url});
}

/// A language model that can run.
struct ReadyModel final : IntelligenceGate::Backend {
    // An empty optional means there is no reason against using the model, so the gate reports it
    // as available.
    std::optional<IntelligenceGate::Unavailable> unavailable() const override { return std::nullopt; }
};

/// Views over files a test writes in its own folder.
class ResultViewFiles : public TestSandbox {};

TEST_F(ResultViewFiles, DragOutInvitesToDragIntoAChatOnlyAFile)
{
    const QString frames = path(QStringLiteral("clip frames"));
    // The folder and the sound file really exist on disk, so the tile can tell one from the other.
    // The source video is only a path and a claimed size.
    ASSERT_TRUE(QDir().mkpath(frames));
    const QString sound = writeFile(QStringLiteral("clip.m4a"), "m4a");
    TestServices services;
    const FileItem source(QUuid::createUuid(), QUrl::fromLocalFile(path(QStringLiteral("clip.mp4"))), FileKind::video,
                          1000);
    const struct {
        QString output;
        bool invites;
    } cases[] = {{sound, true}, {frames, false}};
    for (const auto &c : cases) {
        DragOutFile tile(services.services(), FileResult{QUrl::fromLocalFile(c.output), 3}, source);
        const auto *caption = tile.findChild<pv::Label *>(QStringLiteral("dragOutFile.caption"));
        // For a folder the caption is missing altogether, not shown with another text.
        EXPECT_EQ(caption != nullptr, c.invites) << c.output.toStdString();
        if (caption) {
            EXPECT_EQ(caption->text(), QStringLiteral("Drag it straight into WhatsApp, Mail or Slack"));
        }
    }
}

TEST(IntelligenceGate, WithoutABackendNeedsALocalModelAndOffersNoSettings)
{
    // A gate without a backend still gives a reason, so its callers need no special case for a
    // missing model.
    const auto unavailable = IntelligenceGate().unavailable();
    ASSERT_TRUE(unavailable.has_value());
    EXPECT_EQ(unavailable->message, QStringLiteral("Needs a local language model."));
    EXPECT_FALSE(unavailable->settingsURL.has_value());
    // The gate receives the model's address, so the model is declared first and outlives it. The
    // stage tests below keep the same order.
    const ReadyModel ready;
    EXPECT_FALSE(IntelligenceGate(&ready).unavailable().has_value());
}

// The two flags set only the state the stage starts in; setEmpty() and setWorking() change it
// later. The last member is a factory, so the stage makes the output panel itself and passes in
// the parent.
TwoPanelStage::Spec textSpec(bool isEmpty, bool isWorking = false)
{
    return {*ToolCatalog::tool(QStringLiteral("ai.summarize")), QStringLiteral("Drop a document"),
            QStringLiteral("TXT, PDF"), isEmpty, isWorking, [](QWidget *parent) {
                return new OutputPlaceholder(QStringLiteral("doc.text"), QStringLiteral("Summary"),
                                             QStringLiteral("Drop a file."), false, {}, parent);
            }};
}

// Only a path and a claimed size of 1200 bytes, with no file behind it. The FilePill test relies
// on that size.
FileItem document(const QString &name, FileKind kind = FileKind::document)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/docs/") + name), kind, 1200);
}

TEST(TwoPanelStage, UnavailableModelComesBeforeEverything)
{
    FakeStageContext context;
    context.fileList = {document(QStringLiteral("a.txt"))};
    TestServices services;
    const IntelligenceGate none;
    // There is a file and the stage is told that it is not empty, so only the missing model can
    // lead to "unavailable".
    TwoPanelStage stage(context, services.services(), none, textSpec(false));
    EXPECT_EQ(stage.stateKey(), QStringLiteral("unavailable"));
    const auto *message = stage.findChild<pv::Label *>(QStringLiteral("intelligenceUnavailable.message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Needs a local language model."));
    EXPECT_EQ(stage.findChild<QPushButton *>(), nullptr);

    // Even a reason that names a settings page offers no button: no desktop page installs a model.
    IntelligenceUnavailableView view(*ToolCatalog::tool(QStringLiteral("ai.summarize")),
                                     {QStringLiteral("Turn it on."), QUrl(QStringLiteral("settings://x")), std::nullopt,
                                      std::nullopt});
    EXPECT_EQ(view.findChild<QPushButton *>(), nullptr);
}

TEST(TwoPanelStage, SourcePanelWidthFollowsTheStage)
{
    // The widths follow available − 516, held between 240 and 400: 800 gives 284 and 916 gives
    // exactly 400. For 600 the result would be 84 and for 300 it would be negative, so both are
    // raised to 240.
    const std::pair<int, int> cases[] = {{600, 240}, {800, 284}, {916, 400}, {1400, 400}, {300, 240}};
    for (const auto &[available, width] : cases)
        EXPECT_EQ(TwoPanelStage::sourceWidth(available), width) << available;

    FakeStageContext context;
    context.fileList = {document(QStringLiteral("a.txt")), document(QStringLiteral("b.md"))};
    TestServices services;
    const ReadyModel ready;
    const IntelligenceGate availability(&ready);
    TwoPanelStage stage(context, services.services(), availability, textSpec(false));
    stage.show();
    for (const auto &[available, width] : cases) {
        // The stage keeps 48 of its width for itself: at 848 wide it leaves 800 for the panels,
        // and the source panel becomes 284.
        stage.resize(available + 48, 600);
        auto *source = stage.findChild<SourcePanel *>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->width(), width) << available;
    }
}

TEST(TwoPanelStage, SourcePanelPicksPreviewPageOrListAndLocksWhileWorking)
{
    FakeStageContext context;
    TestServices services;
    const ReadyModel ready;
    const IntelligenceGate availability(&ready);
    TwoPanelStage stage(context, services.services(), availability, textSpec(true));
    EXPECT_EQ(stage.stateKey(), QStringLiteral("empty"));
    // The context still has no files, yet the panels appear: the stage goes by what it is told
    // here and not by the length of the file list.
    stage.setEmpty(false);
    ASSERT_EQ(stage.stateKey(), QStringLiteral("panels"));
    auto *source = stage.findChild<SourcePanel *>();
    // Searches anew on each call, because the label may be rebuilt when the files change.
    const auto count = [&] { return stage.findChild<pv::Label *>(QStringLiteral("sourcePanel.count")); };
    // The part before the colon names the kind of view; the rest of the key is not compared.
    EXPECT_EQ(source->shownKey().section(QLatin1Char(':'), 0, 0), QStringLiteral("list"));
    EXPECT_EQ(count()->text(), QStringLiteral("0 files"));

    const struct {
        QList<FileItem> files;
        // One video gets a preview and one PDF gets its pages, while a plain document, or more
        // than one file of a kind, falls back to the list.
        const char *shown;
    } cases[] = {
        {{document(QStringLiteral("clip.mp4"), FileKind::video)}, "preview"},
        {{document(QStringLiteral("one.pdf"), FileKind::pdf)}, "pdf"},
        {{document(QStringLiteral("notes.txt"))}, "list"},
        {{document(QStringLiteral("a.pdf"), FileKind::pdf), document(QStringLiteral("b.pdf"), FileKind::pdf)}, "list"},
    };
    for (const auto &c : cases) {
        context.setFiles(c.files);
        // The views of the previous case are removed by deleteLater(), which needs this event, as
        // no event loop runs between the cases.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(source->shownKey().section(QLatin1Char(':'), 0, 0), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(count()->text(), QStringLiteral("2 files"));
    EXPECT_NE(stage.findChild<QWidget *>(QStringLiteral("sourcePanel.addMore")), nullptr);

    stage.setWorking(true);
    // Without this the button could still be found while it waits to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stage.findChild<QWidget *>(QStringLiteral("sourcePanel.addMore")), nullptr);
    // Two separate locks hold back the delete command: the stage's own work here, and a run
    // anywhere in the program below. Each is tested with the other one off, and only with both off
    // does the list get cleared.
    stage.deleteCommand();
    EXPECT_EQ(context.clears, 0);
    stage.setWorking(false);
    context.anyRunActive = true;
    stage.deleteCommand();
    EXPECT_EQ(context.clears, 0);
    context.anyRunActive = false;
    stage.deleteCommand();
    EXPECT_EQ(context.clears, 1);
}

TEST(TextOutput, CopiesTheCurrentTextAndSaysCopied)
{
    TestServices services;
    TextOutput output(services.desktop, QStringLiteral("Summary"), QString(), std::nullopt);
    // The show button exists from the start and is merely hidden, so saving later only has to
    // reveal it, and dropping the saved URL hides it again.
    EXPECT_FALSE(output.findChild<QPushButton *>(QStringLiteral("textOutput.show"))->isVisibleTo(&output));
    output.setSavedURL(QUrl::fromLocalFile(QStringLiteral("/tmp/Report summary.md")));
    EXPECT_TRUE(output.findChild<QPushButton *>(QStringLiteral("textOutput.show"))->isVisibleTo(&output));
    output.setSavedURL(std::nullopt);
    EXPECT_FALSE(output.findChild<QPushButton *>(QStringLiteral("textOutput.show"))->isVisibleTo(&output));
    output.copy();
    EXPECT_EQ(services.desktop.copiedTexts, QStringList{QString()});
    // Read directly after copy() with no events processed in between, so the label has to change
    // within the call.
    EXPECT_EQ(output.findChild<QPushButton *>(QStringLiteral("textOutput.copy"))->text(), QStringLiteral("Copied"));

    const QUrl saved = QUrl::fromLocalFile(QStringLiteral("/results/summary.txt"));
    // A URL passed to the constructor has to work like one set later: the button reveals that
    // file.
    TextOutput withFile(services.desktop, QStringLiteral("Summary"), QStringLiteral("One."), saved);
    withFile.findChild<QPushButton *>(QStringLiteral("textOutput.show"))->click();
    EXPECT_EQ(services.desktop.revealed, QList<QList<QUrl>>{{saved}});
}

// Opening fails on the worker: the panel says so and stops rendering instead of waiting for ever, and the
// failure is logged with its detail.
TEST_F(ResultViewFiles, AChatPageThatCannotBeOpenedShowsANoticeAndTheDetailIsLogged)
{
    // The header is that of a PDF but nothing valid follows, so the failure comes from opening the
    // document and not from a missing file.
    const QString broken = writeFile(QStringLiteral("not really.pdf"), "%PDF-1.7\nthis is no PDF\n");
    // Has to exist before the panel, whose worker may log at any time after construction.
    LoggedWarnings warnings;
    ChatPagePanel panel(QUrl::fromLocalFile(broken));
    // The constructor starts the work and returns before the failure is known, so the notice can
    // only be checked after the wait.
    EXPECT_TRUE(panel.isRendering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isRendering(); }, 10000));
    EXPECT_TRUE(panel.image().isNull());
    EXPECT_EQ(panel.paintedText(), QStringLiteral("This page can't be shown."));
    const QStringList logged = warnings.all();
    // One failure gives one line in the log; a repeated attempt or a second report would show up
    // here.
    ASSERT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("pellovane.views "))) << logged.first().toStdString();
    EXPECT_TRUE(logged.first().contains(broken)) << logged.first().toStdString();
}

TEST(ChatPagePanel, RendersTheChosenPageOfAPdf)
{
    // Declared before the panel, so the panel is destroyed first and the folder with the PDF is
    // deleted after it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(path, 3));
    ChatPagePanel panel(QUrl::fromLocalFile(path));
    panel.resize(400, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.image().isNull(); }, 10000));
    EXPECT_EQ(panel.pageCount(), 3);
    EXPECT_EQ(panel.findChild<pv::Label *>(QStringLiteral("chatPagePanel.counter"))->text(),
              QStringLiteral("Page 1 of 3"));
    // Page numbers start at 1 and are held within the document: 9 becomes 3, the last page, and 0
    // becomes 1.
    panel.setPage(9);
    EXPECT_EQ(panel.page(), 3);
    panel.setPage(0);
    EXPECT_EQ(panel.page(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.isRendering(); }, 10000)); // before the file goes away
}

TEST(FilePill, DetailPopoverAndLiteralTooltips)
{
    FileItem pdf = document(QStringLiteral("deck.pdf"), FileKind::pdf);
    // Only a count of exactly 1 takes the singular, so zero reads "0 pages". For a PDF with a
    // known count, the pages take the place of the file size.
    const std::pair<std::optional<int>, const char *> pages[] = {{1, "· 1 page"}, {12, "· 12 pages"}, {0, "· 0 pages"}};
    for (const auto &[count, text] : pages) {
        pdf.pageCount = count;
        EXPECT_EQ(FilePill::detail(pdf), QString::fromUtf8(text));
    }
    FileItem picture = document(QStringLiteral("p.png"), FileKind::image);
    EXPECT_EQ(FilePill::detail(picture), "· " + Format::bytes(1200));
    // The height of 1080 gives "1080p", added after the size. Without pixel dimensions the size
    // stands alone.
    picture.pixelSize = QSizeF(1920, 1080);
    EXPECT_EQ(FilePill::detail(picture), "· " + Format::bytes(1200) + " · 1080p");
    EXPECT_DOUBLE_EQ(Thumb::requestSize(24, std::nullopt), 64);
    // The second argument decides when it is given: 58 × 2 = 116, whereas 24 alone asks for 64.
    EXPECT_DOUBLE_EQ(Thumb::requestSize(24, 58), 116);

    TestServices services;
    QWidget window;
    window.resize(800, 600);
    FileItem odd(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/home/al/<img src=x>/clip.mp4")),
                 FileKind::video, 5);
    auto *pill = new FilePill(services.services(), odd, &window);
    window.show();
    EXPECT_EQ(pill->accessibleName(), "clip.mp4, · " + Format::bytes(5));
    pill->click();
    ASSERT_TRUE(pill->showsInfo());
    // The popover is searched for from the window, as it need not be a child of the pill that
    // opened it.
    auto *folder = window.findChild<pv::Label *>(QStringLiteral("fileInfoPopover.folder"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), QStringLiteral("/home/al/<img src=x>"));
    // Tooltips are read as rich text, so this does the same. An unescaped folder name would turn
    // into an image tag and be lost from the plain text; only an escaped one comes back literally.
    QTextDocument tooltip;
    tooltip.setHtml(folder->toolTip());
    EXPECT_EQ(tooltip.toPlainText(), QStringLiteral("/home/al/<img src=x>"));
    window.findChild<QPushButton *>(QStringLiteral("fileInfoPopover.reveal"))->click();
    EXPECT_EQ(services.desktop.revealed, QList<QList<QUrl>>{{odd.url}});
}

} // namespace
