/*
 * Copies the source into the staging folder under the name SmartNamer derives from its content.
 * Naming takes no cancel token, so a cancellation is noticed only after it returns, just before
 * the copy starts.
 */
#include "Tools/AI/SmartRename/SmartRenameJob.h"

#include "Engine/ToolError.h"
#include "Platform/Core/OutputFile.h"
#include "Tools/AI/SmartRename/SmartNamer.h"

#include <QDir>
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
    try {
        OutputFile::copyFile(source().url.toLocalFile(), destination);
    } catch (const Error &failure) {
        // Only copy failures are wrapped here; naming errors pass unchanged because the name is
        // derived outside the try.
        throw ToolError(QStringLiteral("Pellovane couldn't write the renamed copy."), failure);
    }
    progress(1.0);
    const QFileInfo written(destination);
    return JobOutput{QUrl::fromLocalFile(destination), written.exists() ? written.size() : source().byteSize};
}
