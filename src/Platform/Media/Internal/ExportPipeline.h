#pragma once

// Private to Platform/Media: the work an ExportSession's run does.

#include "Platform/Media/Composition.h"
#include "Platform/Media/ExportSession.h"
#include "Platform/Media/Internal/PlannedTrack.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CancelToken;

namespace MediaExport {

/// Everything the export needs, fixed before it starts.
struct ExportPlan {
    ExportPreset preset = ExportPreset::highestQuality;
    MediaFileType fileType = MediaFileType::mp4;
    QString outputPath;
    QList<PlannedTrack> tracks;
    /// The output's length (the end of the longest track).
    MediaTime duration;
    /// The whole composition: a video composition and an audio mix are rendered from it (see
    /// ComposedTrackWriters.h); the planned tracks are what a plain copy or re-encode writes.
    Composition composition;
    std::optional<VideoComposition> videoComposition;
    std::optional<AudioMix> audioMix;
    AudioTimePitchAlgorithm pitchAlgorithm = AudioTimePitchAlgorithm::spectral;
};

/// The tracks of `composition` the preset writes, cut to `range` (output times then start at the range's
/// start = 0). Tracks left without segments are dropped.
QList<PlannedTrack> planTracks(const Composition &composition, ExportPreset preset,
                               const std::optional<MediaTimeRange> &range);

/// Writes the plan's output file on the calling thread. `progress` (may be empty) receives the fraction
/// written, from 0 and below 1, each time it has grown by a thousandth; 1 is left to the caller, for a
/// completed export. Throws MediaError with FFmpeg's text on failure and Cancelled when `cancel` fires; in
/// both cases the partial file is removed.
void writeExport(const ExportPlan &plan, const CancelToken &cancel, const std::function<void(double)> &progress);

} // namespace MediaExport
