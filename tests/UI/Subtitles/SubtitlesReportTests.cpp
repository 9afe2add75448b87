// The subtitle export's report in the window: while it runs, the tool's header and one row per item with its
// progress and time left; once it ended, the result card over the rows, where a done row drags its output
// file out and a failed row says why; the footer under them.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "UI/Components/FileRow.h"
#include "UI/Components/ToolHeader.h"
#include "UI/Subtitles/SubtitleResult.h"

#include "Util/Format.h"

#include "Support/FakeJob.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>

namespace {

/// A fake export of `name` that writes `output`, reporting `progress` and then waiting at `gate` when given.
FakeJob::Script exportJob(const QString &name, const QString &output, QList<double> progress = {},
                          std::shared_ptr<Gate> gate = {})
{
    FakeJob::Script script;
    script.name = name;
    script.progressBeforeGate = std::move(progress);
    script.gate = std::move(gate);
    script.outputName = output;
    return script;
}

class SubtitlesReportTest : public SubtitlesScreensTest {
protected:
    /// Starts the export runner on fake jobs for the listed clip and a second, made-up one.
    void startExport(FakeJob::Script first, FakeJob::Script second)
    {
        first.source = model->files().first();
        auto log = std::make_shared<JobLog>();
        subs().runner()->start({std::make_shared<FakeJob>(first, log), std::make_shared<FakeJob>(second, log)});
    }

    /// The file rows on screen, in the runner's order.
    QList<FileRow *> shownRows() const
    {
        QList<FileRow *> found;
        for (FileRow *row : window->findChildren<FileRow *>())
            if (row->isVisibleTo(window.get()))
                found << row;
        std::sort(found.begin(), found.end(), [this](FileRow *a, FileRow *b) {
            return a->mapTo(window.get(), QPoint()).y() < b->mapTo(window.get(), QPoint()).y();
        });
        return found;
    }

    /// Presses on `row` and moves `distance` points to the right with the button held; what the desktop was
    /// asked to drag.
    QList<QUrl> dragFrom(QWidget *row, int distance)
    {
        desktop.dragged.clear();
        const QPoint from = row->rect().center();
        QTest::mousePress(row, Qt::LeftButton, {}, from);
        const QPointF to = from + QPointF(distance, 0);
        QMouseEvent move(QEvent::MouseMove, to, row->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row, &move);
        QTest::mouseRelease(row, Qt::LeftButton, {}, to.toPoint());
        return desktop.dragged;
    }
};

TEST_F(SubtitlesReportTest, WhileItRunsEveryItemHasARowWithItsProgressAndTimeLeft)
{
    openWithCaptions();
    auto gate = std::make_shared<Gate>();
    startExport(exportJob(QStringLiteral("talk"), QStringLiteral("talk.srt"), {0.2, 0.5}, gate),
                exportJob(QStringLiteral("other.mp4"), QStringLiteral("other.srt"), {}, gate));
    ASSERT_TRUE(QTest::qWaitFor([this] {
        const QList<JobRunner::Item> &items = subs().runner()->items();
        return !items.isEmpty() && items.first().state == JobState::running(0.5) && items.first().etaSeconds;
    }, 5000));
    settle();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(shown<SubtitlesEditor>(QStringLiteral("subtitlesStage.editor")), nullptr);
    ASSERT_NE(shown<ToolHeader>(QStringLiteral("toolHeader")), nullptr);
    EXPECT_EQ(label(QStringLiteral("toolHeader.name")), ToolCatalog::tool(QStringLiteral("video.subtitles"))->name);
    EXPECT_EQ(shown<SubtitleResult>(QStringLiteral("subtitleResult")), nullptr);

    const QList<FileRow *> rows = shownRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->content().name, model->files().first().displayName());
    EXPECT_EQ(rows.at(0)->content().progress, 0.5);
    const double eta = *subs().runner()->items().first().etaSeconds;
    EXPECT_EQ(rows.at(0)->content().timeLeft, Format::timeLeft(eta));
    EXPECT_EQ(rows.at(1)->content().name, QStringLiteral("other.mp4"));
    EXPECT_FALSE(rows.at(0)->content().removable);
    EXPECT_FALSE(rows.at(1)->content().removable);
    EXPECT_EQ(label(QStringLiteral("subtitlesReport.footer")),
              QStringLiteral("Saved to Downloads › Pellovane · your originals are never changed"));
    // Nothing is finished yet, so nothing drags out.
    EXPECT_TRUE(dragFrom(rows.at(0), 3 * QApplication::startDragDistance()).isEmpty());

    gate->open();
    ASSERT_TRUE(finishes(subs().runner()));
}

TEST_F(SubtitlesReportTest, OnceItEndedTheResultCardSitsOverDoneRowsThatDragOutAndFailedRowsThatSayWhy)
{
    openWithCaptions();
    FakeJob::Script other = exportJob(QStringLiteral("other.mp4"), QStringLiteral("other.srt"));
    other.error = std::make_exception_ptr(ToolError(QStringLiteral("The captions could not be written.")));
    startExport(exportJob(QStringLiteral("talk"), QStringLiteral("talk.srt")), other);
    ASSERT_TRUE(finishes(subs().runner()));
    settle();
    ASSERT_NE(shown<ToolHeader>(QStringLiteral("toolHeader")), nullptr);
    auto *result = shown<SubtitleResult>(QStringLiteral("subtitleResult"));
    ASSERT_NE(result, nullptr);
    const QList<FileRow *> rows = shownRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_LT(result->mapTo(window.get(), QPoint()).y(), rows.at(0)->mapTo(window.get(), QPoint()).y());
    EXPECT_EQ(label(QStringLiteral("subtitlesReport.footer")),
              QStringLiteral("Saved to Downloads › Pellovane · your originals are never changed"));

    // The done row: its size, no time left, and a drag past the platform's distance hands out its output.
    const QList<FileResult> results = subs().runner()->results();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(rows.at(0)->content().outputSize, Format::bytes(results.first().outputBytes));
    EXPECT_FALSE(rows.at(0)->content().timeLeft);
    const int distance = QApplication::startDragDistance();
    EXPECT_TRUE(dragFrom(rows.at(0), distance - 1).isEmpty());
    EXPECT_EQ(dragFrom(rows.at(0), distance), QList<QUrl>{results.first().outputURL});
    EXPECT_TRUE(QFileInfo(results.first().outputURL.toLocalFile()).isFile());

    // The failed row says why, and has nothing to drag.
    EXPECT_EQ(rows.at(1)->content().failure, QStringLiteral("The captions could not be written."));
    EXPECT_TRUE(dragFrom(rows.at(1), 3 * distance).isEmpty());

    // "Subtitle another" empties the list: the drop prompt is back.
    shown<QAbstractButton>(QStringLiteral("subtitleResult.startOver"))->click();
    settle();
    EXPECT_TRUE(model->files().isEmpty());
    EXPECT_NE(shown<QWidget>(QStringLiteral("toolEmptyState")), nullptr);
    EXPECT_TRUE(shownRows().isEmpty());
}

} // namespace
