// The subtitle editor driven in the real main window over a real application model: a clip dropped on the
// window, the fake engine's captions corrected, searched, timed and exported with the keys a person uses.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "UI/Strips/CompactHidden.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/StripMenu.h"
#include "UI/Subtitles/CaptionOverlay.h"
#include "UI/Subtitles/SubtitlesStrip.h"
#include "UI/Subtitles/TimeStepperField.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QUndoStack>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Drives the subtitle tool in the main window and checks both the model and what is on show. Most
// tests start from three fake captions; others script the engine with speak(), which must come
// before the action that starts a transcription. Since the engine works on another thread, tests
// poll for a phase or widget and then call settle() before reading the screen. Semaphores in a
// script hold the engine at a stage, so passing states can be examined. Widgets are found by
// object name, so those names are part of what is tested.
QString cardTitle(const QWidget *window)
{
    // Labels that are hidden may carry the same name, so only a visible one counts. With none
    // visible the result is an empty string, which lets a wait poll this before the card appears.
    for (auto *label : window->findChildren<pv::Label *>(QStringLiteral("subtitlesStage.cardTitle")))
        if (label->isVisible())
            return label->text();
    return {};
}

// The visible card's button, or null when no card shows one. The tests ask for it again after each
// change of phase instead of keeping the pointer.
QPushButton *cardButton(const QWidget *window)
{
    for (auto *button : window->findChildren<QPushButton *>(QStringLiteral("subtitlesStage.cardButton")))
        if (button->isVisible())
            return button;
    return nullptr;
}

TEST_F(SubtitlesScreensTest, DropAClipThenPreparingProgressAndCaptions)
{
    open(QStringLiteral("video.subtitles"));
    settle();
    auto *empty = window->findChild<QWidget *>(QStringLiteral("toolEmptyState"));
    ASSERT_NE(empty, nullptr);
    bool prompt = false;
    // The prompt may be any label inside the empty state, so all of them are looked through.
    for (auto *label : empty->findChildren<pv::Label *>())
        prompt = prompt || label->text() == QStringLiteral("Drop a video to add subtitles");
    EXPECT_TRUE(prompt);

    // Both gates are set, so the engine stops once after reporting preparing and once after
    // reporting 0.427. Without them these states could pass before the test looked.
    FakeTranscriber::Script script{threeLines(), QStringLiteral("English"), 0.427,
                                   std::make_shared<QSemaphore>(), std::make_shared<QSemaphore>(), std::nullopt, {}};
    speak(script);
    dropFiles({clip(QStringLiteral("talk.mp4"), 8.0)});
    ASSERT_TRUE(QTest::qWaitFor([this] { return cardTitle(window.get()) == QStringLiteral("Getting the language model ready…"); }, 5000));
    EXPECT_NE(shown<QWidget>(QStringLiteral("subtitlesStage.spinner")), nullptr);
    // The engine gets a copy of the script, but the copy shares this semaphore, so releasing it
    // here lets the engine go on.
    script.atPreparing->release();
    // 0.427 is cut to 42%, not rounded up to 43%.
    ASSERT_TRUE(QTest::qWaitFor([this] { return label(QStringLiteral("subtitlesStage.percent")) == QStringLiteral("42%"); }, 5000));
    EXPECT_EQ(cardTitle(window.get()), QStringLiteral("Listening and writing captions…"));
    script.atFraction->release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor() != nullptr; }, 5000));
    EXPECT_EQ(label(QStringLiteral("subtitlesStage.summary")), QStringLiteral("3 lines · English"));
    ASSERT_EQ(subs().captions().size(), 3);
    EXPECT_EQ(subs().captions().at(0).text, QStringLiteral("hello world"));
    EXPECT_EQ(row(0)->field()->toPlainText(), QStringLiteral("hello world"));
    // The language menu tells what the engine heard.
    auto *language = shown<StripMenu>(QStringLiteral("subtitlesStrip.language"));
    ASSERT_NE(language, nullptr);
    ASSERT_NE(language->findChild<pv::Label *>(), nullptr);
    EXPECT_EQ(language->findChild<pv::Label *>()->text(), QStringLiteral("Detect · English"));
}

