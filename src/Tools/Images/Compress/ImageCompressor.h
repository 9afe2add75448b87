#pragma once

#include "Engine/Job.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Images/ImageFormat.h"

#include <QByteArray>
#include <QUrl>

#include <functional>

/// Re-encodes a picture so that its file fits a size, searching for the highest quality that fits.
/// Stateless; any worker thread, several files at once. Every trial encode happens in memory; only the
/// chosen one is written, once.
namespace ImageCompressor {

/// One trial: the encoded bytes at a quality from 0.1 to 1, or empty when encoding failed.
using Trial = std::function<QByteArray(double quality)>;

/// The search over `trial`: quality 1.0 first (empty: ToolError "Pellovane couldn't compress this image."),
/// kept when it fits `limit`; otherwise seven halving passes between 0.1 and 1.0 (stopping early when a trial
/// fails). Returns the highest-quality encoding that fits, or the smallest one met when none fits.
/// Progress: 0.15 after the first trial, then 0.15 + 0.8 × i / 7 after pass i. Throws `Cancelled` before the
/// next trial once `cancel` fires.
QByteArray search(const Trial &trial, qint64 limit, const ProgressCallback &progress, const CancelToken &cancel);

/// Compresses the picture at `source` into `output` as `format` aiming at `targetBytes` (never above the
/// source's own size). JPEG and HEIC keep the stored pixels with the source's metadata and orientation tag
/// (no location with `stripGPS`); WebP holds the upright pixels and no metadata. Returns the bytes written.
/// Throws ToolError "PNG can't be compressed to a target size." (before the source is opened), "Pellovane
/// couldn't read this image.", "Pellovane couldn't compress this image."; FileSystemError when the result
/// cannot be written.
qint64 compress(const QUrl &source, const QUrl &output, ImageFormat format, qint64 targetBytes, bool stripGPS,
                const ProgressCallback &progress, const CancelToken &cancel);

} // namespace ImageCompressor
