// The strips' rules as pure functions: faces, percentages, batch counts, the folder text, the size gauge and
// the dispatcher's visibility.

#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripTexts.h"
#include "UI/Strips/ToolStrip.h"

#include "Util/Format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Face = StripTexts::Face;

// The finished flag outweighs the count, so one item and five items both land on batchDone. While
// running, the count picks the face: 0 and 1 read as working, and 2 is where batchRunning begins.
// With both flags false the face is idle whatever the count, as the rows with 3 and 0 items show.
TEST(StripRules, FaceFollowsTheRunner)
{
    struct Case {
        bool finished, running;
        int items;
        Face face;
    } cases[] = {
        {true, false, 1, Face::batchDone},   // a finished single file still lands on done
        {true, false, 5, Face::batchDone},   {false, true, 0, Face::working},
        {false, true, 1, Face::working},     {false, true, 2, Face::batchRunning},
        {false, false, 3, Face::idle},       {false, false, 0, Face::idle},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripTexts::face(c.finished, c.running, c.items), c.face)
            << c.finished << c.running << " " << c.items;
}

TEST(StripRules, PercentRoundsHalfAwayAndCountsNonFiniteAsZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char *> cases[] = {
        {0, "0%"},    {0.125, "13%"}, {1, "100%"},  {0.005, "1%"},  {0.994, "99%"},
        {nan, "0%"},  {inf, "0%"},    {-inf, "0%"}, {-0.3, "0%"},   {1.7, "100%"},
    };
    for (const auto &[fraction, text] : cases)
        EXPECT_EQ(StripTexts::percent(fraction), QString::fromUtf8(text)) << fraction;
}

// Sets nothing but a fresh id and the state, so the counts and texts below are checked against the
// state alone.
JobRunner::Item item(const JobState &state)
{
    JobRunner::Item item;
    item.id = QUuid::createUuid();
    item.state = state;
    return item;
}

// Ten items: one done, one failed, one running at 1.0, one running at 0.4 and six pending. The
// batch count takes in the first three, hence 3 of 10; progress below 1.0 keeps the fourth out.
TEST(StripRules, BatchCountCountsStagedFilesAndPausingNeedsAFileInWork)
{
    const JobState done = JobState::done({QUrl::fromLocalFile(QStringLiteral("/r/a.mp4")), 1});
    const JobState failed = JobState::failed(QStringLiteral("Broken."));
    QList<JobRunner::Item> items{item(done), item(failed), item(JobState::running(1.0)), item(JobState::running(0.4))};
    for (int i = 0; i < 6; ++i)
        items << item(JobState::pending());
    // Narrower than the batch count: the failed item and the one running at 1.0 are left out,
    // which gives 1 here against 3 there.
    EXPECT_EQ(StripTexts::stagedCount(items), 1);
    EXPECT_EQ(StripTexts::batchCount(items), QStringLiteral("3 of 10 done"));
    EXPECT_EQ(StripTexts::batchStatus(items, false), QStringLiteral("3 of 10 done"));
    // The item at 0.4 is what makes the paused text apply. Moving it to 1.0 below takes the last
    // file out of work, and the same paused flag then yields the count.
    EXPECT_EQ(StripTexts::batchStatus(items, true), QStringLiteral("Pausing after this file"));

    // Once the file in work has returned, nothing is in work: a paused batch reads its count.
    items[3].state = JobState::running(1.0);
    EXPECT_FALSE(StripTexts::hasFileInWork(items));
    EXPECT_EQ(StripTexts::batchStatus(items, true), QStringLiteral("4 of 10 done"));
    EXPECT_EQ(StripTexts::batchCount({}), QStringLiteral("0 of 0 done"));
}

TEST(StripRules, RemoveFailedTitleFollowsTheCount)
{
    EXPECT_EQ(StripTexts::removeFailedTitle(1), QStringLiteral("Remove failed file"));
    EXPECT_EQ(StripTexts::removeFailedTitle(2), QStringLiteral("Remove failed files"));
    EXPECT_EQ(StripTexts::removeFailedTitle(7), QStringLiteral("Remove failed files"));
}