TEST_F(SubtitlesScreensTest, CancelFailureAndNoSpeechEachOfferTryAgain)
{
    // Only the preparing gate is set: it keeps the engine busy for as long as the test needs to
    // press Cancel.
    FakeTranscriber::Script held{threeLines(), QStringLiteral("English"), 1.0, std::make_shared<QSemaphore>(), {}, std::nullopt, {}};
    speak(held);
    open(QStringLiteral("video.subtitles"));
    dropFiles({clip(QStringLiteral("talk.mp4"), 8.0)});
    const bool ready = QTest::qWaitFor([this] { return cardButton(window.get()) != nullptr; }, 5000);
    // The streamed values are printed only if the wait failed: phase, card title, the number of
    // buttons and stage areas, the area's key and the file count.
    ASSERT_TRUE(ready) << int(subs().phase().kind()) << " " << cardTitle(window.get()).toStdString() << " "
                       << window->findChildren<QPushButton *>(QStringLiteral("subtitlesStage.cardButton")).size() << " "
                       << window->findChildren<pv::SwapHost *>(QStringLiteral("subtitlesStage.area")).size() << " "
                       << (window->findChild<pv::SwapHost *>(QStringLiteral("subtitlesStage.area")) ? window->findChild<pv::SwapHost *>(QStringLiteral("subtitlesStage.area"))->key().toStdString() : "-")
                       << model->files().size();
    cardButton(window.get())->click(); // Cancel
    // The fake engine does not look at its cancel token, so once released it still reports
    // progress and returns its words. The card must go on saying that transcription stopped.
    held.atPreparing->release(); // what it still reports is ignored now
    settle();
    EXPECT_EQ(cardTitle(window.get()), QStringLiteral("Transcription stopped."));
    EXPECT_EQ(shown<QWidget>(QStringLiteral("subtitlesStage.spinner")), nullptr);
    ASSERT_NE(cardButton(window.get()), nullptr);
    EXPECT_EQ(cardButton(window.get())->text(), QStringLiteral("Try again"));

    // The new script has to be in place before the click, because Try again starts the next
    // engine. This one throws, and its message becomes the card's title.
    speak({{}, std::nullopt, 1.0, {}, {}, QStringLiteral("The speech engine stopped before it finished."), {}});
    cardButton(window.get())->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase().kind() == SubtitlesPhase::Kind::failed; }, 5000));
    settle();
    EXPECT_EQ(cardTitle(window.get()), QStringLiteral("The speech engine stopped before it finished."));
    EXPECT_EQ(cardButton(window.get())->text(), QStringLiteral("Try again"));

    // No words and no failure is a result of its own: the phase becomes empty, not failed.
    speak({{}, std::nullopt, 1.0, {}, {}, std::nullopt, {}});
    cardButton(window.get())->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::empty(); }, 5000));
    settle();
    EXPECT_EQ(cardTitle(window.get()), QStringLiteral("No speech found in this clip."));
    EXPECT_EQ(cardButton(window.get())->text(), QStringLiteral("Try again"));
}

TEST_F(SubtitlesScreensTest, FollowsPlaybackUnlessOffOrScrolled)
{
    openWithCaptions();
    CaptionList *captions = list();
    captions->resize(captions->width(), 60); // short enough that centring moves the list
    settle();
    for (int i = 0; i < 3; ++i) {
        // A point 0.05 seconds past the start lies inside the caption, clear of rounding at its
        // edge.
        preview()->userSeek(subs().captions().at(i).start + 0.05);
        // The list glides to its new place, so its scroll value means nothing until the glide is
        // over.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !captions->isGliding(); }, 2000));
        // The expected value is asked of the list itself, so the check holds near the top and
        // bottom, where a row may not reach the middle.
        EXPECT_EQ(captions->verticalScrollBar()->value(), captions->centredValue(subs().captions().at(i).id)) << i;
    }
    shown<QAbstractButton>(QStringLiteral("captionEditor.follow"))->click();
    EXPECT_FALSE(subs().followPlayback());
    // With following off, the seek below makes another caption active, yet the list must stay at
    // this value.
    const int still = captions->verticalScrollBar()->value();
    preview()->userSeek(subs().captions().at(0).start + 0.05);
    settle();
    EXPECT_EQ(captions->verticalScrollBar()->value(), still);

    shown<QAbstractButton>(QStringLiteral("captionEditor.follow"))->click();
    const QPointF at = captions->viewport()->rect().center();
    // One wheel notch downwards: Qt counts 120 units of angle to a notch, and a negative value
    // scrolls down.
    QWheelEvent wheel(at, captions->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(captions->viewport(), &wheel);
    // Following is switched on again by now, so it is the hand scroll alone that holds it back.
    // The hold ends by itself, which the last wait checks.
    EXPECT_TRUE(subs().isScrollingList());
    EXPECT_FALSE(subs().shouldFollowActiveCaption());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !subs().isScrollingList(); }, 2000));
}

