// Opens the editors and the Options popovers in the real main window at its smallest and at its default size,
// and checks that what a user must reach lies inside the visible window (or scrolls into it when it takes the
// keyboard focus). At the smallest size each is also rendered into <build>/gallery/fit-<name>.png for a person
// to look at.

#include "UI/Gallery/WindowFitFixture.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Strips/OptionsButton.h"

#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/PopoverLayer.h"

#include <QSlider>

#include <gtest/gtest.h>

namespace {

/// The last widget in `panel` that the keyboard can reach.
QWidget *lastControl(QWidget *panel)
{
    QWidget *last = nullptr;
    // The last match in findChildren's order wins, which follows the object tree and not the tab
    // chain or the place on screen. Scroll areas are passed over because they can take focus
    // themselves while being only the frame around the controls. The result is null when nothing
    // qualifies, so callers assert on it.
    for (QWidget *child : panel->findChildren<QWidget *>())
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(panel)
            && !qobject_cast<QAbstractScrollArea *>(child))
            last = child;
    return last;
}

// Declared early because ToolCase's function takes the fixture by reference, while the fixture is
// defined after it.
class WindowFit;

/// A tool and the files it is opened with.
struct ToolCase {
    QString tool;
    // A function, not a list of paths, because the files are made by the running fixture and only
    // when the case's turn comes.
    std::function<QStringList(WindowFit &)> files;
};

class WindowFit : public WindowFitTest {
public:
    // Public so that the lambdas in the tool tables can call them through a WindowFit reference.
    // Each test body belongs to a class derived from WindowFit, and C++ does not let a derived
    // class reach protected members through a reference to its base.
    QString video() { return fileOf(FileKind::video); }
    QString audio() { return fileOf(FileKind::audio); }
    QString picture() { return fileOf(FileKind::image); }
    QString pdf() { return fileOf(FileKind::pdf); }

protected:
    // Hides the base version to put every picture of this suite under one prefix:
    // "editor-subtitles" is saved as fit-editor-subtitles.png.
    void shoot(const QString &name) { WindowFitTest::shoot(QStringLiteral("fit-") + name); }

    OptionsButton *optionsButton() const { return shown<OptionsButton>(QStringLiteral("controlStrip.options")); }

    QWidget *openOptions()
    {
        OptionsButton *options = optionsButton();
        if (!options)
            return nullptr;
        // Clicks only when the popover is closed, so a call made while it is open hands back the
        // panel without another click. A missing button or popover gives null.
        if (!options->isPresented())
            QTest::mouseClick(options, Qt::LeftButton, {}, options->rect().center());
        settle();
        waitForPictures();
        return options->popover() ? options->popover()->panel() : nullptr;
    }

    void closeOptions()
    {
        // With no button or no popover there is nothing to dismiss, and the call only lets the
        // views settle.
        if (OptionsButton *options = optionsButton(); options && options->popover())
            options->popover()->dismiss();
        settle();
        waitForPictures();
    }

    /// Empty when `control` is in sight now or comes into sight once it has the keyboard focus.
    QString reachable(QWidget *control)
    {
        // A control already in sight passes without being given the focus, so the panel is not
        // scrolled needlessly.
        if (clipped(control, window.get()).isEmpty())
            return {};
        // Uses the focus reason the Tab key gives, so the panel sees what it would see from a
        // keyboard user. Scrolling may take a moment, hence the wait of up to two seconds.
        control->setFocus(Qt::TabFocusReason);
        if (QTest::qWaitFor([&] { return clipped(control, window.get()).isEmpty(); }, 2000))
            return {};
        // Measured again after the wait, so the message gives the control's final place and the
        // ancestor that cuts it off.
        return clipped(control, window.get());
    }
};

