/*
 * Turns the runner's item list and results into the words a job strip shows. The batch texts rest
 * on one split of the running items at a fraction of 1: `stagedCount` takes those at or above it,
 * `hasFileInWork` looks for those below. Nothing is stored between calls.
 */
#include "UI/Strips/StripTexts.h"

#include "Util/Format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace StripTexts {

Face face(bool isFinished, bool isRunning, qsizetype itemCount)
{
    if (isFinished)
        return Face::batchDone;
    if (isRunning)
        return itemCount >= 2 ? Face::batchRunning : Face::working;
    return Face::idle;
}

QString percent(double fraction)
{
    // The finite check comes first, so infinity gives 0 and not the upper bound; 0.125 gives 12.5,
    // shown as "13%".
    const double held = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return QStringLiteral("%1%").arg(std::lround(held * 100));
}

int stagedCount(const QList<JobRunner::Item> &items)
{
    return int(std::count_if(items.begin(), items.end(), [](const JobRunner::Item &item) {
        return item.state.isRunning() && item.state.progress() >= 1.0;
    }));
}

QString batchCount(const QList<JobRunner::Item> &items)
{
    const auto finished = std::count_if(items.begin(), items.end(),
                                        [](const JobRunner::Item &item) { return item.state.isFinished(); });
    // The sum counts each item once as long as none is both running and finished: 2 finished and 1
    // staged of 10 make 3.
    const int done = int(finished) + stagedCount(items);
    return QCoreApplication::translate("StripTexts", "%1 done").arg(Format::progress(done, int(items.size())));
}

bool hasFileInWork(const QList<JobRunner::Item> &items)
{
    return std::any_of(items.begin(), items.end(), [](const JobRunner::Item &item) {
        return item.state.isRunning() && item.state.progress() < 1.0;
    });
}

QString batchStatus(const QList<JobRunner::Item> &items, bool isPaused)
{
    return isPaused && hasFileInWork(items) ? QCoreApplication::translate("StripTexts", "Pausing after this file") : batchCount(items);
}

QString removeFailedTitle(int failureCount)
{
    return failureCount == 1 ? QCoreApplication::translate("StripTexts", "Remove failed file")
                             : QCoreApplication::translate("StripTexts", "Remove failed files");
}

std::optional<QString> resultsFolder(const QList<FileResult> &results)
{
    if (results.isEmpty())
        return std::nullopt;
    return QFileInfo(results.first().outputURL.toLocalFile()).absolutePath();
}

QString folderText(const std::optional<QString> &folder, const QString &home)
{
    if (!folder)
        return QStringLiteral("Downloads/Pellovane");
    QString path = QDir::cleanPath(*folder);
    const QString homePath = QDir::cleanPath(home);
    // A home of "/" keeps its slash when cleaned; a second one would match no cleaned path.
    const QString homePrefix = homePath.endsWith(QLatin1Char('/')) ? homePath : homePath + QLatin1Char('/');
    const QString downloads = QStringLiteral("/Downloads/");
    // An empty home would make the prefix "/" and claim every absolute path, hence the check. With
    // home "/home/al", "/home/al/Videos" leaves "/Videos"; "/mnt/x/Downloads/Set" leaves
    // "/Downloads/Set", and the loops below strip the slash.
    if (!homePath.isEmpty() && (path == homePath || path.startsWith(homePrefix)))
        path = path.mid(homePath.size());
    else if (const qsizetype at = path.indexOf(downloads); at >= 0)
        path = path.mid(at);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace StripTexts
