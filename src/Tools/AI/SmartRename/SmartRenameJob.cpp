#include "Tools/AI/SmartRename/SmartRenameJob.h"

#include "Engine/ToolError.h"
#include "Tools/AI/SmartRename/SmartNamer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SmartRenameJob::SmartRenameJob(FileItem source, SmartRenameOptions options, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_options(options)
{
}

JobOutput SmartRenameJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                              const CancelToken &cancel) const
{
    progress(0.1);
    const QString name = SmartNamer::outputName(source(), m_options);
    cancel.throwIfCancelled();
    const QString destination = QDir(stagingDirectory.toLocalFile()).filePath(name);
    QFile file(source().url.toLocalFile());
    if (!file.copy(destination))
        throw ToolError(QStringLiteral("Pellovane couldn't write the renamed copy."), file.errorString());
    progress(1.0);
    const QFileInfo written(destination);
    return JobOutput{QUrl::fromLocalFile(destination), written.exists() ? written.size() : source().byteSize};
}
