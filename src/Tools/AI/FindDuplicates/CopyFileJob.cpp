#include "Tools/AI/FindDuplicates/CopyFileJob.h"

#include "Engine/ToolError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CopyFileJob::CopyFileJob(FileItem source, QUuid id) : BasicJob(std::move(source), JobClass::light, id) {}

JobOutput CopyFileJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                           const CancelToken &cancel) const
{
    cancel.throwIfCancelled();
    const QString destination = QDir(stagingDirectory.toLocalFile()).filePath(source().displayName());
    QFile file(source().url.toLocalFile());
    if (!file.copy(destination))
        throw ToolError(QStringLiteral("Pellovane couldn't copy this file."), file.errorString());
    progress(1.0);
    const QFileInfo written(destination);
    return JobOutput{QUrl::fromLocalFile(destination), written.exists() ? written.size() : source().byteSize};
}
