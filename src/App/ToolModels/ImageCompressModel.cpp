/*
 * Predicts what a picture batch will save and starts it. Each file's prediction comes from a
 * temporary job that is asked and never run, built with the same options as the real one.
 * Durations play no part, so the estimate has no readiness flag.
 */
#include "App/ToolModels/ImageCompressModel.h"

#include "Tools/Images/Compress/CompressImageJob.h"
#include "Tools/Video/Compress/CompressMath.h"

#include <QUuid>
#include <QtNumeric>

#include <limits>

ImageCompressModel::ImageCompressModel(QObject *parent) : ImageCompressModel(OutputPolicy(), parent) {}

ImageCompressModel::ImageCompressModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void ImageCompressModel::setOptions(const ImageCompressOptions &options)
{
    storeOptions(m_options, options);
}

ImageCompressModel::Estimate ImageCompressModel::estimate(const QList<FileItem> &files) const
{
    Estimate estimate;
    for (const FileItem &file : files) {
        estimate.before = CompressMath::saturatingSum(estimate.before, file.byteSize);
        estimate.after = CompressMath::saturatingSum(estimate.after, perFileEstimate(file));
    }
    // Files of 600 and 400 bytes predicted at 500 and 400 give 900, below the limit of 970, so
    // there is a gain. An empty list compares 0 with 0 and has none.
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
    startEach<CompressImageJob>(files, m_options);
}