// A path that contains Downloads/Pellovane is shown from there on, whichever home or volume
// precedes it. Otherwise the home folder is cut off, and a path outside home loses its leading
// slash and a trailing one. The prefix has to end at a folder boundary, and the home folder itself
// leaves an empty text.
TEST(StripRules, FolderText)
{
    const QString home = QStringLiteral("/home/al");
    struct Case {
        std::optional<QString> folder;
        const char *text;
    } cases[] = {
        {std::nullopt, "Downloads/Pellovane"},                                                   // every file failed
        {QStringLiteral("/home/al/Downloads/Pellovane/2025-03-14"), "Downloads/Pellovane/2025-03-14"},
        {QStringLiteral("/home/alice/Downloads/Pellovane/2025-03-14"), "Downloads/Pellovane/2025-03-14"},
        {QStringLiteral("/home/alice/Work/out"), "home/alice/Work/out"},  // "/home/al" is no prefix of it
        {QStringLiteral("/Volumes/Disk/Downloads/Pellovane/2025-03-14"), "Downloads/Pellovane/2025-03-14"},
        {QStringLiteral("/srv/exports/out/"), "srv/exports/out"},
        {QStringLiteral("/home/al/Videos"), "Videos"},
        {QStringLiteral("/home/al"), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripTexts::folderText(c.folder, home), QString::fromUtf8(c.text)) << c.text;
    // The home folder written with its trailing slash compares the same.
    EXPECT_EQ(StripTexts::folderText(QStringLiteral("/home/al/Videos"), QStringLiteral("/home/al/")),
              QStringLiteral("Videos"));
}

// The first result alone decides: the second lies in /s and changes nothing. No results gives
// nullopt, which folderText turns into the default folder.
TEST(StripRules, ResultsFolderIsTheFirstOutputsFolder)
{
    EXPECT_EQ(StripTexts::resultsFolder({}), std::nullopt);
    const QList<FileResult> results{{QUrl::fromLocalFile(QStringLiteral("/r/2025-03-14/a.mp4")), 1},
                                    {QUrl::fromLocalFile(QStringLiteral("/s/b.mp4")), 2}};
    EXPECT_EQ(StripTexts::resultsFolder(results), QStringLiteral("/r/2025-03-14"));
}

// Without a limit the bar is the estimate over the input size, capped at 1: 2 of 8 MB fills 0.25,
// 9 of 8 MB fills 1. With a limit the input no longer counts: an estimate equal to the limit fills
// 0.91, which leaves space beyond the tick. Once over, the reference is empty and overText takes
// its place, with the excess (10,990,000 - 10,000,000 = 990,000 bytes) and the advice after a
// colon when there is one.
TEST(SizeGauge, FiguresAndBar)
{
    using V = SizeGauge::Values;
    const qint64 mb = 1'000'000;
    struct Case {
        V values;
        bool over;
        double share;
        QString size, reference;
        std::optional<QString> overText;
    } cases[] = {
        {V{std::nullopt, std::nullopt, 8 * mb, {}}, false, 0, "Estimating…", "from " + Format::bytes(8 * mb), {}},
        {V{2 * mb, std::nullopt, 8 * mb, {}}, false, 0.25, "~" + Format::bytes(2 * mb), "from " + Format::bytes(8 * mb), {}},
        {V{9 * mb, std::nullopt, 8 * mb, {}}, false, 1, "~" + Format::bytes(9 * mb), "from " + Format::bytes(8 * mb), {}},
        // Equal to the limit: not over, the fill ends at the tick.
        {V{10 * mb, 10 * mb, 50 * mb, {}}, false, 0.91, "~" + Format::bytes(10 * mb), "of " + Format::bytes(10 * mb), {}},
        {V{10'990'000, 10 * mb, 50 * mb, QStringLiteral("try a smaller size")}, true, 1, "~" + Format::bytes(10'990'000), "",
         "Over by " + Format::bytes(990'000) + ": try a smaller size"},
        {V{11 * mb, 10 * mb, 50 * mb, {}}, true, 1, "~" + Format::bytes(11 * mb), "", "Over by " + Format::bytes(mb)},
        // An empty input scales by one byte.
        {V{1, std::nullopt, 0, {}}, false, 1, "~" + Format::bytes(1), "from " + Format::bytes(0), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.toStdString());
        EXPECT_EQ(SizeGauge::isOver(c.values), c.over);
        EXPECT_NEAR(SizeGauge::fillShare(c.values), c.share, 1e-3);
        EXPECT_EQ(SizeGauge::sizeText(c.values), c.size);
        EXPECT_EQ(SizeGauge::referenceText(c.values), c.reference);
        EXPECT_EQ(SizeGauge::overText(c.values), c.overText);
    }
}

// A state in which nothing but files and runner can hide the strip; tests then switch off one
// condition at a time. Leaving out the runner stands for a tool that has none, which differs from
// passing an idle one.
ToolStrip::State selected(const QString &id, int files, std::optional<ToolStrip::State::Runner> runner = {})
{
    ToolStrip::State state;
    state.toolId = id;
    state.isAvailable = true;
    state.isSupported = true;
    state.isLanguageModelReady = true;
    state.fileCount = files;
    state.runner = runner;
    return state;
}

TEST(ToolStripVisibility, Rules)
{
    using R = ToolStrip::State::Runner;
    // The values are finished, running and item count, in that order.
    const R idle{false, false, 0}, running{false, true, 1}, finishedOne{true, false, 1}, finishedTwo{true, false, 2};
    auto planned = selected(QStringLiteral("video.removeSilences"), 1, idle);
    planned.isAvailable = false;
    auto unsupported = selected(QStringLiteral("ai.summarize"), 1);
    unsupported.isSupported = false;
    auto modelAway = selected(QStringLiteral("ai.summarize"), 1);
    modelAway.needsLanguageModel = true;
    modelAway.isLanguageModelReady = false;
    // Copied after both model flags are set, so the two cases differ in readiness alone.
    auto modelReady = modelAway;
    modelReady.isLanguageModelReady = true;
    auto translatedOne = selected(QStringLiteral("ai.translate"), 1);
    translatedOne.finishedTranslationCount = 1;
    // No files here, so the two finished translations alone must keep the strip visible, while
    // translatedOne is hidden although it has a file.
    auto translatedTwo = selected(QStringLiteral("ai.translate"), 0);
    translatedTwo.finishedTranslationCount = 2;
    // Same four files and idle runner as the "duplicates found" row, so the flag alone accounts
    // for the different outcome.
    auto dupesGone = selected(QStringLiteral("ai.findDuplicates"), 4, idle);
    dupesGone.hasRemovedDuplicates = true;
    auto chat = selected(QStringLiteral("ai.chatPdf"), 1);
    chat.hasStrip = false;

    struct Case {
        const char *name;
        ToolStrip::State state;
        bool visible;
    } cases[] = {
        {"home", ToolStrip::State{}, false},
        {"planned", planned, false},
        {"unsupported", unsupported, false},
        {"model unavailable", modelAway, false},
        {"model ready", modelReady, true},
        {"chat", chat, false},
        {"no files, idle", selected(QStringLiteral("video.trim"), 0, idle), false},
        {"a file, idle", selected(QStringLiteral("video.trim"), 1, idle), true},
        {"running without files", selected(QStringLiteral("video.trim"), 0, running), true},
        {"finished single file", selected(QStringLiteral("video.trim"), 1, finishedOne), false},
        {"finished batch", selected(QStringLiteral("video.trim"), 0, finishedTwo), true},
        {"no runner, files", selected(QStringLiteral("ai.summarize"), 1), true},
        {"no runner, no files", selected(QStringLiteral("ai.summarize"), 0), false},
        {"translated one", translatedOne, false},
        {"translated two", translatedTwo, true},
        {"translating with files", selected(QStringLiteral("ai.translate"), 1), true},
        {"duplicates moved", dupesGone, false},
        {"duplicates found", selected(QStringLiteral("ai.findDuplicates"), 4, idle), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolStrip::isVisible(c.state), c.visible) << c.name;
}

} // namespace
