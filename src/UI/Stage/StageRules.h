#pragma once

#include "UI/Stage/QueueTypes.h"

#include "Engine/JobRunner.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

/// What the job stage reads of a runner, as a value, so the stage's rules are pure functions of it.
struct BatchView {
    bool isRunning = false;
    bool isFinished = false;
    QList<JobRunner::Item> items;
    std::optional<double> elapsed;

    static BatchView of(const JobRunner &runner);
    int successCount() const;
    int failureCount() const;
    /// The results of the done items, in item order.
    QList<FileResult> results() const;
};

/// The job stage's decisions and texts. Pure; any thread.
namespace StageRules {

/// Whole percent of a progress fraction, halves away from zero; a fraction that is not finite counts as 0.
qint64 percentOf(double fraction);

/// The text before the working overlay's second line: "About 1:35 left · " for 95 s; empty for an absent,
/// non-positive or non-finite estimate.
QString eta(std::optional<double> seconds);

struct QueueChoice {
    bool batches = true;
    bool editsBatch = false;
    bool hasEditor = false;
    qsizetype itemCount = 0;
    qsizetype fileCount = 0;
};
/// Whether the stage shows the batch queue rather than the single-file view.
bool showsQueue(const QueueChoice &choice);

/// A size saving as the figures show it: "—" when `before` is below 1, else the whole percent saved (halves
/// away from zero), never negative.
QString savedPercent(qint64 before, qint64 after);

/// The totals above the queue: before, after (known or estimated), saved, and done / files / took.
QList<QueueFigure> figures(const QList<QueueRow> &rows, const BatchView &batch);

/// The input size a single result compares against: all files' sizes together when one output was made of
/// several files (`batches` off), else the item's own source size.
qint64 beforeBytes(const JobRunner::Item &item, bool batches, const QList<FileItem> &files);

/// The four-line failure report of a failed file: the tool and verb with the file's name, the message, the
/// file's path and size, and the operating system.
QString failureReport(const QString &toolName, const QString &failureVerb, const FileItem &file,
                      const QString &message, const QString &systemName);

/// The queue row's facts under the name: resolution, duration, pages, each when known.
QString queueMetaLine(const FileItem &file);
/// The after cell: "—" for a failed or unknown size, the output size, or "~" and the estimate.
QString afterText(const QueueRow &row);
/// The status cell: the whole percent while running ("42%"), "Done", the failure's sentence, or "Waiting".
QString queueStatusText(const QueueRow &row);
/// The row as a screen reader reads it, in the order it is drawn: "clip.mp4, 1080p · 1:05, Before 12 MB,
/// After ~3 MB, 42%" (the facts line only when known).
QString queueRowText(const QueueRow &row);
/// The error line's symbol: a lock for messages about protected media, else an exclamation mark.
QString errorSymbol(const QString &message);

} // namespace StageRules
