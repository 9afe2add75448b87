#include "Tools/Audio/Mp3/Mp3Encoder.h"

#include "Engine/ToolError.h"
#include "Platform/Core/HelperProgram.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaAsset.h"
#include "Tools/Audio/Mp3/Mp3EncoderCore.h"
#include "Tools/Audio/Mp3/WavDecoding.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace Mp3Encoder {
namespace {

HelperProgram::Location &location()
{
    static HelperProgram::Location instance(QStringLiteral("lame"));
    return instance;
}

QString requireHelper()
{
    const auto helper = helperURL();
    if (!helper)
        throw ToolError(QStringLiteral("MP3 needs Pellovane's LAME helper, which isn't installed yet."));
    return *helper;
}

ToolError noAudio()
{
    return ToolError(QStringLiteral("This file has no audio to convert."));
}

/// The PCM routine filling the temporary WAV from the asset's first audio track.
void decodeWAV(const MediaAsset &asset, const MediaTrack &track, const QString &wavPath,
               const ProgressCallback &progress, const CancelToken &cancel)
{
    WavDecoding::decode(asset, track, wavPath, progress, cancel);
}

} // namespace

std::optional<QString> overrideHelperURL()
{
    return location().overrideURL();
}

void setOverrideHelperURL(const std::optional<QString> &path)
{
    location().setOverrideURL(path);
}

void setHelperFoldersOverride(const std::optional<QStringList> &folders)
{
    location().setFoldersOverride(folders);
}

std::optional<QString> helperURL()
{
    return location().url();
}

void encode(const MediaAsset &asset, const QString &outputPath, Mp3Preset preset, const ProgressCallback &progress,
            const CancelToken &cancel)
{
    const QString helper = requireHelper();
    const auto track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw noAudio();
    Mp3EncoderCore::run(
        helper,
        [&](const QString &wavPath, const ProgressCallback &decodeProgress, const CancelToken &decodeCancel) {
            decodeWAV(asset, *track, wavPath, decodeProgress, decodeCancel);
        },
        outputPath, preset, progress, cancel);
}

void encode(const Composition &composition, const QString &outputPath, Mp3Preset preset,
            const ProgressCallback &progress, const CancelToken &cancel)
{
    const QString helper = requireHelper();
    const QList<const CompositionTrack *> tracks = composition.tracks(TrackKind::audio);
    if (tracks.isEmpty())
        throw noAudio();
    const CompositionTrack &track = *tracks.first();
    Mp3EncoderCore::run(
        helper,
        [&](const QString &wavPath, const ProgressCallback &decodeProgress, const CancelToken &decodeCancel) {
            WavDecoding::decode(track, wavPath, decodeProgress, decodeCancel);
        },
        outputPath, preset, progress, cancel);
}

} // namespace Mp3Encoder
