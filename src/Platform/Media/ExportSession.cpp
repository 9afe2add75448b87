/*
 * Turns a file or a composition into one export run and keeps track of how that run ends. Both
 * ways of starting go through begin, which lets a session start once, and then execute, which
 * calls write and translates its exceptions into a final status. write settles the range, tracks
 * and length in the plan before handing it to the writing pipeline. A file is first laid out as a
 * composition, so there is a single path from then on.
 */
#include "Platform/Media/ExportSession.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/Internal/ComposedTrackWriters.h"
#include "Platform/Media/Internal/ExportPipeline.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

// The mutex guards status, error and started, and progress is atomic. The other settings have no
// lock: they are filled in before the start, and write completes the plan on the exporting thread,
// so nothing may set them once the export has begun.
struct ExportSession::Private {
    MediaExport::ExportPlan plan;
    Composition composition;
    /// Set for a session over a file: the pass-through cut snaps to its key frames.
    QString sourcePath;
    std::optional<int> sourceVideoTrack;
    std::optional<MediaTimeRange> timeRange;

    /// Fired by cancelExport; an asynchronous export runs on it.
    CancelToken cancel;
    std::atomic<float> progress{0};
    mutable std::mutex mutex;
    mutable std::condition_variable ended;
    ExportStatus status = ExportStatus::unknown;
    std::optional<QString> error;
    bool started = false;
    std::thread worker;

    // Status and error change under one lock, and a call without text clears an earlier error.
    // Waiters are notified after the lock is released, so they do not wake only to block on it.
    void setStatus(ExportStatus value, std::optional<QString> text = std::nullopt)
    {
        {
            std::lock_guard lock(mutex);
            status = value;
            error = std::move(text);
        }
        ended.notify_all();
    }

    /// Marks the session started; false when it had been already.
    bool begin()
    {
        // The test and the change share one lock: of two threads starting at the same moment, only
        // one gets true.
        std::lock_guard lock(mutex);
        if (started)
            return false;
        started = true;
        status = ExportStatus::waiting;
        return true;
    }

    /// Writes the export on this thread and records how it ended in `status` and `error`. Returns the
    /// reason it did not complete (Cancelled, or the failure as thrown), null when it completed.
    std::exception_ptr execute(const CancelToken &token, const std::function<void(double)> &report);
    void write(const CancelToken &token, const std::function<void(double)> &report);
    /// The range actually cut: for a pass-through export of a file, moved back to the key frame at or
    /// before its start so that the copy begins with a picture that decodes.
    std::optional<MediaTimeRange> effectiveRange(const CancelToken &token);
};

namespace {

bool isFinal(ExportStatus status)
{
    return status == ExportStatus::completed || status == ExportStatus::failed
        || status == ExportStatus::cancelled;
}

// Tracks without segments do not count: a composition with only a video segment fits every preset
// but m4aAudio.
bool presetFits(const Composition &composition, ExportPreset preset)
{
    for (const CompositionTrack &track : composition.tracks()) {
        if (track.segments().isEmpty())
            continue;
        if (preset != ExportPreset::m4aAudio || track.kind() == TrackKind::audio)
            return true;
    }
    return false;
}

} // namespace

std::optional<MediaTimeRange> ExportSession::Private::effectiveRange(const CancelToken &token)
{
    // Only a pass-through copy has to begin at a key frame. A session made directly from a
    // composition has no source video track, so its range stays as set.
    if (!timeRange || plan.preset != ExportPreset::passthrough || !sourceVideoTrack)
        return timeRange;
    MediaReader reader = MediaReader::packets(sourcePath, *sourceVideoTrack, token);
    reader.setTimeRange(timeRange->start);
    const std::optional<MediaPacket> first = reader.nextPacket();
    // No packet, or a first packet at or after the start, means there is nothing earlier to move
    // back to.
    if (!first || !(first->time() < timeRange->start))
        return timeRange;
    const MediaTime keyFrame = first->time().rescaled(compositionTimeBase);
    MediaTimeRange snapped = *timeRange;
    snapped.start = keyFrame.value < 0 ? MediaTime{0, compositionTimeBase} : keyFrame;
    // The end stays where it was and only the start moves: a cut from 5 s lasting 10 s, with its
    // key frame at 4 s, becomes 4 s lasting 11 s.
    snapped.duration = CompositionTime::minus(timeRange->end(), snapped.start);
    return snapped;
}