TEST_F(SubtitlesScreensTest, OnlyThePlayingCaptionsRowWearsThePill)
{
    openWithCaptions();
    // The third caption stays selected throughout, so its row keeps the pill whichever caption
    // plays. That is why the loop below plays only the first two.
    subs().setSelectedCaptionID(subs().captions().at(2).id);
    settle();
    // Compares a pixel sampled from the drawn row with the palette's selection colour, so it tests
    // what is painted and not a flag.
    const auto onPill = [this](int index) { return rowFill(index) == pv::color(list(), Palette::sel); };
    for (int playing = 0; playing < 2; ++playing) {
        preview()->userSeek(subs().captions().at(playing).start + 0.05);
        settle();
        ASSERT_EQ(subs().activeCaptionID(), subs().captions().at(playing).id);
        EXPECT_EQ(onPill(0), playing == 0) << playing;
        EXPECT_EQ(onPill(1), playing == 1) << playing;
        EXPECT_TRUE(onPill(2)); // selected
    }
    // The second caption's last word ends at 4.4 and the third's first word starts at 6.0, so this
    // point falls in the gap.
    preview()->userSeek(subs().captions().at(1).end + 0.05); // between captions: none plays
    settle();
    EXPECT_FALSE(onPill(0));
    EXPECT_FALSE(onPill(1));
}

