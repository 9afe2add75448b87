/*
 * Writes one audio track to a file, as M4A through an export session or as PCM through the
 * decoder. For M4A the track's codec picks the way the session is built; both ways then share the
 * output settings and the run. Failures while reading the source are reported with the caller's
 * own sentence.
 */
#include "Tools/Shared/AudioFileExport.h"

#include "Engine/ToolError.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/PcmDecoding.h"
#include "Tools/Shared/AacCheck.h"
#include "Tools/Shared/SourceMedia.h"

#include <memory>

namespace AudioFileExport {
namespace {

ToolError setUpFailed()
{
    return ToolError(QStringLiteral("Couldn't set up the audio export."));
}

} // namespace

void writeM4A(const MediaAsset &asset, const MediaTrack &track, const QString &to, const ProgressCallback &progress,
              const CancelToken &cancel, const QString &unreadable)
{
    std::unique_ptr<ExportSession> session;
    if (AacCheck::isAAC(track)) {
        // Only the audio track goes into the composition, so a video's AAC sound comes out audio-only.
        Composition composition;
        CompositionTrack *audio = composition.addTrack(TrackKind::audio);
        if (!audio)
            throw setUpFailed();
        // The length is needed to build the time range below, so a source whose duration is
        // unknown, zero or negative cannot be copied and stops here.
        const auto duration = asset.duration();
        if (!duration || duration->value <= 0)
            throw setUpFailed();
        // Takes the track from its start over the full duration and places it at the start of the
        // composition. Both zero times use the duration's own time base, so the values need no
        // conversion between units.
        audio->insertTimeRange(MediaTimeRange{MediaTime{0, duration->timeBase}, *duration}, asset.path(), track,
                               MediaTime{0, duration->timeBase});
        session = ExportSession::create(composition, ExportPreset::passthrough);
    } else {
        session = ExportSession::create(asset.path(), ExportPreset::m4aAudio);
    }
    // Covers both branches: neither way of creating a session is taken to have worked until this
    // test.
    if (!session)
        throw setUpFailed();
    session->setOutputPath(to);
    session->setOutputFileType(MediaFileType::m4a);
    SourceMedia::runExport(*session, progress, cancel, QStringLiteral("Couldn't finish the audio file."), unreadable);
}

void writePCM(const MediaAsset &asset, const MediaTrack &track, const QString &to, const ProgressCallback &progress,
              const CancelToken &cancel, const QString &unreadable)
{
    try {
        PcmDecoding::decodeToFile(asset.path(), track.index, to, progress, cancel);
    } catch (const MediaError &error) {
        // A file that cannot be written is the system's failure; anything on the reading side is the source's.
        if (error.mediaStage() == MediaError::Stage::write)
            throw;
        throw ToolError(unreadable, error);
    }
}

} // namespace AudioFileExport