void ExportSession::Private::write(const CancelToken &token, const std::function<void(double)> &report)
{
    const std::optional<MediaTimeRange> range = effectiveRange(token);
    plan.tracks = MediaExport::planTracks(composition, plan.preset, range);
    MediaTime duration{0, compositionTimeBase};
    // The planned length is the latest segment end over all tracks: 8 s of video beside 10 s of
    // audio gives 10 s.
    for (const MediaExport::PlannedTrack &track : plan.tracks) {
        for (const CompositionSegment &segment : track.segments)
            duration = std::max(duration, segment.outputEnd());
    }
    plan.duration = duration;
    if (plan.preset != ExportPreset::passthrough && (plan.videoComposition || plan.audioMix)) {
        // They are drawn over the whole timeline; a cut of it would need them cut too.
        if (timeRange)
            throw MediaError(MediaError::Stage::filter, plan.outputPath, QStringLiteral("compose"),
                             QStringLiteral("A time range cannot be combined with a video composition "
                                            "or an audio mix."));
    }
    plan.composition = composition;
    // Mixed sound may last longer than the planned segments, so the length can grow here but not
    // shrink.
    if (plan.preset != ExportPreset::passthrough && MediaExport::needsAudioMixer(composition, plan.audioMix))
        plan.duration = std::max(plan.duration, MediaExport::audioDuration(composition));
    MediaExport::writeExport(plan, token, [this, &report](double fraction) {
        // Stored before the callback, so that a callback reading progress() finds the fraction it
        // was just given.
        progress.store(float(fraction));
        if (report)
            report(fraction);
    });
}

std::exception_ptr ExportSession::Private::execute(const CancelToken &token,
                                                   const std::function<void(double)> &report)
{
    const auto cancelled = [&] {
        setStatus(ExportStatus::cancelled);
        return std::make_exception_ptr(Cancelled());
    };
    // A cancelExport that came before the start ends the export here, also for a synchronous run.
    // Once writing has begun, only the token passed in stops it.
    if (cancel.isCancelled() || token.isCancelled())
        return cancelled();
    setStatus(ExportStatus::exporting);
    try {
        write(token, report);
    } catch (const Cancelled &) {
        return cancelled();
    } catch (const MediaError &failure) {
        // When the token fired, FFmpeg's calls end with an "exit" error: that is the cancellation.
        if (token.isCancelled())
            return cancelled();
        setStatus(ExportStatus::failed, QStringLiteral("%1: %2").arg(failure.operation(), failure.detail()));
        // Keeps the exception with its own type, so that run can rethrow a MediaError as a
        // MediaError.
        return std::current_exception();
    } catch (const std::exception &failure) {
        if (token.isCancelled())
            return cancelled();
        setStatus(ExportStatus::failed, QString::fromLocal8Bit(failure.what()));
        return std::current_exception();
    }
    // Set before the status, so that whoever sees completed also reads a progress of 1.
    progress.store(1.0f);
    setStatus(ExportStatus::completed);
    if (report)
        report(1.0);
    return nullptr;
}

ExportSession::ExportSession(std::unique_ptr<Private> d) : d(std::move(d)) {}

ExportSession::~ExportSession()
{
    // Cancelling first keeps the join from lasting as long as the rest of the export. The join is
    // needed because the worker uses this object. The completion runs on that same thread, so it
    // must not destroy the session: the thread would then be joining itself.
    d->cancel.cancel();
    if (d->worker.joinable())
        d->worker.join();
}

std::unique_ptr<ExportSession> ExportSession::create(const QString &sourcePath, ExportPreset preset)
{
    return create(MediaAsset::open(sourcePath, CancelToken::none()), preset);
}