TEST_F(SubtitlesScreensTest, SearchStepsThroughMatchesThatStayFreshAfterADelete)
{
    openWithCaptions();
    // The shortcut is sent to a caption's field, so the test also shows that editing text does not
    // swallow it.
    row(0)->field()->setFocus();
    QTest::keyClick(row(0)->field(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(editor()->isSearchShown());
    auto *field = shown<QLineEdit>(QStringLiteral("captionEditor.searchField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    // Two captions contain the word, "hello world" and "hello again". Typing alone selects the
    // first match; Return moves to the next.
    QTest::keyClicks(field, QStringLiteral("hello"));
    EXPECT_EQ(label(QStringLiteral("captionEditor.matches")), QStringLiteral("1 of 2"));
    EXPECT_EQ(subs().selectedCaptionID(), subs().captions().at(0).id);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(label(QStringLiteral("captionEditor.matches")), QStringLiteral("2 of 2"));
    EXPECT_EQ(subs().selectedCaptionID(), subs().captions().at(2).id);
    // The id is copied before the caption is removed, as the index means something else
    // afterwards.
    const QUuid third = subs().captions().at(2).id;
    // The caption is removed through the model and not through the editor, so the search has to
    // notice the change by itself. The current match was the second of two and becomes the first
    // of one.
    subs().remove(third, nullptr);
    settle();
    EXPECT_EQ(label(QStringLiteral("captionEditor.matches")), QStringLiteral("1 of 1"));
    ASSERT_EQ(editor()->matchIDs().size(), 1);
    EXPECT_EQ(editor()->matchIDs().first(), subs().captions().at(0).id);
    // With a single match left, Return comes back to the same caption.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(subs().selectedCaptionID(), subs().captions().at(0).id);

    // Closing the search also clears its matches, so no stale ids are left behind.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(editor()->isSearchShown());
    EXPECT_TRUE(editor()->matchIDs().isEmpty());
}

TEST_F(SubtitlesScreensTest, GoToTimeSeeksAndSelectsTheCaptionBefore)
{
    openWithCaptions();
    row(0)->field()->setFocus();
    QTest::keyClick(row(0)->field(), Qt::Key_J, Qt::ControlModifier);
    ASSERT_TRUE(editor()->isGotoShown());
    auto *seconds = shown<QLineEdit>(QStringLiteral("timeStepperField.seconds"));
    ASSERT_NE(seconds, nullptr);
    seconds->setFocus();
    // Selecting everything first makes the typed digits replace the old ones instead of joining
    // them.
    seconds->selectAll();
    // The minutes are still zero, so 05 means 5.0 seconds.
    QTest::keyClicks(seconds, QStringLiteral("05"));
    QTest::keyClick(seconds, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(subs().seekTarget(), 5.0);
    EXPECT_NEAR(preview()->playhead(), 5.0, 0.01);
    ASSERT_TRUE(subs().captionAtOrBefore(5.0));
    EXPECT_EQ(subs().selectedCaptionID(), subs().captionAtOrBefore(5.0)->id);
    // 5.0 lies after "second line" (3.0 to 4.4) and before "hello again" (6.0). No caption plays
    // there, so the one before is selected.
    EXPECT_EQ(subs().selectedCaptionID(), subs().captions().at(1).id);
    // Going to a time leaves the bar open, ready for another.
    EXPECT_TRUE(editor()->isGotoShown());
}

TEST_F(SubtitlesScreensTest, CtrlFAndCtrlJWorkWhereverTheFocusIsOnTheStage)
{
    openWithCaptions();
    // The player's scrubber and the strip's language menu: outside the caption column.
    for (const QString &name : {QStringLiteral("subtitlePreview.scrubber"), QStringLiteral("subtitlesStrip.language")}) {
        // Names the widget in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(name.toStdString());
        auto *elsewhere = shown<QWidget>(name);
        ASSERT_NE(elsewhere, nullptr);
        elsewhere->setFocus();
        ASSERT_TRUE(elsewhere->hasFocus());
        QTest::keyClick(elsewhere, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(editor()->isSearchShown());
        auto *field = shown<QLineEdit>(QStringLiteral("captionEditor.searchField"));
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->hasFocus());

        // Opening the search moved the focus into its field, so it is put back outside before the
        // next shortcut.
        elsewhere->setFocus();
        QTest::keyClick(elsewhere, Qt::Key_J, Qt::ControlModifier);
        // Only one bar shows at a time: opening go-to closes the search.
        EXPECT_TRUE(editor()->isGotoShown());
        EXPECT_FALSE(editor()->isSearchShown());
        // The same shortcut closes its own bar.
        QTest::keyClick(elsewhere, Qt::Key_J, Qt::ControlModifier);
        EXPECT_FALSE(editor()->isGotoShown());
        QTest::keyClick(elsewhere, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(editor()->isSearchShown());
        elsewhere->setFocus();
        // Pressed from outside the search field, the shortcut closes the search. Each round thus
        // ends with both bars closed, as the next one expects.
        QTest::keyClick(elsewhere, Qt::Key_F, Qt::ControlModifier);
        EXPECT_FALSE(editor()->isSearchShown());
    }
}

TEST_F(SubtitlesScreensTest, EditingIsOneUndoableStepAndTheFieldKeepsItsOwnUndo)
{
    openWithCaptions();
    CaptionField *field = row(0)->field();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, 2000));
    // Taking the focus is what starts an edit; Tab ends it and commits the draft.
    EXPECT_EQ(subs().editingCaptionID(), subs().captions().at(0).id);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("hi there"));
    EXPECT_EQ(subs().captions().at(0).text, QStringLiteral("hello world")); // only the draft changed so far
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(subs().captions().at(0).text, QStringLiteral("hi there"));
    QUndoStack *undo = &window->undoStack();
    // Eight typed characters make one step on the window's stack, not eight.
    EXPECT_EQ(undo->count(), 1);
    EXPECT_EQ(undo->undoText(), QStringLiteral("Edit Caption"));
    EXPECT_FALSE(subs().editingCaptionID());

    // The key goes to whichever widget has the focus after Tab. The caption's edit is over, so
    // Ctrl+Z works on the window's stack and not on the field's own undo.
    QTest::keyClick(window->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(subs().captions().at(0).text, QStringLiteral("hello world"));
    // The field on show must follow the model when a step is undone.
    EXPECT_EQ(row(0)->field()->toPlainText(), QStringLiteral("hello world"));
    QTest::keyClick(window->focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(subs().captions().at(0).text, QStringLiteral("hi there"));
}

TEST_F(SubtitlesScreensTest, TabWalksTheSelectedRowAsItReads)
{
    openWithCaptions();
    ASSERT_EQ(subs().selectedCaptionID(), subs().captions().at(0).id);
    QWidget *from = row(0)->findChild<QWidget *>(QStringLiteral("captionRow.time"));
    ASSERT_NE(from, nullptr);
    from->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([from] { return from->hasFocus(); }, 2000));
    // The widgets Tab stops at, from the first row's time to the second's.
    const QStringList readingOrder{QStringLiteral("Seek to 0:00"), QStringLiteral("Caption"),
                                   QStringLiteral("Merge, split or delete this caption"),
                                   QStringLiteral("Move start 0.1s earlier"), QStringLiteral("Move start 0.1s later"),
                                   QStringLiteral("Move end 0.1s earlier"), QStringLiteral("Move end 0.1s later")};
    QStringList walked{spoken(from)};
    const QUuid second = subs().captions().at(1).id;
    // Uses row(), which may give null for a caption without a live row, so the test sees whether
    // Tab itself brought the row to life. The fixture's row(index) would open it.
    const auto inSecond = [&](QWidget *at) { return list()->row(second) && list()->row(second)->isAncestorOf(at); };
    // The guard stops the walk after 20 presses, so a broken tab order fails the comparison
    // instead of looping for ever.
    for (int guard = 0; guard < 20 && !inSecond(QApplication::focusWidget()); ++guard) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The first widget of the second row ends the walk and is not recorded.
        if (!inSecond(QApplication::focusWidget()))
            walked << spoken(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, readingOrder);
    ASSERT_TRUE(inSecond(QApplication::focusWidget()));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("captionRow.time"));
    EXPECT_EQ(subs().selectedCaptionID(), subs().captions().at(0).id) << "walking past a row selects nothing";

    // Shift+Tab walks back the same way.
    QStringList back;
    const QUuid first = subs().captions().at(0).id;
    // Starts on the second row's time, so the first step back lands on the last control of the
    // first row.
    for (int guard = 0; guard < 20 && back.size() < readingOrder.size(); ++guard) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(list()->row(first) && list()->row(first)->isAncestorOf(QApplication::focusWidget()));
        // Prepending turns the backward walk into reading order, so it can be compared with the
        // same list.
        back.prepend(spoken(QApplication::focusWidget()));
    }
    EXPECT_EQ(back, readingOrder);
}

// A row made after the screen (a split's new half) still comes straight after the row above it.
TEST_F(SubtitlesScreensTest, ARowMadeLaterIsReachedByTabWhereItReads)
{
    openWithCaptions();
    // Splitting turns three captions into four, and the new half becomes the second caption.
    subs().split(subs().captions().at(0).id, &window->undoStack());
    settle();
    ASSERT_EQ(subs().captions().size(), 4);
    // A QPointer goes null if the row is deleted while the focus moves, and the loop below checks
    // for that before using it.
    QPointer<CaptionRow> first = row(0);
    QWidget *from = first->findChild<QWidget *>(QStringLiteral("captionRow.time"));
    ASSERT_NE(from, nullptr);
    from->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([from] { return from->hasFocus(); }, 2000));
    for (int guard = 0; guard < 20 && first && first->isAncestorOf(QApplication::focusWidget()); ++guard)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    // Asks only for a row that is already live; opening one here would hide a Tab that never
    // reached it.
    CaptionRow *next = list()->row(subs().captions().at(1).id);
    ASSERT_NE(next, nullptr) << "Tab left the first row for " << spoken(at).toStdString();
    EXPECT_TRUE(next->isAncestorOf(at));
    EXPECT_EQ(at->objectName(), QStringLiteral("captionRow.time"));
}

// The search and go-to bars are made when first opened, yet Tab reaches their controls where they read:
// straight after the Follow switch.
TEST_F(SubtitlesScreensTest, BarsMadeWhenFirstOpenedTakeTheirPlaceInTheTabOrder)
{
    openWithCaptions();
    QWidget *follow = shown<QWidget>(QStringLiteral("captionEditor.follow"));
    ASSERT_NE(follow, nullptr);
    // The names of the first `count` widgets Tab stops at from the Follow switch on.
    const auto walk = [&](qsizetype count) {
        QStringList walked;
        QWidget *at = follow;
        // Follows Qt's focus chain without pressing keys. The chain is a ring that also holds
        // hidden and disabled widgets and ones Tab skips, so these are filtered out and the guard
        // of 500 bounds the walk.
        for (int guard = 0; walked.size() < count && guard < 500; ++guard, at = at->nextInFocusChain())
            if (at->isVisibleTo(window.get()) && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus)
                && !spoken(at).isEmpty())
                walked << spoken(at);
        return walked;
    };
    const QStringList searching{QStringLiteral("Follow"), QStringLiteral("Search captions"), QStringLiteral("Close search")};
    editor()->toggleSearch();
    settle();
    EXPECT_EQ(walk(searching.size()), searching);
    // The go-to field is made anew each time its bar opens, and still sits between the bars' controls.
    const QStringList going{QStringLiteral("Follow"), QStringLiteral("Minutes"), QStringLiteral("Seconds"),
                            QStringLiteral("Nudge by a second later"), QStringLiteral("Nudge by a second earlier"),
                            QStringLiteral("Close")};
    // The second round checks that a field made anew takes the same place. The first round starts
    // with the search open, so it also shows that the search controls leave the walk.
    for (int opening = 0; opening < 2; ++opening) {
        editor()->toggleGoto();
        settle();
        EXPECT_EQ(walk(going.size()), going);
        // Closes the bar again, so the next round opens it afresh.
        editor()->toggleGoto();
        settle();
    }
}

