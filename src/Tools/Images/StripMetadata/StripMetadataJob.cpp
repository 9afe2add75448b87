/*
 * Wraps one MetadataStripper call as a job, with the options and helper programs copied in at
 * construction.
 */
#include "Tools/Images/StripMetadata/StripMetadataJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Images/StripMetadata/MetadataStripper.h"

#include <QDir>
#include <QFileInfo>

StripMetadataJob::StripMetadataJob(FileItem source, StripMetadataOptions options, HelperPrograms programs, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_options(options), m_programs(std::move(programs))
{
}

QString StripMetadataJob::outputName(const FileItem &source)
{
    return source.displayName();
}

JobOutput StripMetadataJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                                const CancelToken &cancel) const
{
    cancel.throwIfCancelled();
    progress(0.05);
    // The file has the same name as the source, so the staging directory has to be a different
    // folder; otherwise this path would point at the source itself.
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    const QUrl output = QUrl::fromLocalFile(outputPath);
    MetadataStripper::strip(source().url, output, m_options.scope, m_programs, cancel);
    progress(1.0);
    return JobFiles::outputOf(outputPath);
}
