#include "Platform/Media/Internal/ExportPipeline.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Internal/AudioWriter.h"
#include "Platform/Media/Internal/ComposedTrackWriters.h"
#include "Platform/Media/Internal/CopyWriter.h"
#include "Platform/Media/Internal/ExportMuxer.h"
#include "Platform/Media/Internal/ExportSettings.h"
#include "Platform/Media/Internal/RenderedWriter.h"
#include "Platform/Media/Internal/VideoWriter.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace MediaExport {

using CompositionTime::minus;
using CompositionTime::plus;

namespace {

/// The smallest growth of the written fraction worth reporting.
constexpr double progressStep = 0.001;

/// AAC at the rate and channel count of the track's first source, as a plain re-encode writes it.
AudioEncoding mixedAudioEncoding(const PlannedTrack &track, const CancelToken &cancel)
{
    const CompositionSegment &first = track.segments.first();
    return aacEncoding(MediaAsset::open(first.sourcePath, cancel).track(first.sourceTrackIndex));
}

/// Whether the output file can take the track's samples as they are stored. A picture it cannot take
/// (Cinepak in MPEG-4, say) is re-encoded as a plain re-encode writes it, so that a copy still gives a movie;
/// sound it cannot take still fails the copy.
bool copiesAsStored(const PlannedTrack &track, MediaFileType type, const CancelToken &cancel)
{
    return MediaFileTypes::holdsAsStored(type, firstSourceTrack(track, cancel, QStringLiteral("copy stream")));
}

} // namespace

QList<PlannedTrack> planTracks(const Composition &composition, ExportPreset preset,
                               const std::optional<MediaTimeRange> &range)
{
    QList<PlannedTrack> planned;
    bool haveVideo = false;
    bool haveAudio = false;
    for (const CompositionTrack &track : composition.tracks()) {
        // Re-encoding writes one video and one audio track (the first of each); stream copy keeps them all.
        if (preset == ExportPreset::m4aAudio && track.kind() != TrackKind::audio)
            continue;
        if (preset != ExportPreset::passthrough) {
            bool &taken = track.kind() == TrackKind::video ? haveVideo : haveAudio;
            if (taken || track.segments().isEmpty())
                continue;
            taken = true;
        }
        PlannedTrack out;
        out.kind = track.kind();
        out.transform = track.preferredTransform();
        for (CompositionSegment segment : track.segments()) {
            if (range) {
                // Keep the part of the segment inside the range; output times then count from its start.
                const MediaTime start = std::max(segment.outputStart, range->start);
                const MediaTime end = std::min(segment.outputEnd(), range->end());
                if (end <= start)
                    continue;
                const double scale = segment.scale();
                const MediaTime headOutput = minus(start, segment.outputStart);
                const MediaTime keptOutput = minus(end, start);
                segment.sourceRange.start = plus(segment.sourceRange.start,
                                                 CompositionTime::fromSeconds(headOutput.seconds() / scale));
                segment.sourceRange.duration = CompositionTime::fromSeconds(keptOutput.seconds() / scale);
                segment.outputStart = minus(start, range->start);
                segment.outputDuration = keptOutput;
            }
            out.segments.append(segment);
        }
        if (!out.segments.isEmpty())
            planned.append(out);
    }
    return planned;
}

void writeExport(const ExportPlan &plan, const CancelToken &cancel, const std::function<void(double)> &progress)
{
    Muxer muxer(plan.outputPath, plan.fileType, &cancel);
    std::vector<std::unique_ptr<TrackWriter>> writers;
    const bool reencode = plan.preset != ExportPreset::passthrough;
    // The preview mode copies the picture and re-encodes only the sound.
    const bool copyVideo = !reencode || plan.preset == ExportPreset::videoCopyMixedAudio;
    // A picture drawn through a video composition is upright; a sped-up track redrawn at its own rate keeps
    // its display matrix.
    std::optional<VideoComposition> composed = copyVideo ? std::nullopt : plan.videoComposition;
    QTransform composedMatrix;
    if (!copyVideo && !composed) {
        composed = frameRateKeepingComposition(plan.composition, cancel);
        for (const PlannedTrack &track : plan.tracks) {
            if (composed && track.kind == TrackKind::video) {
                composedMatrix = track.transform;
                break;
            }
        }
    }
    const bool mixAudio = reencode && needsAudioMixer(plan.composition, plan.audioMix);
    for (const PlannedTrack &track : plan.tracks) {
        const bool copied = !reencode || (copyVideo && track.kind == TrackKind::video);
        if (copied && (track.kind != TrackKind::video || copiesAsStored(track, plan.fileType, cancel))) {
            writers.push_back(std::make_unique<CopyWriter>(track, muxer, cancel));
        } else if (track.kind == TrackKind::video) {
            if (composed)
                writers.push_back(std::make_unique<RenderedWriter<ComposedVideoTrackWriter>>(
                    plan.composition, *composed, plan.duration, renderedVideoEncoding(), composedMatrix, muxer, cancel));
            else
                writers.push_back(std::make_unique<VideoWriter>(track, muxer, cancel));
        } else if (mixAudio) {
            writers.push_back(std::make_unique<RenderedWriter<MixedAudioTrackWriter>>(
                plan.composition, plan.audioMix, plan.pitchAlgorithm, plan.duration, mixedAudioEncoding(track, cancel),
                muxer, cancel));
        } else {
            writers.push_back(std::make_unique<AudioWriter>(track, plan.duration, muxer, cancel, plan.pitchAlgorithm));
        }
    }
    if (writers.empty())
        throw MediaError(MediaError::Stage::write, plan.outputPath, QStringLiteral("plan export"),
                         QStringLiteral("Nothing to export."));
    muxer.start();

    const double total = std::max(plan.duration.seconds(), 1e-6);
    std::vector<bool> running(writers.size(), true);
    double reported = 0;
    if (progress)
        progress(0.0);
    for (;;) {
        cancel.throwIfCancelled();
        // Step the track that lags most, so that the tracks advance together and the file interleaves.
        int lagging = -1;
        for (size_t i = 0; i < writers.size(); ++i) {
            if (running[i] && (lagging < 0 || writers[i]->position() < writers[size_t(lagging)]->position()))
                lagging = int(i);
        }
        if (lagging < 0)
            break;
        if (!writers[size_t(lagging)]->step())
            running[size_t(lagging)] = false;
        double reached = total;
        for (size_t i = 0; i < writers.size(); ++i) {
            if (running[i])
                reached = std::min(reached, writers[i]->position());
        }
        // 1.0 belongs to a completed export; until then the fraction stops just short of it.
        const double fraction = std::clamp(reached / total, 0.0, 0.999);
        if (progress && fraction - reported >= progressStep) {
            reported = fraction;
            progress(fraction);
        }
    }
    for (auto &writer : writers) {
        cancel.throwIfCancelled();
        writer->finish();
    }
    cancel.throwIfCancelled();
    muxer.finish();
}

} // namespace MediaExport
