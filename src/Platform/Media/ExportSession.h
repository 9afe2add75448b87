#pragma once

#include "Platform/Media/Composition.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaWriterSettings.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CancelToken;
class MediaAsset;

/// What an export writes. Each preset's settings are fixed constants inside the media layer.
enum class ExportPreset {
    /// Stream copy: samples copied as stored, timestamps rebased. A video track the output file type cannot
    /// hold as stored (MediaFileTypes::holdsAsStored) is re-encoded as `highestQuality` writes it; sound it
    /// cannot hold fails the export.
    passthrough,
    highestQuality, ///< H.264 and AAC re-encode at high quality
    m4aAudio,       ///< AAC-LC audio only
    /// The first video track's samples copied as stored (timestamps rebased; re-encoded when the output
    /// cannot hold them as stored, as with `passthrough`) and the sound re-encoded to
    /// AAC: every audio track mixed with the audio mix's levels when there is one, or several tracks. A quick
    /// preview of a new sound under a picture that stays as it is (no video composition).
    videoCopyMixedAudio,
};

enum class ExportStatus { unknown, waiting, exporting, completed, failed, cancelled };

/// How a scaled audio segment changes: keeping its pitch, or with the pitch following the speed.
enum class AudioTimePitchAlgorithm { spectral, varispeed };

/// Writes an asset (a file) or a composition to a new file.
///
/// Configure it, then either `run` it on the calling thread (a worker's; it blocks until the export ends),
/// or call `exportAsynchronously` once to run it on a thread of the session's own and poll `progress()` /
/// `status()` or wait. A session runs once. The output file must not exist (an export never overwrites); a
/// failed or cancelled export removes what it wrote. Every member is safe from any thread; the setters only
/// before the start.
class ExportSession {
public:
    /// A session over the file at `sourcePath`: every video and audio track, whole. Throws MediaError (with
    /// the reason) when the file cannot be opened as media; null when it states no length or holds nothing
    /// the preset can write (no audio for `m4aAudio`, neither video nor audio otherwise).
    static std::unique_ptr<ExportSession> create(const QString &sourcePath, ExportPreset preset);
    /// The same over an asset already open (its file is not probed again). Null as above.
    static std::unique_ptr<ExportSession> create(const MediaAsset &asset, ExportPreset preset);
    /// A session over `composition`. Null when it has no track with a segment the preset can write.
    static std::unique_ptr<ExportSession> create(const Composition &composition, ExportPreset preset);
    /// Cancels an asynchronous export still running and waits for its thread.
    ~ExportSession();
    ExportSession(const ExportSession &) = delete;
    ExportSession &operator=(const ExportSession &) = delete;

    ExportPreset preset() const;

    void setOutputPath(const QString &path);
    QString outputPath() const;
    void setOutputFileType(MediaFileType type);
    MediaFileType outputFileType() const;
    /// Exports only this span of the source timeline (clamped to it); absent exports everything. With the
    /// pass-through preset the output starts at the key frame at or before the span's start.
    void setTimeRange(std::optional<MediaTimeRange> range);
    /// The picture instructions and the audio levels (pass-through ignores both; `videoCopyMixedAudio` ignores
    /// the picture instructions). With a video composition
    /// the picture is drawn frame by frame at its render size and frame rate, upright and without a display
    /// matrix (CompositionRenderer.h); with an audio mix, or several audio tracks, every audio track is mixed
    /// into the one written (AudioMixRenderer.h). Neither is combined with a time range (the export fails).
    void setVideoComposition(std::optional<VideoComposition> composition);
    void setAudioMix(std::optional<AudioMix> mix);
    void setAudioTimePitchAlgorithm(AudioTimePitchAlgorithm algorithm);

    /// Runs the export on the calling thread and returns once it has completed. `progress` (may be empty)
    /// is called on this thread with the fraction written: 0 when writing starts, then growing and below 1,
    /// and 1 once complete. `cancel` stops it, also while FFmpeg blocks on a file. Throws Cancelled when
    /// `cancel` fires (or `cancelExport` came first), MediaError (the file, the step and FFmpeg's text) when
    /// it fails; in both cases its partial output is removed. `status()`, `progress()` and `error()` follow
    /// it as they follow an asynchronous export. Throws std::logic_error when the session has already run.
    void run(const CancelToken &cancel, const std::function<void(double)> &progress = {});
    /// Starts `run` on the session's own thread; `completion` (optional) is called there when it has ended
    /// in any way. `cancelExport` stops it. A second call does nothing.
    void exportAsynchronously(std::function<void()> completion = {});
    /// Waits up to `timeout` for an asynchronous export to end; true when it has ended (or never started).
    bool waitUntilFinished(std::chrono::milliseconds timeout) const;

    ExportStatus status() const;
    /// The fraction written, 0 to 1; 1 only once completed.
    float progress() const;
    /// Stops an asynchronous export within a fraction of a second; its partial output is removed and the
    /// status becomes cancelled. Harmless before the start (an export then ends at once, cancelled) and
    /// after the end. A synchronous `run` is stopped through its own token.
    void cancelExport();
    /// The library's own text of a failed export, when it gave one.
    std::optional<QString> error() const;

private:
    struct Private;
    explicit ExportSession(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
