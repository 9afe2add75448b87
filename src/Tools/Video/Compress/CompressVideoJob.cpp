/*
 * Plans a video bitrate from the options and the source, then encodes to a staging file. The same
 * plan feeds the size estimate and the first pass, so the two agree. With a size target the result
 * is measured afterwards, and a clear overshoot leads to one corrected pass.
 */
#include "Tools/Video/Compress/CompressVideoJob.h"

#include "Engine/JobFiles.h"
#include "Tools/Video/Compress/CompressMath.h"
#include "Tools/Video/Compress/VideoCompressor.h"

#include <QDir>

#include <algorithm>

CompressVideoJob::CompressVideoJob(FileItem source, CompressOptions options, QUuid id)
    : BasicJob(std::move(source), JobClass::heavy, id), m_options(options)
{
}

double CompressVideoJob::durationOrZero() const
{
    // An unknown duration becomes 0, which sends a size plan to the bitrate floor and the estimate
    // to 0.
    return source().durationSeconds.value_or(0.0);
}

qint64 CompressVideoJob::plannedVideoBitrate() const
{
    const qint64 sourceBitrate = CompressMath::sourceVideoBitrate(source().byteSize, source().durationSeconds);
    const std::optional<qint64> target = m_options.targetBytes();
    const qint64 plan = target ? CompressMath::videoBitrate(*target, durationOrZero(), VideoCompressor::audioBitrate)
                               : CompressMath::truncated(m_options.quality * double(sourceBitrate));
    // The floor is applied last: quality 0.6 of a 200,000 bit/s source plans 120,000, which is
    // raised to 150,000.
    return std::max(CompressMath::minimumVideoBitrate, std::min(plan, sourceBitrate));
}

qint64 CompressVideoJob::estimatedOutputBytes() const
{
    const qint64 estimate = std::max<qint64>(
        0, CompressMath::estimatedBytes(plannedVideoBitrate(), durationOrZero(), VideoCompressor::audioBitrate));
    return std::min(estimate, source().byteSize);
}

QString CompressVideoJob::outputName(const FileItem &source)
{
    return JobFiles::stem(source) + QStringLiteral(".mp4");
}

JobOutput CompressVideoJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                                const CancelToken &cancel) const
{
    const QString destination = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source()));
    const VideoCompressor compressor;
    const qint64 bitrate = plannedVideoBitrate();
    const std::optional<qint64> target = m_options.targetBytes();
    // A size target may need a second pass, so the first then fills only 0 to 0.9 of the progress.
    const double scale = target ? 0.9 : 1.0;
    const auto report = [&progress](double fraction) {
        if (progress)
            progress(fraction);
    };

    compressor.encode(source().url.toLocalFile(), destination, bitrate, m_options.codec,
                      [&](double p) { report(p * scale); }, cancel);
    if (target) {
        const qint64 size = JobFiles::outputOf(destination).byteSize;
        // A 10,000,000-byte target tolerates up to 10,500,000 bytes. The test for a size above 0
        // also protects the division below.
        if (size > 0 && size > CompressMath::truncated(1.05 * double(*target))) {
            // Scale the rate by the overshoot, with 5 % to spare: one more pass, which stands as it comes out.
            const qint64 second = std::max(
                CompressMath::minimumVideoBitrate,
                CompressMath::truncated(double(*target) * double(bitrate) / double(size) * 0.95));
            // Encodes from the source again, not from the first output, so compression losses do
            // not add up.
            compressor.encode(source().url.toLocalFile(), destination, second, m_options.codec,
                              [&](double p) { report(0.9 + 0.1 * p); }, cancel);
        } else {
            report(1.0);
        }
    }
    // Measured again here because a second pass changes the size.
    return JobFiles::outputOf(destination);
}