TEST_F(SubtitlesScreensTest, PasteThreeLinesSplitAndMergeFromTheRowMenu)
{
    openWithCaptions();
    CaptionField *field = row(1)->field();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }, 2000));
    field->selectAll();
    // Replaces the selected text in one go, as a paste would.
    field->insertPlainText(QStringLiteral("line1\nline2\nline3"));
    // Moving the focus away commits the draft. A caption keeps at most two lines here, so the
    // third is joined to the second with a space.
    row(0)->field()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().captions().at(1).text == QStringLiteral("line1\nline2 line3"); }, 2000));
    EXPECT_EQ(row(1)->field()->toPlainText(), QStringLiteral("line1\nline2 line3"));

    QMenu *menu = row(0)->findChild<QMenu *>(QStringLiteral("captionRow.actions"));
    ASSERT_NE(menu, nullptr);
    // The menu is never popped up. Emitting the signal it sends before showing lets its actions be
    // prepared, and they are then triggered directly.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    menu->findChild<QAction *>(QStringLiteral("split"))->trigger();
    settle();
    ASSERT_EQ(subs().captions().size(), 4);
    EXPECT_EQ(subs().captions().at(0).text, QStringLiteral("hello"));
    EXPECT_EQ(subs().captions().at(1).text, QStringLiteral("world"));

    QMenu *last = row(3)->findChild<QMenu *>(QStringLiteral("captionRow.actions"));
    Q_EMIT last->aboutToShow();
    // The last caption has none after it to merge with, so the action is off; the first caption
    // has one, so it is on.
    EXPECT_FALSE(last->findChild<QAction *>(QStringLiteral("merge"))->isEnabled());
    // Asked for again, not reused from before the split, as the rows may have changed since.
    menu = row(0)->findChild<QMenu *>(QStringLiteral("captionRow.actions"));
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("merge"))->isEnabled());
}

