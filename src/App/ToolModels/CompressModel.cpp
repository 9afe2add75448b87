/*
 * Predicts what a video batch will save and starts it. The estimate asks the same job type that
 * start hands to the runner, built from the same options, so no second size formula has to be kept
 * in step.
 */
#include "App/ToolModels/CompressModel.h"

#include "Tools/Video/Compress/CompressVideoJob.h"
#include "Tools/Video/Compress/CompressMath.h"

#include <QUuid>
#include <QtNumeric>

#include <algorithm>
#include <limits>
#include <memory>

CompressModel::CompressModel(QObject *parent) : CompressModel(OutputPolicy(), parent) {}

CompressModel::CompressModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void CompressModel::setOptions(const CompressOptions &options)
{
    storeOptions(m_options, options);
}

CompressModel::Estimate CompressModel::estimate(const QList<FileItem> &files) const
{
    Estimate estimate;
    estimate.isReady = !files.isEmpty();
    for (const FileItem &file : files) {
        estimate.before = CompressMath::saturatingSum(estimate.before, file.byteSize);
        // An unknown duration doesn't end the loop, so `before` still covers the whole list.
        if (!file.durationSeconds)
            estimate.isReady = false;
        // The job's own plan is the prediction; a job made only to be asked needs no id.
        const CompressVideoJob job(file, m_options, QUuid());
        estimate.after = CompressMath::saturatingSum(estimate.after, std::min(job.estimatedOutputBytes(), file.byteSize));
    }
    // For 1000 bytes before, the limit is 970, so 960 counts as a gain and 980 doesn't.
    estimate.hasGain = estimate.after < CompressMath::truncated(double(estimate.before) * 0.97);
    return estimate;
}

void CompressModel::start(const QList<FileItem> &files)
{
    startEach<CompressVideoJob>(files, m_options);
}