TEST_F(WindowFit, TheScrubbersFieldsAndAddRangeAreInSightAtTheSmallestAndTheDefaultSize)
{
    const QList<ToolCase> tools = {
        {QStringLiteral("video.trim"), [](WindowFit &t) { return QStringList{t.video()}; }},
        {QStringLiteral("audio.trim"), [](WindowFit &t) { return QStringList{t.audio()}; }},
    };
    for (const ToolCase &c : tools) {
        openWith(c.tool, c.files(*this));
        // The tool is opened once and then resized, so the second size checks how an editor that
        // is already open lays itself out again.
        for (const QSize size : {smallestWindow, standardWindow}) {
            fit(size);
            const std::string at = (c.tool + QStringLiteral(" at %1×%2").arg(size.width()).arg(size.height())).toStdString();
            // Both tools are checked under the same object names, so the audio editor has to offer
            // the "videoScrubber" controls too.
            for (const char *name : {"videoScrubber.start", "videoScrubber.end", "videoScrubber.add"}) {
                auto *control = window->findChild<QWidget *>(QLatin1String(name));
                ASSERT_NE(control, nullptr) << at << " " << name;
                // isHidden() is true for a button hidden itself, but not for one that is out of
                // sight only because an ancestor is hidden. That second case still reaches the
                // check below and fails there.
                if (QLatin1String(name) == QLatin1String("videoScrubber.add") && control->isHidden())
                    continue; // one range only
                EXPECT_EQ(clipped(control, window.get()), QString()) << at;
            }
        }
    }
}

TEST_F(WindowFit, EveryEditorAtTheSmallestSize)
{
    // The first string only names the picture; the tool id inside the case decides what is opened.
    // The two differ for "resize-crop", which opens "video.resize".
    const QList<std::pair<QString, ToolCase>> editors = {
        {QStringLiteral("trim-video"), {QStringLiteral("video.trim"), [](WindowFit &t) { return QStringList{t.video()}; }}},
        {QStringLiteral("trim-audio"), {QStringLiteral("audio.trim"), [](WindowFit &t) { return QStringList{t.audio()}; }}},
        {QStringLiteral("resize-crop"), {QStringLiteral("video.resize"), [](WindowFit &t) { return QStringList{t.video()}; }}},
        {QStringLiteral("watermark-video"), {QStringLiteral("video.watermark"), [](WindowFit &t) { return QStringList{t.video()}; }}},
        {QStringLiteral("watermark-image"), {QStringLiteral("image.watermark"), [](WindowFit &t) { return QStringList{t.picture()}; }}},
        {QStringLiteral("watermark-pdf"), {QStringLiteral("pdf.watermark"), [](WindowFit &t) { return QStringList{t.pdf()}; }}},
        {QStringLiteral("replace-audio"),
         {QStringLiteral("video.replaceAudio"), [](WindowFit &t) { return QStringList{t.video(), t.audio()}; }}},
        {QStringLiteral("subtitles"), {QStringLiteral("video.subtitles"), [](WindowFit &t) { return QStringList{t.video()}; }}},
        {QStringLiteral("pdf-pages"), {QStringLiteral("pdf.pages"), [](WindowFit &t) { return QStringList{t.pdf()}; }}},
    };
    // Set once for all the editors, since nothing in the loop resizes the window.
    fit(smallestWindow);
    for (const auto &[name, c] : editors) {
        openWith(c.tool, c.files(*this));
        // openWith() returns once the file's facts are read, which can be before the transcription
        // ends. Waiting for the ready phase makes the picture show the editor with its captions.
        if (c.tool == QLatin1String("video.subtitles")) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::ready(); }, 10000));
        }
        shoot(QStringLiteral("editor-") + name);
    }
}