TEST_F(SubtitlesScreensTest, ChangingTheLanguageTranscribesAgainAndKeepsTheUsersChoices)
{
    openWithCaptions();
    // The signal stands in for a click on the segment, so the choice takes the same path into the
    // options.
    Q_EMIT shown<GlassSegmented>(QStringLiteral("subtitlesStrip.output"))->selected(QStringLiteral("vtt"));
    SubtitlesOptions chosen = subs().options();
    chosen.style.position = CaptionPosition::top;
    subs().setOptions(chosen);
    shown<QAbstractButton>(QStringLiteral("captionEditor.follow"))->click();
    ASSERT_FALSE(subs().followPlayback());
    const QList<FileItem> files = model->files();

    // No gate at preparing, one at the fraction: the engine stops at 50% until released, leaving
    // time to see that the old captions are gone. The list of heard languages counts the runs.
    FakeTranscriber::Script french{{{"bonjour", 0.4, 1.1}, {"monde", 1.1, 1.9}}, QStringLiteral("French"), 0.5, {},
                                   std::make_shared<QSemaphore>(), std::nullopt, std::make_shared<HeardLanguages>()};
    speak(french);
    // The ASSERT checks return from this lambda only, not from the test, so after a failed choice
    // the test still runs on.
    const auto choose = [this](const QString &label) {
        auto *menu = shown<StripMenu>(QStringLiteral("subtitlesStrip.language"));
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton);
        auto *popup = menu->findChild<QMenu *>(QStringLiteral("stripMenu.menu"));
        ASSERT_NE(popup, nullptr);
        QAction *choice = nullptr;
        for (QAction *action : popup->actions())
            if (action->text() == label)
                choice = action;
        ASSERT_NE(choice, nullptr) << label.toStdString();
        choice->trigger();
        // Triggering the action from code does not close the popup, so it is closed by hand.
        popup->close();
        settle();
    };
    choose(QStringLiteral("French · Français"));

    // The old captions go at once and the column listens again, in the new language.
    ASSERT_TRUE(QTest::qWaitFor([this] { return label(QStringLiteral("subtitlesStage.percent")) == QStringLiteral("50%"); }, 5000));
    EXPECT_TRUE(subs().captions().isEmpty());
    EXPECT_EQ(editor(), nullptr);
    french.atFraction->release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::ready() && editor(); }, 5000));
    settle();
    // Exactly one entry: the engine ran once, and was asked for French and not for detection.
    EXPECT_EQ(french.heard->ids(), QStringList{QStringLiteral("fr-FR")});
    ASSERT_EQ(subs().captions().size(), 1);
    EXPECT_EQ(subs().captions().at(0).text, QStringLiteral("bonjour monde"));
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->field()->toPlainText(), QStringLiteral("bonjour monde"));
    EXPECT_EQ(label(QStringLiteral("subtitlesStage.summary")), QStringLiteral("1 line · French"));
    EXPECT_EQ(shown<StripMenu>(QStringLiteral("subtitlesStrip.language"))->findChild<pv::Label *>()->text(),
              QStringLiteral("French · Français"));

    // What the user chose stays: the clip, the output, the caption style and following.
    EXPECT_EQ(model->files(), files);
    EXPECT_EQ(subs().options().output, SubtitleOutput::vtt);
    EXPECT_EQ(subs().options().style, chosen.style);
    EXPECT_FALSE(subs().followPlayback());
    // The editor was gone while transcribing, so this switch has to be set again from the model.
    EXPECT_FALSE(shown<QAbstractButton>(QStringLiteral("captionEditor.follow"))->isChecked());

    // Choosing the language already in use makes nothing again.
    const QUuid kept = subs().captions().at(0).id;
    choose(QStringLiteral("French · Français"));
    // A second run would have added another entry to the list. The unchanged id shows that the
    // caption itself was not made anew either.
    EXPECT_EQ(french.heard->ids().size(), 1);
    ASSERT_EQ(subs().captions().size(), 1);
    EXPECT_EQ(subs().captions().at(0).id, kept);
}

