#pragma once

#include "Engine/Job.h"
#include "Tools/AI/ScanToPdf/ScanToPdfOptions.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

class CancelToken;

/// Turns photographed pages into one PDF: each photo is turned upright, its page outline found and
/// straightened, limited to 2200 pixels on its long side, toned, and drawn on a page of its own whose size
/// in points is its size in pixels. Stateless; any worker thread.
namespace DocumentScanner {

inline constexpr int longestPageSide = 2200;

/// The straightened page of an upright photo, or the whole photo when no outline is found; size-limited.
QImage correctedPage(const QImage &photo);
/// `image` limited to `longestPageSide` on its long side (each side rounded half away from zero).
QImage downscaled(const QImage &image);
/// `image` in the tone of `mode` (colour leaves it as it is).
QImage tone(const QImage &image, ScanColorMode mode);

/// Writes one page per image, in order, to `destination` (an old file there is removed first); returns
/// the file's size. Throws ToolError "Pellovane couldn't build the PDF." (no images) and "Pellovane
/// couldn't create the PDF.".
qint64 composePDF(const QList<QImage> &pages, const QString &destination);

/// Scans `sources` in order into `destination`. Unreadable photos are skipped; progress (i + 1)/(n + 1)
/// after each photo and 1.0 at the end. Throws ToolError "Add at least one photo to scan.", "Pellovane
/// couldn't read any of these photos.", those of `composePDF`; Cancelled (checked before each photo).
qint64 scan(const QList<QUrl> &sources, const QString &destination, const ScanToPdfOptions &options,
            const ProgressCallback &progress, const CancelToken &cancel);

} // namespace DocumentScanner
