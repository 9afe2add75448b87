/*
 * Both `encode` overloads find the helper program and the first audio track, then give
 * `Mp3EncoderCore::run` a lambda that decodes this track. The core creates the WAV file and calls
 * the lambda with its path, a scaled progress callback and the token. The overloads therefore
 * differ only in where the audio comes from. The helper is looked up first, so a missing one is
 * reported even when the source has no audio either.
 */
#include "Tools/Audio/Mp3/Mp3Encoder.h"

#include "Engine/ToolError.h"
#include "Platform/Core/HelperPrograms.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Audio/Mp3/Mp3EncoderCore.h"
#include "Tools/Audio/Mp3/WavDecoding.h"

namespace Mp3Encoder {
namespace {

QString requireHelper(const HelperPrograms &programs)
{
    const auto helper = helperURL(programs);
    if (!helper)
        throw ToolError(QStringLiteral("MP3 needs Pellovane's LAME helper, which isn't installed yet."));
    return *helper;
}

ToolError noAudio()
{
    return ToolError(QStringLiteral("This file has no audio to convert."));
}

} // namespace

QString programName()
{
    return QStringLiteral("lame");
}

std::optional<QString> helperURL(const HelperPrograms &programs)
{
    return programs.url(programName());
}

void encode(const MediaAsset &asset, const QString &outputPath, Mp3Preset preset, const HelperPrograms &programs,
            const ProgressCallback &progress, const CancelToken &cancel)
{
    const QString helper = requireHelper(programs);
    const auto track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw noAudio();
    // The lambda captures by reference, which holds because `run` calls it before returning and
    // doesn't keep it.
    Mp3EncoderCore::run(
        helper,
        [&](const QString &wavPath, const ProgressCallback &decodeProgress, const CancelToken &decodeCancel) {
            WavDecoding::decode(asset, *track, wavPath, decodeProgress, decodeCancel);
        },
        outputPath, preset, progress, cancel);
}

void encode(const Composition &composition, const QString &outputPath, Mp3Preset preset,
            const HelperPrograms &programs, const ProgressCallback &progress, const CancelToken &cancel)
{
    const QString helper = requireHelper(programs);
    const QList<const CompositionTrack *> tracks = composition.tracks(TrackKind::audio);
    if (tracks.isEmpty())
        throw noAudio();
    // Later audio tracks are ignored, not mixed in.
    const CompositionTrack &track = *tracks.first();
    Mp3EncoderCore::run(
        helper,
        [&](const QString &wavPath, const ProgressCallback &decodeProgress, const CancelToken &decodeCancel) {
            // No asset is needed here: each segment carries the path and track index of its own
            // source.
            WavDecoding::decode(track, wavPath, decodeProgress, decodeCancel);
        },
        outputPath, preset, progress, cancel);
}

} // namespace Mp3Encoder
