/*
 * Copies the job's source file into the staging folder. Cancellation is checked once, before the
 * copy starts, and progress goes straight to 1 after it succeeds.
 */
#include "Tools/AI/FindDuplicates/CopyFileJob.h"

#include "Engine/ToolError.h"
#include "Platform/Core/OutputFile.h"

#include <QDir>
#include <QFileInfo>

CopyFileJob::CopyFileJob(FileItem source, QUuid id) : BasicJob(std::move(source), JobClass::light, id) {}

JobOutput CopyFileJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                           const CancelToken &cancel) const
{
    cancel.throwIfCancelled();
    const QString destination = QDir(stagingDirectory.toLocalFile()).filePath(source().displayName());
    try {
        OutputFile::copyFile(source().url.toLocalFile(), destination);
    } catch (const Error &failure) {
        throw ToolError(QStringLiteral("Pellovane couldn't copy this file."), failure);
    }
    progress(1.0);
    const QFileInfo written(destination);
    // The size is read from the copy itself; the item's recorded size stands in when the copy
    // can't be found.
    return JobOutput{QUrl::fromLocalFile(destination), written.exists() ? written.size() : source().byteSize};
}
