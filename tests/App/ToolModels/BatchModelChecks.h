#pragma once

#include "Engine/JobRunner.h"
#include "Model/FileItem.h"

#include <QDir>
#include <QList>
#include <QTest>
#include <QUrl>
#include <QUuid>

#include <gtest/gtest.h>

/// Helpers the tool model tests share: file items that need no file on disk, and readings of a runner.
namespace BatchModelChecks {

/// An item for a file that does not exist (its job fails at once when the batch runs).
inline FileItem absentFile(const QString &name, FileKind kind = FileKind::video)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/absent/") + name),
                    kind, 1000);
}

inline QList<FileItem> absentFiles(int count, FileKind kind = FileKind::video)
{
    QList<FileItem> files;
    for (int i = 0; i < count; ++i)
        files.append(absentFile(QStringLiteral("file%1.bin").arg(i), kind));
    return files;
}

/// An item for the existing file at `path`, with its kind and size.
inline FileItem existingFile(const QString &path)
{
    const std::optional<FileItem> item = FileItem::fromUrl(QUrl::fromLocalFile(path));
    EXPECT_TRUE(item.has_value()) << path.toStdString();
    return item.value_or(FileItem());
}

inline QList<QUuid> itemIds(const JobRunner &runner)
{
    QList<QUuid> ids;
    for (const JobRunner::Item &item : runner.items())
        ids.append(item.id);
    return ids;
}

inline QList<FileItem> itemSources(const JobRunner &runner)
{
    QList<FileItem> sources;
    for (const JobRunner::Item &item : runner.items())
        sources.append(item.source);
    return sources;
}

inline bool allPending(const JobRunner &runner)
{
    for (const JobRunner::Item &item : runner.items()) {
        if (!item.state.isPending())
            return false;
    }
    return true;
}

/// Drives the event loop until the runner's batch has ended (a real job may take a while on a busy machine).
inline bool waitUntilFinished(const JobRunner &runner)
{
    return QTest::qWaitFor([&] { return runner.isFinished(); }, 120'000);
}

/// The local path of the single output of a finished one-job batch, or an explanation of why there is none.
inline QString singleOutput(const JobRunner &runner)
{
    if (runner.items().size() != 1) {
        ADD_FAILURE() << "expected one item, got " << runner.items().size();
        return {};
    }
    const JobState &state = runner.items().first().state;
    if (!state.isDone()) {
        ADD_FAILURE() << "the job did not succeed: " << state.message().toStdString() << " / "
                      << state.detail().toStdString();
        return {};
    }
    return state.result()->outputURL.toLocalFile();
}

} // namespace BatchModelChecks
