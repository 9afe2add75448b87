#include "App/ToolModels/ImageCompressModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Images/Compress/CompressImageJob.h"
#include "Tools/Video/Compress/CompressMath.h"

#include <QUuid>
#include <QtNumeric>

#include <limits>
#include <memory>

ImageCompressModel::ImageCompressModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void ImageCompressModel::setOptions(const ImageCompressOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

ImageCompressModel::Estimate ImageCompressModel::estimate(const QList<FileItem> &files) const
{
    Estimate estimate;
    for (const FileItem &file : files) {
        estimate.before = CompressMath::saturatingSum(estimate.before, file.byteSize);
        estimate.after = CompressMath::saturatingSum(estimate.after, perFileEstimate(file));
    }
    estimate.hasGain = estimate.after < CompressMath::truncated(double(estimate.before) * 0.97);
    return estimate;
}

qint64 ImageCompressModel::perFileEstimate(const FileItem &file) const
{
    // The job's own prediction; a job made only to be asked needs no id.
    return CompressImageJob(file, m_options, QUuid()).estimatedOutputBytes();
}

void ImageCompressModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<CompressImageJob>(file, m_options, QUuid::createUuid()));
    m_runner->start(jobs);
}

void ImageCompressModel::cancel()
{
    m_runner->cancel();
}
