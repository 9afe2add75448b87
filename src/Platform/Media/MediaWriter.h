#pragma once

#include "Platform/Media/MediaSample.h"
#include "Platform/Media/MediaWriterSettings.h"

#include <QString>

#include <memory>

class CancelToken;

/// Encodes pictures and sound and writes them into a new MP4, MOV or M4A file: the writer the re-encoding
/// tools feed frame by frame. Add the tracks, `start`, append to each track in time order, then `finish`.
///
/// Video tracks take frames of any size and pixel format (converted to the encoding's); each frame shows
/// from its time until the next frame's (the last one for its own duration, or one frame at the nominal
/// rate). Audio tracks take buffers of any format, rate and channel count (resampled); the samples are laid
/// end to end from time 0. The display matrix and colour tags of each encoding are written to its stream.
///
/// The file never replaces an existing one. Until `finish` returns it is partial: a writer destroyed before
/// that (a failure, a cancellation) removes it. One thread at a time (any worker thread).
/// Failures throw MediaError (stage write) with FFmpeg's own text; Cancelled when the token fires.
class MediaWriter {
public:
    MediaWriter(const QString &path, MediaFileType type, const CancelToken &cancel);
    ~MediaWriter();
    MediaWriter(const MediaWriter &) = delete;
    MediaWriter &operator=(const MediaWriter &) = delete;

    /// Adds a track before `start`; returns its number for `append`. M4A files hold audio only.
    int addVideoTrack(const VideoEncoding &encoding);
    int addAudioTrack(const AudioEncoding &encoding);

    /// Creates the file and writes its header.
    void start();
    void appendVideo(int track, const VideoFrame &frame);
    void appendAudio(int track, const AudioBuffer &buffer);
    /// Drains the encoders, writes the trailer and closes the file, which is then complete.
    void finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
