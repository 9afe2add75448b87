/*
 * Brings a picture's file size under a limit by encoding it in memory at different qualities and
 * writing only the chosen result. The picture is decoded once into a trial function, which the
 * search calls with one quality after another and judges by the byte count alone. An empty result
 * from a trial means that the encode failed. The search knows nothing of formats or files, so the
 * same halving serves them all.
 */
#include "Tools/Images/Compress/ImageCompressor.h"

#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Imaging/ImageMetadata.h"
#include "Platform/Imaging/ImageWriter.h"
#include "Platform/Imaging/ImagingError.h"
#include "Platform/Imaging/WebPCodec.h"

#include <QFileInfo>

namespace ImageCompressor {
namespace {

constexpr double kLowestQuality = 0.1;
constexpr int kPasses = 7;
constexpr double kFirstTrialProgress = 0.15;
constexpr double kSearchProgressSpan = 0.8;

void report(const ProgressCallback &progress, double fraction)
{
    if (progress)
        progress(fraction);
}

/// The trial encoder for one picture, decoded once and reused for every quality.
Trial makeTrial(const QString &sourcePath, ImageFormat format, bool stripGPS)
{
    if (format == ImageFormat::webp) {
        // WebP holds the upright pixels only, exactly as the WebP encoder writes it; libwebp's own encoder
        // runs each trial in memory.
        const QImage upright = ImageFile::readUpright(sourcePath);
        if (upright.isNull())
            throw ToolError(QStringLiteral("Pellovane couldn't read this image."));
        return [upright](double quality) { return WebPCodec::encodeLossy(upright, quality); };
    }
    const QImage stored = ImageFile::readStored(sourcePath);
    if (stored.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't read this image."));
    // Metadata is prepared before the trials so that each one includes it; the sizes compared with
    // the limit are then those of the finished file.
    ImageMetadata metadata = ImageMetadata::read(sourcePath);
    if (stripGPS)
        metadata.removeLocation();
    const ImageType type = ImageFormats::imageType(format);
    return [stored, metadata, type](double quality) {
        try {
            return ImageWriter::encode(stored, type, quality, metadata);
        } catch (const ImagingError &error) {
            // The search stops at a failed trial and reports its own sentence; the reason goes to the log.
            qCWarning(lcImaging) << "trial encode at quality" << quality << "failed:" << error.what();
            return QByteArray();
        }
    };
}

} // namespace

QByteArray search(const Trial &trial, qint64 limit, const ProgressCallback &progress, const CancelToken &cancel)
{
    cancel.throwIfCancelled();
    const QByteArray first = trial(1.0);
    if (first.isEmpty())
        throw ToolError(QStringLiteral("Pellovane couldn't compress this image."));
    report(progress, kFirstTrialProgress);
    if (first.size() <= limit)
        return first;

    // From here on, `high` is a quality whose result was too big (1.0 has just failed), and `low`
    // is either the untried floor or the best quality that fitted.
    double low = kLowestQuality;
    double high = 1.0;
    QByteArray best = first;
    QByteArray smallest = first;
    for (int pass = 1; pass <= kPasses; ++pass) {
        cancel.throwIfCancelled();
        // The first pass tries 0.55; the second tries 0.775 if that fitted, or 0.325 if it was too
        // big. Seven halvings narrow the span of 0.9 to about 0.007.
        const double quality = (low + high) / 2.0;
        const QByteArray encoded = trial(quality);
        // A failed trial after the first ends the search without an error, since `first` at least
        // is there to return.
        if (encoded.isEmpty())
            break;
        if (encoded.size() < smallest.size())
            smallest = encoded;
        if (encoded.size() <= limit) {
            // No comparison with the earlier `best` is needed: `low` only rises, so a later
            // quality that fits is higher than the one before it.
            best = encoded;
            low = quality;
        } else {
            high = quality;
        }
        report(progress, kFirstTrialProgress + kSearchProgressSpan * pass / kPasses);
    }
    // If no pass fitted, `best` is still the oversized first encoding, and the smallest one met is
    // returned instead. The result can therefore be larger than the limit.
    return best.size() <= limit ? best : smallest;
}

qint64 compress(const QUrl &source, const QUrl &output, ImageFormat format, qint64 targetBytes, bool stripGPS,
                const ProgressCallback &progress, const CancelToken &cancel)
{
    if (!ImageFormats::isLossy(format))
        throw ToolError(ImageFormats::title(format) + QStringLiteral(" can't be compressed to a target size."));
    const QString sourcePath = source.toLocalFile();
    if (!source.isLocalFile() || !ImageFile::probe(sourcePath))
        throw ToolError(QStringLiteral("Pellovane couldn't read this image."));

    // The source's own size lowers the limit: a target of 500,000 bytes for a 320,000-byte file
    // searches for 320,000.
    qint64 limit = targetBytes;
    const QFileInfo sourceInfo(sourcePath);
    if (sourceInfo.exists() && sourceInfo.size() < limit)
        limit = sourceInfo.size();

    // The picture is decoded while the trial is being made, so the first cancel check comes after
    // that. The output is not touched until the search has returned.
    const QByteArray result = search(makeTrial(sourcePath, format, stripGPS), limit, progress, cancel);

    // Every write is checked, the close too; a refusal keeps the system's error number.
    OutputFile::writeFile(output.toLocalFile(), result, OutputFile::Existing::replace);
    // The search reports at most 0.95; the last step waits for the write to succeed.
    report(progress, 1.0);
    return result.size();
}

} // namespace ImageCompressor
