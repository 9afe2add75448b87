#pragma once

// Private to Platform/Media: include only from this layer's .cpp files (pulls in FFmpeg).

#include <QString>

struct AVFormatContext;

namespace Ffmpeg {

/// The codec parameters that a full probe found for the files opened most recently, so that opening the same
/// unchanged file again to copy its packets need not decode its first pictures again (a copy writes these
/// parameters into the new file, so they must be exactly what a full probe gives).
///
/// A file counts as unchanged while its path, size and modification time are the same and its header still
/// names the same tracks with the same basic parameters. Any thread.
namespace ProbeCache {

/// Keeps the parameters of every track of `context`, just probed in full from `path`.
void remember(const QString &path, const AVFormatContext *context);

/// Puts the remembered parameters into the tracks of `context`, freshly opened from `path` and not probed.
/// False, changing nothing, when nothing matching is remembered.
bool restore(const QString &path, AVFormatContext *context);

} // namespace ProbeCache
} // namespace Ffmpeg
