#pragma once

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaTrack.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CancelToken;

/// A media file opened read-only and described once: its container, duration and tracks. Opening reads the
/// header and probes the streams, then closes the file again, so an asset is a plain immutable description
/// that is cheap to copy and safe to share between threads. Readers (`MediaReader`) open the file again on
/// their own. The file is never changed.
class MediaAsset {
public:
    /// Opens and probes `path`. Blocking; any worker thread. Throws MediaError (stage open) when the file is
    /// missing, empty, truncated beyond use or not a media file; Cancelled when `cancel` fires (also while
    /// FFmpeg blocks in a read).
    static MediaAsset open(const QString &path, const CancelToken &cancel);

    MediaAsset(const MediaAsset &);
    MediaAsset &operator=(const MediaAsset &);
    MediaAsset(MediaAsset &&) noexcept;
    MediaAsset &operator=(MediaAsset &&) noexcept;
    ~MediaAsset();

    QString path() const;
    /// FFmpeg's container name ("mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm", "wav", …).
    QString formatName() const;

    /// The container's duration in microseconds ticks (1/1000000), exact as FFmpeg reports it; absent when
    /// the container gives none (a raw stream) — then the longest track duration is used, if any.
    std::optional<MediaTime> duration() const;
    /// `duration()` in seconds, absent when unknown.
    std::optional<double> durationSeconds() const;

    /// Every track in file order.
    const QList<MediaTrack> &tracks() const;
    /// Tracks of one kind in file order. Video excludes attached pictures (cover art).
    QList<MediaTrack> tracks(TrackKind kind) const;
    /// The first track of a kind (video: the first that is not an attached picture), or nothing.
    std::optional<MediaTrack> firstTrack(TrackKind kind) const;
    /// The track with FFmpeg stream index `index`, or nothing.
    std::optional<MediaTrack> track(int index) const;

    /// The container's metadata tags (title, creation_time, …), keys as FFmpeg gives them.
    QList<std::pair<QString, QString>> metadata() const;

    struct Private;
    /// Internal to the media layer (see MediaInternals.h).
    explicit MediaAsset(std::shared_ptr<const Private> d);

private:
    std::shared_ptr<const Private> d;
};
