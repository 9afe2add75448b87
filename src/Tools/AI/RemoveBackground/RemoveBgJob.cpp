/*
 * Runs one photo through `BackgroundRemover` and leaves a PNG in the staging folder, using the
 * settings, chosen subjects and shared model fixed at construction.
 */
#include "Tools/AI/RemoveBackground/RemoveBgJob.h"

#include "Engine/JobFiles.h"
#include "Tools/AI/RemoveBackground/BackgroundRemover.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"

#include <QDir>

RemoveBgJob::RemoveBgJob(FileItem source, RemoveBgOptions options, std::optional<QSet<int>> keepInstances,
                         std::shared_ptr<const SubjectModel> model, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id),
      m_options(options),
      m_keepInstances(std::move(keepInstances)),
      m_model(std::move(model))
{
}

QString RemoveBgJob::outputName(const FileItem &source)
{
    // The name ends in .png whatever the source format, because PNG can hold the transparent
    // background.
    return JobFiles::stem(source) + QStringLiteral(".png");
}

JobOutput RemoveBgJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                           const CancelToken &cancel) const
{
    progress(0.1);
    cancel.throwIfCancelled();
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    // The model is dereferenced here, so the job must be built with a non-null one.
    BackgroundRemover::removeBackground(source().url, QUrl::fromLocalFile(outputPath), m_options, m_keepInstances,
                                        *m_model, cancel);
    // Reached only when the removal returned without throwing, so a failed or cancelled photo does
    // not report 1.0.
    progress(1.0);
    return JobFiles::outputOf(outputPath);
}
