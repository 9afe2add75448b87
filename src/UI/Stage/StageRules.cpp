/*
 * Turns a snapshot of a runner, queue rows and files into the job stage's decisions and display
 * strings. A `BatchView` is copied from the runner; the functions below take it or the rows and
 * return values without keeping anything. The row texts build on one another: the spoken row joins
 * the same facts, after and status texts that the cells use, so a wording changed in one place
 * changes in both.
 */
#include "UI/Stage/StageRules.h"

#include "Util/Format.h"

#include <QStringList>

#include <cmath>

// The items are copied, so a view does not follow the runner; take a new one after a change.
BatchView BatchView::of(const JobRunner &runner)
{
    return {runner.isRunning(), runner.isFinished(), runner.items(), runner.elapsed()};
}

int BatchView::successCount() const
{
    return int(std::count_if(items.cbegin(), items.cend(), [](const auto &item) { return item.state.isDone(); }));
}

int BatchView::failureCount() const
{
    return int(std::count_if(items.cbegin(), items.cend(), [](const auto &item) { return item.state.isFailed(); }));
}

QList<FileResult> BatchView::results() const
{
    QList<FileResult> results;
    for (const JobRunner::Item &item : items)
        if (const auto result = item.state.result())
            results << *result;
    return results;
}

namespace StageRules {

namespace {

QueueFigure figure(const QString &label, const QString &value, std::optional<QString> note = std::nullopt,
                   bool accent = false)
{
    return {label, value, std::move(note), accent};
}

} // namespace

// 0.125 gives 12.5 and so 13; -0.125 gives -13. Values above 1 are not cut to 100.
qint64 percentOf(double fraction)
{
    if (!std::isfinite(fraction))
        return 0;
    // Far outside 0…1 only a broken job reports; keep the conversion defined.
    return std::llround(std::clamp(fraction, -1e6, 1e6) * 100.0);
}

QString eta(std::optional<double> seconds)
{
    // NaN compares false with everything, so `<= 0` alone would let it through.
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0)
        return {};
    return QStringLiteral("About ") + Format::timeLeft(*seconds) + QStringLiteral(" · ");
}

// The order decides. A tool that does not batch never queues, and an editor for a whole batch
// stays up until there are items. After that the items outweigh the files: one item made from
// three files shows the single view, and the file count matters only while there are no items.
bool showsQueue(const QueueChoice &choice)
{
    if (!choice.batches)
        return false;
    if (choice.editsBatch && choice.hasEditor && choice.itemCount == 0)
        return false;
    if (choice.itemCount >= 2)
        return true;
    if (choice.itemCount == 1)
        return false;
    return choice.fileCount >= 2;
}

QList<QueueFigure> figures(const QList<QueueRow> &rows, const BatchView &batch)
{
    if (batch.isFinished) {
        // Only done items count on either side, so a failed file's size does not pass for a
        // saving.
        qint64 before = 0;
        for (const JobRunner::Item &item : batch.items)
            if (item.state.isDone())
                before += item.source.byteSize;
        qint64 after = 0;
        for (const FileResult &result : batch.results())
            after += result.outputBytes;
        const int done = batch.successCount();
        return {
            figure(QStringLiteral("Before"), Format::bytes(before),
                   done == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(done)),
            figure(QStringLiteral("After"), Format::bytes(after), std::nullopt, true),
            figure(QStringLiteral("Saved"), savedPercent(before, after)),
            figure(QStringLiteral("Took"), batch.elapsed ? Format::duration(*batch.elapsed) : QStringLiteral("—")),
        };
    }

    qint64 before = 0;
    qint64 after = 0;
    bool unknown = false;
    // A row with a result counts its real output, the others their estimate: 10 MB done at 4 MB
    // and 10 MB estimated at 3 MB give 7 MB after and 65% saved. One row with neither leaves the
    // total unknown, and both figures are left out.
    for (const QueueRow &row : rows) {
        before += row.file.byteSize;
        if (const auto result = row.state.result()) {
            after += result->outputBytes;
            continue;
        }
        if (!row.afterEstimate)
            unknown = true;
        after += row.afterEstimate.value_or(row.file.byteSize);
    }
    QList<QueueFigure> figures{figure(QStringLiteral("Before"), Format::bytes(before))};
    if (!unknown) {
        figures << figure(QStringLiteral("After (estimated)"), QStringLiteral("~") + Format::bytes(after),
                          std::nullopt, true);
        figures << figure(QStringLiteral("Saved"), savedPercent(before, after));
    }
    // The accent goes to the After figure when there is one, otherwise to the running count.
    if (batch.isRunning)
        figures << figure(QStringLiteral("Done"),
                          Format::progress(batch.successCount() + batch.failureCount(), int(rows.size())),
                          std::nullopt, unknown);
    else
        figures << figure(QStringLiteral("Files"), QString::number(rows.size()));
    return figures;
}