TEST_F(WindowFit, EveryOptionsPopoversLastControlIsInSightOrScrollsIntoIt)
{
    // Each gives the paths for one kind of file. The fixture remembers the files it has made, so
    // the many tools that take a video share one clip within the test.
    const auto video = [](WindowFit &t) { return QStringList{t.video()}; };
    const auto audio = [](WindowFit &t) { return QStringList{t.audio()}; };
    const auto picture = [](WindowFit &t) { return QStringList{t.picture()}; };
    const auto pdf = [](WindowFit &t) { return QStringList{t.pdf()}; };
    const QList<ToolCase> tools = {
        {QStringLiteral("video.compress"), video},   {QStringLiteral("video.convert"), video},
        {QStringLiteral("video.trim"), video},       {QStringLiteral("video.resize"), video},
        {QStringLiteral("video.gif"), video},        {QStringLiteral("video.speed"), video},
        {QStringLiteral("video.extractAudio"), video}, {QStringLiteral("video.frames"), video},
        {QStringLiteral("audio.trim"), audio},       {QStringLiteral("audio.convert"), audio},
        {QStringLiteral("image.convert"), picture},  {QStringLiteral("image.compress"), picture},
        {QStringLiteral("image.resize"), picture},   {QStringLiteral("image.stripMetadata"), picture},
        {QStringLiteral("pdf.compress"), pdf},       {QStringLiteral("pdf.ocr"), pdf},
        {QStringLiteral("pdf.pageNumbers"), pdf},    {QStringLiteral("pdf.imagesToPdf"), picture},
        {QStringLiteral("pdf.pages"), pdf},          {QStringLiteral("ai.transcribe"), video},
        {QStringLiteral("ai.smartRename"), picture},
    };
    for (const ToolCase &c : tools) {
        openWith(c.tool, c.files(*this));
        for (const QSize size : {smallestWindow, standardWindow}) {
            fit(size);
            const std::string at = (c.tool + QStringLiteral(" at %1×%2").arg(size.width()).arg(size.height())).toStdString();
            QWidget *panel = openOptions();
            ASSERT_NE(panel, nullptr) << at;
            // Taken before reachable() below can move the focus and scroll, so the picture shows
            // the panel as it opens.
            if (size == smallestWindow)
                shoot(QStringLiteral("options-") + c.tool);
            // The panel itself has to fit the window whole; only the controls inside it may need
            // scrolling.
            EXPECT_EQ(clipped(panel, window.get()), QString()) << at;
            // The last control stands for the rest: it is the one most likely to be pushed out of
            // sight when the content is taller than the panel.
            QWidget *last = lastControl(panel);
            ASSERT_NE(last, nullptr) << at;
            EXPECT_EQ(reachable(last), QString()) << at;
            // Closed before the next resize, so each size is checked on a panel opened at that
            // size.
            closeOptions();
        }
    }
}

TEST_F(WindowFit, TheOptionsPopoverGrowsWithItsContentWhileOpen)
{
    // Splitting every N pages adds the pages-per-file slider to the open panel.
    openWith(QStringLiteral("pdf.pages"), {pdf()});
    for (const QSize size : {smallestWindow, standardWindow}) {
        fit(size);
        QWidget *panel = openOptions();
        ASSERT_NE(panel, nullptr);
        auto *split = panel->findChild<pv::Button *>(QStringLiteral("pdfOutputPicker.splitEveryN"));
        ASSERT_NE(split, nullptr);
        // Read before the click, as the growth is measured against it.
        const int before = panel->height();
        QTest::mouseClick(split, Qt::LeftButton, {}, split->rect().center());
        auto *slider = panel->findChild<LabeledSlider *>(QStringLiteral("pdfPagesInspector.splitEvery"));
        ASSERT_NE(slider, nullptr);
        // Waits for both conditions together, because the slider can become visible before the
        // panel has taken its new height.
        ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isVisibleTo(panel) && panel->height() > before; }, 5000))
            << size.height() << ": " << before << " → " << panel->height();
        // Asks for the inner slider, the part that the keyboard focus has to go to, and not the
        // labelled widget around it.
        EXPECT_EQ(reachable(slider->slider()), QString()) << size.height();
        if (size == smallestWindow)
            shoot(QStringLiteral("options-pdf.pages-split"));
        closeOptions();
        // The next size opens on the same choice: back to the first one for a fresh growth.
        panel = openOptions();
        ASSERT_NE(panel, nullptr);
        // Without this step the next size would open with the slider already there. `before` would
        // then include it, and the wait for a greater height could not succeed.
        auto *first = panel->findChild<pv::Button *>(QStringLiteral("pdfOutputPicker.mergeOne"));
        if (first)
            QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        closeOptions();
    }
}

} // namespace
