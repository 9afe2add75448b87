/*
 * Checks the pure rules behind the stage's texts, figures and choices by calling static functions
 * with hand-made values; no widget is created. Most rules run over a local table of inputs and
 * expected answers, with the failing input streamed into the message where the table has no better
 * label. Small builders make files, runner items and figures, and the expected byte texts come
 * from Format::bytes, so these tests fix the sums and the wording around them, not how a size is
 * written.
 */
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/ResultHero.h"
#include "UI/Stage/StageRules.h"

#include "Util/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// NaN compares unequal even to itself, so it serves here as an input only; the expected answers
// are ordinary values.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(StageRules, Eta)
{
    // An unknown, zero, negative or non-finite time gives an empty text, so the trailing separator
    // vanishes with it. A small positive time still shows: 0.4 s becomes 0:00. Hours appear when
    // needed, as 3725 s = 3600 + 2 × 60 + 5 reads 1:02:05.
    const struct {
        std::optional<double> seconds;
        const char *text;
    } cases[] = {
        {95, "About 1:35 left · "}, {3725, "About 1:02:05 left · "}, {0.4, "About 0:00 left · "},
        {std::nullopt, ""}, {0, ""}, {-1, ""}, {inf, ""}, {-inf, ""}, {nan, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StageRules::eta(c.seconds), QString::fromUtf8(c.text)) << c.text;
}

TEST(StageRules, PercentSavedNeverNegativeAndDashWithoutInput)
{
    // Halves round up: 800 to 700 saves 12.5 % and reads 13%, 1000 to 995 saves 0.5 % and reads
    // 1%, while 996 saves 0.4 % and reads 0%. Growth is held at 0%. An input of zero or less has
    // no meaningful ratio, hence the dash.
    const struct {
        qint64 before, after;
        const char *text;
    } cases[] = {
        {800, 700, "13%"}, {1000, 0, "100%"}, {1000, 1500, "0%"}, {1000, 995, "1%"}, {1000, 996, "0%"},
        {0, 10, "—"}, {-5, 0, "—"}, {1, 1, "0%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StageRules::savedPercent(c.before, c.after), QString::fromUtf8(c.text)) << c.before << " " << c.after;
}

TEST(StageRules, ProgressPercentCountsNonFiniteAsZero)
{
    // Finite fractions are rounded but not clamped, so 1.2 gives 120 and -0.05 gives -5; a caller
    // that needs 0 to 100 has to limit the value itself. NaN and the infinities must be caught
    // before the conversion, as turning them into an integer is undefined in C++.
    const std::pair<double, qint64> cases[] = {{0.125, 13}, {1.0, 100}, {1.2, 120}, {-0.05, -5}, {0.0049, 0},
                                               {nan, 0},    {inf, 0},    {-inf, 0}};
    for (const auto &[fraction, percent] : cases)
        EXPECT_EQ(StageRules::percentOf(fraction), percent) << fraction;
}

TEST(StageRules, ShowsQueue)
{
    using C = StageRules::QueueChoice;
    // Once the batch holds items, their count decides and the files no longer matter: two items
    // with no files show the queue, one item with five files does not. Without items, two files
    // are enough, unless the tool edits the batch in an editor of its own. A tool that does not
    // batch shows no queue even with three of both.
    const struct {
        C choice;
        bool queue;
    } cases[] = {
        {{false, false, false, 3, 3}, false}, // one output of all files
        {{true, true, true, 0, 2}, false},    // the batch editor before a run
        {{true, true, true, 2, 2}, true},     // …and once the batch holds two items
        {{true, true, false, 0, 2}, true},    // editsBatch without an editor
        {{true, false, false, 2, 0}, true},
        {{true, false, false, 1, 5}, false}, // a finished single item shows its result
        {{true, false, false, 0, 2}, true},
        {{true, false, false, 0, 1}, false},
        {{true, false, false, 0, 0}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StageRules::showsQueue(c.choice), c.queue)
            << c.choice.batches << c.choice.editsBatch << c.choice.hasEditor << " items " << c.choice.itemCount
            << " files " << c.choice.fileCount;
}

// Every file starts as a video whatever its extension, so a test that depends on the kind must set
// it afterwards. The id is new on each call: two calls with the same name still give different
// items.
FileItem file(const QString &name, qint64 bytes)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/in/") + name), FileKind::video, bytes);
}

JobRunner::Item item(const FileItem &source, JobState state)
{
    return {QUuid::createUuid(), source, std::move(state), std::nullopt, std::nullopt};
}

// The defaults stand for a plain figure: no note and no accent. Tables therefore spell these out
// only where the rule is expected to set them.
QueueFigure fig(const QString &label, const QString &value, std::optional<QString> note = {}, bool accent = false)
{
    return {label, value, std::move(note), accent};
}

TEST(StageRules, FiguresOfAFinishedBatch)
{
    const FileItem a = file(QStringLiteral("a.mp4"), 1000), b = file(QStringLiteral("b.mp4"), 3000);
    const FileResult outA{QUrl::fromLocalFile(QStringLiteral("/out/a.mp4")), 400};
    const FileResult outB{QUrl::fromLocalFile(QStringLiteral("/out/b.mp4")), 5000};
    const auto done = [](const FileItem &f, const FileResult &r) { return item(f, JobState::done(r)); };
    const auto failed = [](const FileItem &f) { return item(f, JobState::failed(QStringLiteral("No."))); };
    // Failed items count on neither side. In the first case b's 3000 bytes stay out, so 1000 to
    // 400 saves 60% over "1 file". In the second, 4000 grows to 5400 and the saving stops at 0%.
    // When all fail, the sum before is 0 and the saving becomes a dash, though the time taken is
    // still shown.
    const struct {
        BatchView batch;
        QList<QueueFigure> figures;
    } cases[] = {
        {{false, true, {done(a, outA), failed(b)}, 65.0},
         {fig("Before", Format::bytes(1000), "1 file"), fig("After", Format::bytes(400), {}, true), fig("Saved", "60%"),
          fig("Took", "1:05")}},
        {{false, true, {done(a, outA), done(b, outB)}, std::nullopt},
         {fig("Before", Format::bytes(4000), "2 files"), fig("After", Format::bytes(5400), {}, true),
          fig("Saved", "0%"), fig("Took", "—")}},
        {{false, true, {failed(a), failed(b)}, 3.0},
         {fig("Before", Format::bytes(0), "0 files"), fig("After", Format::bytes(0), {}, true), fig("Saved", "—"),
          fig("Took", "0:03")}},
    };
    // No rows are passed, so the figures of a finished batch must come from its own items.
    for (const auto &c : cases)
        EXPECT_EQ(StageRules::figures({}, c.batch), c.figures);
}

TEST(StageRules, FiguresBeforeAndWhileRunning)
{
    const FileItem a = file(QStringLiteral("a.mp4"), 1000), b = file(QStringLiteral("b.mp4"), 3000);
    const FileResult outA{QUrl::fromLocalFile(QStringLiteral("/out/a.mp4")), 400};
    const BatchView idle;
    const QList<QueueRow> bothEstimated{{a, JobState::pending(), 500}, {b, JobState::pending(), 1500}};
    const QList<QueueRow> oneUnknown{{a, JobState::pending(), 500}, {b, JobState::pending(), std::nullopt}};
    const QList<QueueRow> doneAndRunning{{a, JobState::done(outA), std::nullopt}, {b, JobState::running(0.5), 1000}};
    const QList<QueueRow> runningUnknown{{a, JobState::done(outA), std::nullopt},
                                         {b, JobState::running(0.5), std::nullopt}};
    BatchView running;
    running.isRunning = true;
    running.items = {item(a, JobState::done(outA)), item(b, JobState::running(0.5))};
    // The estimate appears only if every row has a size to add. Done at 400 plus an estimated 1000
    // makes 1400 of 4000, a saving of 65%. One unknown size removes both "After" and "Saved",
    // since a partial sum would overstate the saving. While running, the accent then passes to
    // "Done"; before the run, "Files" stays plain.
    const struct {
        QList<QueueRow> rows;
        BatchView batch;
        QList<QueueFigure> figures;
    } cases[] = {
        {bothEstimated, idle,
         {fig("Before", Format::bytes(4000)), fig("After (estimated)", "~" + Format::bytes(2000), {}, true),
          fig("Saved", "50%"), fig("Files", "2")}},
        {oneUnknown, idle, {fig("Before", Format::bytes(4000)), fig("Files", "2")}},
        // A done row needs no estimate: its output counts.
        {doneAndRunning, running,
         {fig("Before", Format::bytes(4000)), fig("After (estimated)", "~" + Format::bytes(1400), {}, true),
          fig("Saved", "65%"), fig("Done", "1 of 2")}},
        {runningUnknown, running, {fig("Before", Format::bytes(4000)), fig("Done", "1 of 2", {}, true)}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StageRules::figures(c.rows, c.batch), c.figures);
}

TEST(StageRules, BeforeBytesSumsAllFilesOnlyForOneOutputOfMany)
{
    const FileItem a = file(QStringLiteral("a.pdf"), 100), b = file(QStringLiteral("b.pdf"), 200),
                   c = file(QStringLiteral("c.pdf"), 300);
    const JobRunner::Item first = item(a, JobState::pending());
    // With false, the one output stands for all inputs, so 100 + 200 + 300 are summed; with true,
    // the item is compared with its own source alone.
    EXPECT_EQ(StageRules::beforeBytes(first, false, {a, b, c}), 600);
    EXPECT_EQ(StageRules::beforeBytes(first, true, {a, b, c}), 100);
    EXPECT_EQ(StageRules::beforeBytes(first, false, {a}), 100);
}

TEST(StageRules, FailureReportHasFourLines)
{
    // The name holds a space and a '#', which a URL would encode or take for a fragment. The
    // report must show both the name and the path as the user knows them.
    const FileItem f = file(QStringLiteral("my clip#1.mov"), 2'500'000);
    EXPECT_EQ(StageRules::failureReport(QStringLiteral("Compress"), QStringLiteral("Couldn't finish"), f,
                                        QStringLiteral("The file is damaged."), QStringLiteral("Debian GNU/Linux 12")),
              QStringLiteral("Compress: Couldn't finish my clip#1.mov\nThe file is damaged.\nFile: /in/my clip#1.mov (") +
                  Format::bytes(2'500'000) + QStringLiteral(")\nDebian GNU/Linux 12"));
}

TEST(StageRules, QueueCellTexts)
{
    // The meta line joins only the parts that are known: a height and a duration here, a page
    // count for the next file, and nothing at all for a file without details.
    FileItem video = file(QStringLiteral("v.mp4"), 10);
    video.pixelSize = QSizeF(1920, 1080);
    video.durationSeconds = 65;
    FileItem pdf = file(QStringLiteral("p.pdf"), 10);
    pdf.pageCount = 1;
    EXPECT_EQ(StageRules::queueMetaLine(video), QStringLiteral("1080p · 1:05"));
    EXPECT_EQ(StageRules::queueMetaLine(pdf), QStringLiteral("1 page"));
    EXPECT_EQ(StageRules::queueMetaLine(file(QStringLiteral("x"), 1)), QString());

    const FileResult out{QUrl::fromLocalFile(QStringLiteral("/o")), 700};
    EXPECT_EQ(StageRules::afterText({video, JobState::pending(), std::nullopt}), QStringLiteral("—"));
    EXPECT_EQ(StageRules::afterText({video, JobState::pending(), 2'500'000}), "~" + Format::bytes(2'500'000));
    // The estimate of 5 is still in the row, but a finished output's real size replaces it and
    // loses the "~". A failed row drops its estimate too, as no output will match it.
    EXPECT_EQ(StageRules::afterText({video, JobState::done(out), 5}), Format::bytes(700));
    EXPECT_EQ(StageRules::afterText({video, JobState::failed(QStringLiteral("x")), 5}), QStringLiteral("—"));

    // The status cell, and the whole row as a screen reader reads it.
    EXPECT_EQ(StageRules::queueStatusText({video, JobState::running(0.42), std::nullopt}), QStringLiteral("42%"));
    EXPECT_EQ(StageRules::queueStatusText({video, JobState::pending(), std::nullopt}), QStringLiteral("Waiting"));
    EXPECT_EQ(StageRules::queueStatusText({video, JobState::done(out), 5}), QStringLiteral("Done"));
    EXPECT_EQ(StageRules::queueRowText({video, JobState::failed(QStringLiteral("Couldn't read this video.")), 5}),
              "v.mp4, 1080p · 1:05, Before " + Format::bytes(10) + ", After —, Couldn't read this video.");
    // An empty meta line is left out together with its comma, so a reader does not meet a gap
    // between name and size.
    EXPECT_EQ(StageRules::queueRowText({file(QStringLiteral("x"), 1), JobState::pending(), std::nullopt}),
              "x, Before " + Format::bytes(1) + ", After —, Waiting");

    // The symbol is chosen from words in the message, and the case of the letters does not stop a
    // match: lower-case "drm" and capitalised "Protected" both give the lock.
    EXPECT_EQ(StageRules::errorSymbol(QStringLiteral("This file has drm.")), QStringLiteral("lock"));
    EXPECT_EQ(StageRules::errorSymbol(QStringLiteral("The video is Protected.")), QStringLiteral("lock"));
    EXPECT_EQ(StageRules::errorSymbol(QStringLiteral("Out of space.")), QStringLiteral("exclamationmark.circle"));
}

TEST(ResultHeroRules, SavingSummaryAndBars)
{
    // Unlike the queue's text, this returns no value when there is nothing worth showing. The two
    // also part at exactly 0.5 %: 1000 to 995 is "1%" in the queue but no saving here, and 994, at
    // 0.6 %, is the first to give 1.
    EXPECT_EQ(ResultHero::savedPercent(800, 700), 13);
    EXPECT_EQ(ResultHero::savedPercent(800, 0), 100);
    EXPECT_EQ(ResultHero::savedPercent(1000, 995), std::nullopt); // 0.5 % shows no saving
    EXPECT_EQ(ResultHero::savedPercent(1000, 994), 1);
    EXPECT_EQ(ResultHero::savedPercent(1000, 1200), std::nullopt);
    EXPECT_EQ(ResultHero::savedPercent(0, 10), std::nullopt);

    ResultHero::Spec spec;
    spec.beforeBytes = 800;
    spec.afterBytes = 700;
    EXPECT_EQ(ResultHero::summaryText(spec), "from " + Format::bytes(800) + " · 13% smaller");
    // The output is now larger than the input, so there is no percentage to name and the purpose
    // ends the line instead.
    spec.afterBytes = 900;
    spec.purpose = QStringLiteral("WhatsApp");
    EXPECT_EQ(ResultHero::summaryText(spec), "from " + Format::bytes(800) + " · ready for WhatsApp");

    // The bar follows the size ratio within limits: 700 of 800 gives 290.5 of 332. One byte of 800
    // would be about 0.4 wide and is raised to 18 so it stays visible; a doubled size stops at the
    // full width, and so does an unknown input size.
    EXPECT_DOUBLE_EQ(ResultHero::barWidth(ResultHero::afterFraction(800, 700), 332), 0.875 * 332);
    EXPECT_DOUBLE_EQ(ResultHero::barWidth(ResultHero::afterFraction(800, 1), 332), 18);
    EXPECT_DOUBLE_EQ(ResultHero::barWidth(ResultHero::afterFraction(800, 1600), 332), 332);
    EXPECT_DOUBLE_EQ(ResultHero::barWidth(ResultHero::afterFraction(0, 1600), 332), 332);

    EXPECT_EQ(CountingBytes::split(QStringLiteral("1.2 MB")), std::pair(QStringLiteral("1.2"), QStringLiteral("MB")));
    EXPECT_EQ(CountingBytes::split(QStringLiteral("12")), std::pair(QStringLiteral("12"), QString()));
}

TEST(FilePreviewRules, AspectAndFormatChip)
{
    FileItem video = file(QStringLiteral("v.mp4"), 1);
    EXPECT_DOUBLE_EQ(FilePreview::aspect(video), 16.0 / 9.0);
    video.pixelSize = QSizeF(1000, 750);
    EXPECT_DOUBLE_EQ(FilePreview::aspect(video), 4.0 / 3.0);
    EXPECT_EQ(FilePreview::formatChip(video), QStringLiteral("1000×750"));
    video.codecSummary = QStringLiteral("H.264");
    video.pixelSize = QSizeF(1920, 1080);
    EXPECT_EQ(FilePreview::formatChip(video), QStringLiteral("1080p · H.264"));
    EXPECT_EQ(FilePreview::formatChip(file(QStringLiteral("x.mp4"), 1)), std::nullopt);

    // The copy keeps the video's 1920 × 1080, which shows that the kind is decided first: audio
    // has a fixed shape whatever size it carries.
    FileItem audio = video;
    audio.kind = FileKind::audio;
    EXPECT_DOUBLE_EQ(FilePreview::aspect(audio), 2.6);
    FileItem pdf = file(QStringLiteral("p.pdf"), 1);
    pdf.kind = FileKind::pdf;
    EXPECT_DOUBLE_EQ(FilePreview::aspect(pdf), 17.0 / 22.0);
    // A size with a zero side counts as missing and falls back to the page shape; taken literally,
    // it would give an aspect of 0.
    pdf.pixelSize = QSizeF(0, 10);
    EXPECT_DOUBLE_EQ(FilePreview::aspect(pdf), 17.0 / 22.0);
}

} // namespace