std::unique_ptr<ExportSession> ExportSession::create(const MediaAsset &asset, ExportPreset preset)
{
    const QString sourcePath = asset.path();
    const std::optional<MediaTime> duration = asset.duration();
    if (!duration || duration->value <= 0)
        return nullptr;
    // The whole of every video and audio track, as the file itself lays them out.
    Composition composition;
    // Every track is given this same range, the length of the file and not its own; a 10 s file
    // gives 0 to 6000 ticks.
    const MediaTimeRange whole{MediaTime{0, compositionTimeBase}, duration->rescaled(compositionTimeBase)};
    std::optional<int> firstVideo;
    for (const MediaTrack &track : asset.tracks()) {
        if (track.kind != TrackKind::video && track.kind != TrackKind::audio)
            continue;
        if (track.isAttachedPicture)
            continue;
        // Not null here, since other kinds were skipped above. The pointer is used up before the
        // next addTrack, which may invalidate it.
        CompositionTrack *added = composition.addTrack(track.kind);
        added->insertTimeRange(whole, sourcePath, track, MediaTime{0, compositionTimeBase});
        if (track.kind == TrackKind::video) {
            added->setPreferredTransform(transformForRotation(track.rotationDegrees, track.mirrored, track.codedSize));
            if (!firstVideo)
                firstVideo = track.index;
        }
    }
    std::unique_ptr<ExportSession> session = create(composition, preset);
    // Set only for a session over a file; effectiveRange needs both to look for the key frame. The
    // first video track alone decides where the cut snaps.
    if (session) {
        session->d->sourcePath = sourcePath;
        session->d->sourceVideoTrack = firstVideo;
    }
    return session;
}

std::unique_ptr<ExportSession> ExportSession::create(const Composition &composition, ExportPreset preset)
{
    if (!presetFits(composition, preset))
        return nullptr;
    auto d = std::make_unique<Private>();
    d->composition = composition;
    d->plan.preset = preset;
    // Only a default, which setOutputFileType can replace.
    d->plan.fileType = preset == ExportPreset::m4aAudio ? MediaFileType::m4a : MediaFileType::mp4;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ExportSession>(new ExportSession(std::move(d)));
}

ExportPreset ExportSession::preset() const
{
    return d->plan.preset;
}

void ExportSession::setOutputPath(const QString &path)
{
    d->plan.outputPath = path;
}

QString ExportSession::outputPath() const
{
    return d->plan.outputPath;
}

void ExportSession::setOutputFileType(MediaFileType type)
{
    d->plan.fileType = type;
}

MediaFileType ExportSession::outputFileType() const
{
    return d->plan.fileType;
}

void ExportSession::setTimeRange(std::optional<MediaTimeRange> range)
{
    d->timeRange = range;
}

void ExportSession::setVideoComposition(std::optional<VideoComposition> composition)
{
    d->plan.videoComposition = std::move(composition);
}

void ExportSession::setAudioMix(std::optional<AudioMix> mix)
{
    d->plan.audioMix = std::move(mix);
}

void ExportSession::setAudioTimePitchAlgorithm(AudioTimePitchAlgorithm algorithm)
{
    d->plan.pitchAlgorithm = algorithm;
}

void ExportSession::run(const CancelToken &cancel, const std::function<void(double)> &progress)
{
    if (!d->begin())
        throw std::logic_error("An export session runs once.");
    if (const std::exception_ptr failure = d->execute(cancel, progress))
        std::rethrow_exception(failure);
}

void ExportSession::exportAsynchronously(std::function<void()> completion)
{
    if (!d->begin())
        return;
    // begin has already set the status to waiting, so a waitUntilFinished called right after this
    // does not take the session for one that never started. Capturing this is sound because the
    // session cannot be copied or moved and its destructor joins the thread.
    d->worker = std::thread([this, completion = std::move(completion)] {
        // How the export ended is kept in status() and error(); nothing is left to throw here.
        d->execute(d->cancel, {});
        if (completion)
            completion();
    });
}

bool ExportSession::waitUntilFinished(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(d->mutex);
    // The condition is tested again at each wake-up, so the change to exporting does not end the
    // wait. The final status is set before the completion is called, so this can return while the
    // completion is still running.
    return d->ended.wait_for(lock, timeout, [this] { return !d->started || isFinal(d->status); });
}

ExportStatus ExportSession::status() const
{
    std::lock_guard lock(d->mutex);
    return d->status;
}

float ExportSession::progress() const
{
    return d->progress.load();
}

void ExportSession::cancelExport()
{
    // Only fires the token and returns; the status becomes cancelled later, when the exporting
    // thread has stopped.
    d->cancel.cancel();
}

std::optional<QString> ExportSession::error() const
{
    std::lock_guard lock(d->mutex);
    return d->error;
}
