#pragma once

#include "Platform/Media/MediaWriterSettings.h"

#include <QList>
#include <QString>

#include <optional>

/// The compress tool's codec choice. It lives in the tool's namespace because the media layer's own
/// `VideoCodec` (the encoders it can drive) has the same name.
namespace Compress {

enum class VideoCodec { h264, hevc };

const QList<VideoCodec> &allCodecs();
/// "h264", "hevc" (the case's id).
QString toString(VideoCodec codec);
/// The case with exactly that value, or nothing.
std::optional<VideoCodec> videoCodecFromString(const QString &value);
/// "H.264", "HEVC".
QString title(VideoCodec codec);
/// The format picker's caption: "Most compatible — plays everywhere.", "Smaller files — needs a recent device."
QString caption(VideoCodec codec);
/// The media layer's encoder for the choice (8-bit: compressed output is always SDR).
::VideoCodec mediaCodec(VideoCodec codec);

} // namespace Compress