TEST_F(SubtitlesScreensTest, SubtitleFileOutputDimsTheStyleMenu)
{
    openWithCaptions();
    auto *output = shown<GlassSegmented>(QStringLiteral("subtitlesStrip.output"));
    ASSERT_NE(output, nullptr);
    Q_EMIT output->selected(QStringLiteral("srt"));
    settle();
    auto *style = shown<QWidget>(QStringLiteral("subtitlesStrip.styleGroup"));
    ASSERT_NE(style, nullptr);
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(style->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    // The style is dimmed and disabled together, as a subtitle file does not carry it. The click
    // below must therefore open no menu.
    EXPECT_DOUBLE_EQ(fade->opacity(), 0.45);
    EXPECT_FALSE(style->isEnabled());
    auto *menu = style->findChild<StripMenu *>();
    QTest::mouseClick(menu, Qt::LeftButton);
    EXPECT_EQ(menu->menu(), nullptr);
    auto *main = shown<MainButton>(QStringLiteral("controlStrip.main"));
    ASSERT_NE(main, nullptr);
    // The main button's spoken name follows the chosen output.
    EXPECT_EQ(spoken(main), QStringLiteral("Save SRT"));
}

TEST_F(SubtitlesScreensTest, CompactStripAt820ShowsEveryOutputLabelWhole)
{
    openWithCaptions();
    window->resize(820, 700);
    settle();
    auto *output = shown<GlassSegmented>(QStringLiteral("subtitlesStrip.output"));
    ASSERT_NE(output, nullptr);
    // The compact strip leaves the style out and uses the short labels, none of them cut, each read as shown.
    EXPECT_EQ(shown<QWidget>(QStringLiteral("subtitlesStrip.styleGroup")), nullptr);
    const QList<std::pair<QString, QString>> segments{{QStringLiteral("burnIn"), QStringLiteral("Burn in")},
                                                       {QStringLiteral("srt"), QStringLiteral("SRT")},
                                                       {QStringLiteral("vtt"), QStringLiteral("VTT")}};
    for (const auto &[id, text] : segments) {
        QAbstractButton *segment = output->segment(id);
        ASSERT_NE(segment, nullptr);
        auto *title = segment->findChild<pv::Label *>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), text);
        // A label at least as wide as its size hint has room for its whole text, so nothing is
        // cut.
        EXPECT_GE(title->width(), title->sizeHint().width()) << text.toStdString();
        EXPECT_EQ(spoken(segment), text);
    }
    // At this width the language and the main button read whole too.
    auto *language = shown<StripMenu>(QStringLiteral("subtitlesStrip.language"))->findChild<pv::Label *>();
    EXPECT_EQ(language->text(), QStringLiteral("Detect · English"));
    EXPECT_GE(language->width(), language->sizeHint().width());
    auto *main = shown<MainButton>(QStringLiteral("controlStrip.main"));
    ASSERT_NE(main, nullptr);
    EXPECT_GE(main->width(), main->sizeHint().width());

    // Back at full width: the long labels and the style menu.
    window->resize(MainWindow::defaultWidth, MainWindow::defaultHeight);
    settle();
    // Looked up again after the resize, because the strip may show other widgets at full width.
    output = shown<GlassSegmented>(QStringLiteral("subtitlesStrip.output"));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(spoken(output->segment(QStringLiteral("burnIn"))), QStringLiteral("Burn into video"));
    EXPECT_NE(shown<QWidget>(QStringLiteral("subtitlesStrip.styleGroup")), nullptr);
}

