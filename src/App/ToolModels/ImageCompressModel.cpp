#include "App/ToolModels/ImageCompressModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Images/Compress/CompressImageJob.h"
#include "Tools/Video/Compress/CompressMath.h"

#include <QUuid>
#include <QtNumeric>

#include <limits>
#include <memory>

namespace {

qint64 saturatingSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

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
        estimate.before = saturatingSum(estimate.before, file.byteSize);
        estimate.after = saturatingSum(estimate.after, perFileEstimate(file));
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
