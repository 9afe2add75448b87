#pragma once

#include "Platform/Media/MediaWriterSettings.h"

#include <QList>
#include <QString>

#include <optional>

/// The convert tool's codec choice, in the picker's order.
enum class ConvertCodec { sameAsSource, h264, hevc, proRes422 };

namespace ConvertCodecs {

const QList<ConvertCodec> &allCases();
/// "sameAsSource", "h264", "hevc", "proRes422" (the case's id).
QString toString(ConvertCodec codec);
/// The case with exactly that value (letter case counts), or nothing.
std::optional<ConvertCodec> fromString(const QString &value);
/// The radio row's label: "Same as source", "H.264", "HEVC", "ProRes 422".
QString title(ConvertCodec codec);
/// The radio row's second line.
QString subtitle(ConvertCodec codec);

/// The streams are copied, not encoded (sameAsSource).
bool isPassthrough(ConvertCodec codec);
/// Encoded at a planned average bitrate, so quality and size estimates apply (H.264, HEVC).
bool usesBitrate(ConvertCodec codec);
/// Can keep an HDR source's dynamic range (HEVC Main10, ProRes).
bool carriesHDR(ConvertCodec codec);
/// Always written as a QuickTime movie (ProRes).
bool requiresMOV(ConvertCodec codec);
/// The media layer's encoder for an SDR picture; none for sameAsSource.
std::optional<::VideoCodec> mediaCodec(ConvertCodec codec);

} // namespace ConvertCodecs
