/*
 * Answers queries about a media file from one constant description that all copies of an asset
 * share. open() has it filled by describe(), and the accessors only read it.
 */
#include "Platform/Media/MediaAsset.h"

#include "Platform/Media/Internal/MediaInternals.h"

MediaAsset::MediaAsset(std::shared_ptr<const Private> d) : d(std::move(d)) {}
MediaAsset::MediaAsset(const MediaAsset &) = default;
MediaAsset &MediaAsset::operator=(const MediaAsset &) = default;
// A moved-from asset holds a null d, which the accessors dereference unchecked, so it may only be
// assigned to or destroyed.
MediaAsset::MediaAsset(MediaAsset &&) noexcept = default;
MediaAsset &MediaAsset::operator=(MediaAsset &&) noexcept = default;
MediaAsset::~MediaAsset() = default;

MediaAsset MediaAsset::open(const QString &path, const CancelToken &cancel)
{
    // The input lives only for this call; its destructor releases the FFmpeg context.
    const Ffmpeg::Input input = Ffmpeg::openInput(path, cancel);
    return Ffmpeg::describe(input);
}

QString MediaAsset::path() const
{
    return d->path;
}

QString MediaAsset::formatName() const
{
    return d->formatName;
}

std::optional<MediaTime> MediaAsset::duration() const
{
    return d->duration;
}

std::optional<double> MediaAsset::durationSeconds() const
{
    if (!d->duration)
        return std::nullopt;
    return d->duration->seconds();
}

const QList<MediaTrack> &MediaAsset::tracks() const
{
    // The reference points into the shared description and stays valid while some copy of the
    // asset holds it.
    return d->tracks;
}

QList<MediaTrack> MediaAsset::tracks(TrackKind kind) const
{
    QList<MediaTrack> found;
    for (const MediaTrack &track : d->tracks) {
        // FFmpeg reports cover art as a video stream, so the kind alone would let it through.
        if (track.kind == kind && !(kind == TrackKind::video && track.isAttachedPicture))
            found << track;
    }
    return found;
}

std::optional<MediaTrack> MediaAsset::firstTrack(TrackKind kind) const
{
    const QList<MediaTrack> found = tracks(kind);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<MediaTrack> MediaAsset::track(int index) const
{
    for (const MediaTrack &track : d->tracks) {
        if (track.index == index)
            return track;
    }
    return std::nullopt;
}

QList<std::pair<QString, QString>> MediaAsset::metadata() const
{
    return d->metadata;
}
