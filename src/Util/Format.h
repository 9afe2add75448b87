#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

/// The text formats every screen shares: sizes, durations, time left, counts, speed factors, resolutions and
/// scrubber timecodes, with the parser that reads a typed timecode back. Pure; callable from any thread.
namespace Format {

/// File-style byte count in decimal units ("0 bytes", "999 bytes", "532 KB", "3.2 MB"); negatives read as 0.
QString bytes(qint64 byteCount);
/// "m:ss" below an hour, "h:mm:ss" from an hour on; "0:00" for negative or non-finite values.
QString duration(double seconds);
/// `duration` followed by " left".
QString timeLeft(double seconds);
/// "3 of 10".
QString progress(int done, int total);
/// "2×", "0.5×", "1.33×": at most two decimals.
QString speed(double factor);
/// "480p", "720p", "1080p", "1440p", "4K", or "1000×562".
QString resolution(const QSizeF &pixelSize);
/// "m:ss.hh"; minutes are not wrapped into hours.
QString timecode(double seconds);
/// Reads "75.5" or "1:15.5" back into seconds; anything else gives nothing.
std::optional<double> parseTimecode(const QString &text);

} // namespace Format
