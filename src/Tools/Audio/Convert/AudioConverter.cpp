#include "Tools/Audio/Convert/AudioConverter.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/PcmDecoding.h"
#include "Tools/Audio/Mp3/Mp3Encoder.h"
#include "Tools/Shared/AacCheck.h"
#include "Tools/Shared/SourceMedia.h"

#include <memory>

namespace {

ToolError setUpFailed()
{
    return ToolError(QStringLiteral("Couldn't set up the audio export."));
}

} // namespace

void AudioConverter::convert(const QString &source, const QString &to, AudioConvertFormat format,
                             Mp3Preset mp3Preset, const ProgressCallback &progress, const CancelToken &cancel) const
{
    const MediaAsset asset = SourceMedia::open(source, SourceMedia::unreadableAudio(), cancel);
    const auto track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw ToolError(QStringLiteral("This file has no audio to convert."));
    JobFiles::removeExisting(to);

    switch (format) {
    case AudioConvertFormat::m4a:
        convertM4A(asset, *track, to, progress, cancel);
        return;
    case AudioConvertFormat::mp3:
        Mp3Encoder::encode(asset, to, mp3Preset, m_programs, progress, cancel);
        return;
    case AudioConvertFormat::wav:
    case AudioConvertFormat::aiff:
        convertPCM(asset, *track, to, progress, cancel);
        return;
    }
}

void AudioConverter::convertM4A(const MediaAsset &asset, const MediaTrack &track, const QString &to,
                                const ProgressCallback &progress, const CancelToken &cancel) const
{
    std::unique_ptr<ExportSession> session;
    if (AacCheck::isAAC(track)) {
        // Only the audio track goes into the composition, so a video's AAC sound comes out audio-only.
        Composition composition;
        CompositionTrack *audio = composition.addTrack(TrackKind::audio);
        if (!audio)
            throw setUpFailed();
        const auto duration = asset.duration();
        if (!duration || duration->value <= 0)
            throw setUpFailed();
        audio->insertTimeRange(MediaTimeRange{MediaTime{0, duration->timeBase}, *duration}, asset.path(), track,
                               MediaTime{0, duration->timeBase});
        session = ExportSession::create(composition, ExportPreset::passthrough);
    } else {
        session = ExportSession::create(asset.path(), ExportPreset::m4aAudio);
    }
    if (!session)
        throw setUpFailed();
    session->setOutputPath(to);
    session->setOutputFileType(MediaFileType::m4a);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the audio file."),
                           SourceMedia::unreadableAudio());
}

void AudioConverter::convertPCM(const MediaAsset &asset, const MediaTrack &track, const QString &to,
                                const ProgressCallback &progress, const CancelToken &cancel) const
{
    try {
        PcmDecoding::decodeToFile(asset.path(), track.index, to, progress, cancel);
    } catch (const MediaError &error) {
        // A file that cannot be written is the system's failure; anything on the reading side is this audio's.
        if (error.mediaStage() == MediaError::Stage::write)
            throw;
        throw ToolError(SourceMedia::unreadableAudio(), error);
    }
}
