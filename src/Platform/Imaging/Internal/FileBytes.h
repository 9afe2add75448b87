#pragma once

// Private to Platform/Imaging: the one way this layer reads a picture file from disk.

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>

namespace FileBytes {

/// The first `limit` bytes (all of them by default) of the regular file at `path`, read through one
/// descriptor opened without blocking and checked with fstat before anything is read: a FIFO, a device or a
/// folder standing where a picture was gives nothing at once instead of waiting for a writer. Nothing when
/// the file is missing, not a regular file or cannot be read. Any thread; never throws (except bad_alloc).
std::optional<QByteArray> read(const QString &path, qint64 limit = std::numeric_limits<qint64>::max());

} // namespace FileBytes