TEST_F(SubtitlesScreensTest, PreviewDrawsTheCaptionAsTheBurnInWill)
{
    openWithCaptions();
    SubtitlePreview *shownPreview = preview();
    ASSERT_NE(shownPreview, nullptr);
    const Caption first = subs().captions().at(0);
    // A caption's end is not part of it, so exactly at the end the overlay has nothing to draw.
    shownPreview->userSeek(first.end);
    settle();
    EXPECT_FALSE(shownPreview->overlay()->caption());
    // The middle of the caption is well clear of both edges.
    shownPreview->userSeek((first.start + first.end) / 2);
    settle();
    ASSERT_TRUE(shownPreview->overlay()->caption());
    EXPECT_EQ(spoken(shownPreview->overlay()), first.text);
    const double height = shownPreview->overlay()->height();
    // The default style puts captions at the bottom, so the caption starts in the lower half.
    EXPECT_GT(shownPreview->overlay()->captionRect().top(), height / 2);

    SubtitlesOptions options = subs().options();
    options.style.position = CaptionPosition::top;
    options.style.backgroundBox = false;
    subs().setOptions(options);
    settle();
    // With the position set to top, the whole caption must lie in the upper half.
    EXPECT_LT(shownPreview->overlay()->captionRect().bottom(), height / 2);
    // Without the box the caption is text over a shadow: the corners of its image stay clear.
    QImage drawn(shownPreview->overlay()->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first; any alpha found later was then
    // drawn by the overlay.
    drawn.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's window background, which would otherwise fill the
    // corners.
    shownPreview->overlay()->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRect where = shownPreview->overlay()->captionRect().toAlignedRect();
    // One pixel inside the corner, where a background box could show but the text does not reach.
    EXPECT_EQ(qAlpha(drawn.pixel(where.topLeft() + QPoint(1, 1))), 0);
}

} // namespace
