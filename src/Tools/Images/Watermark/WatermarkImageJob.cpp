/*
 * Wraps one ImageWatermarker call as a job, writing into the staging directory under a name marked
 * as watermarked.
 */
#include "Tools/Images/Watermark/WatermarkImageJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Images/Watermark/ImageWatermarker.h"

#include <QDir>
#include <QFileInfo>

WatermarkImageJob::WatermarkImageJob(FileItem source, WatermarkSpec spec, HelperPrograms programs, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_spec(std::move(spec)), m_programs(std::move(programs))
{
}

QString WatermarkImageJob::outputName(const FileItem &source)
{
    const QString name = source.displayName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, a trailing one ends a name without an extension.
    if (dot <= 0 || dot == name.size() - 1)
        return name + QStringLiteral(" watermarked");
    // The second part starts at the dot itself, so "trip.day1.JPG" becomes "trip.day1
    // watermarked.JPG". Names caught above get the suffix at the end: ".photo" becomes ".photo
    // watermarked".
    return name.left(dot) + QStringLiteral(" watermarked") + name.mid(dot);
}

JobOutput WatermarkImageJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                                 const CancelToken &cancel) const
{
    // Checked before any work, so a job cancelled while it waited neither reads the source nor
    // creates an output.
    cancel.throwIfCancelled();
    progress(0.05);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    const QUrl output = QUrl::fromLocalFile(outputPath);
    ImageWatermarker::watermark(source().url, output, m_spec, m_programs, cancel);
    progress(1.0);
    return JobFiles::outputOf(outputPath);
}