QString savedPercent(qint64 before, qint64 after)
{
    if (before < 1)
        return QStringLiteral("—");
    // 200 to 150 bytes is 25%; 200 to 260 would be -30% and shows 0%.
    const double saved = std::max(0.0, 1.0 - double(after) / double(before));
    return QString::number(std::llround(saved * 100.0)) + QLatin1Char('%');
}

qint64 beforeBytes(const JobRunner::Item &item, bool batches, const QList<FileItem> &files)
{
    // A list of one or none falls back on the item's own size; summing an empty list would give 0.
    if (batches || files.size() <= 1)
        return item.source.byteSize;
    qint64 sum = 0;
    for (const FileItem &file : files)
        sum += file.byteSize;
    return sum;
}

QString failureReport(const QString &toolName, const QString &failureVerb, const FileItem &file,
                      const QString &message, const QString &systemName)
{
    return QStringList{
        toolName + QStringLiteral(": ") + failureVerb + QLatin1Char(' ') + file.displayName(),
        message,
        QStringLiteral("File: ") + file.url.toLocalFile() + QStringLiteral(" (") + Format::bytes(file.byteSize) +
            QLatin1Char(')'),
        systemName,
    }.join(QLatin1Char('\n'));
}

QString queueMetaLine(const FileItem &file)
{
    QStringList parts;
    if (file.pixelSize)
        parts << Format::resolution(*file.pixelSize);
    if (file.durationSeconds)
        parts << Format::duration(*file.durationSeconds);
    if (file.pageCount)
        parts << (*file.pageCount == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(*file.pageCount));
    return parts.join(QStringLiteral(" · "));
}

QString afterText(const QueueRow &row)
{
    // Failure is tested first, so a failed row's estimate is not shown as if it still held.
    if (row.state.isFailed())
        return QStringLiteral("—");
    if (const auto result = row.state.result())
        return Format::bytes(result->outputBytes);
    if (!row.afterEstimate)
        return QStringLiteral("—");
    return QStringLiteral("~") + Format::bytes(*row.afterEstimate);
}

QString queueStatusText(const QueueRow &row)
{
    if (row.state.isRunning())
        return QString::number(percentOf(row.state.progress())) + QLatin1Char('%');
    if (row.state.isDone())
        return QStringLiteral("Done");
    if (row.state.isFailed())
        return row.state.message();
    return QStringLiteral("Waiting");
}

QString queueRowText(const QueueRow &row)
{
    // The facts are left out when empty, so the joined text has no blank entry between two commas.
    QStringList parts{row.file.displayName()};
    if (const QString meta = queueMetaLine(row.file); !meta.isEmpty())
        parts << meta;
    parts << QStringLiteral("Before ") + Format::bytes(row.file.byteSize) << QStringLiteral("After ") + afterText(row)
          << queueStatusText(row);
    return parts.join(QStringLiteral(", "));
}

QString errorSymbol(const QString &message)
{
    const bool isProtected = message.contains(QStringLiteral("DRM"), Qt::CaseInsensitive) ||
                             message.contains(QStringLiteral("protected"), Qt::CaseInsensitive);
    return isProtected ? QStringLiteral("lock") : QStringLiteral("exclamationmark.circle");
}

} // namespace StageRules
