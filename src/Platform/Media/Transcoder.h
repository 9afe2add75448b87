#pragma once

#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaWriterSettings.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CancelToken;

/// What a re-encode writes. Plain value.
struct TranscodeSettings {
    MediaFileType fileType = MediaFileType::mp4;
    /// h264 and hevc are 8-bit, hevcMain10 10-bit (the installed x265 must have a 10-bit build, which is only
    /// known once the encoder opens), proRes422 needs `mov`.
    VideoCodec videoCodec = VideoCodec::h264;
    /// The average video bit rate (bits per second) for h264 and hevc; absent encodes at the codec's quality
    /// default. ProRes takes no rate.
    std::optional<qint64> videoBitRate;
    /// HLG and PQ sources are tone-mapped to SDR Rec. 709 and drawn upright (identity display matrix); other
    /// sources keep their pixels, tags and display matrix.
    bool toneMapToRec709 = false;
    /// The sound of the first audio track re-encoded so; absent drops the sound.
    std::optional<AudioEncoding> audio;
};

/// The one re-encoding pump: decode (ScaledVideoSource) → optional tone map → even size → encode → mux, on the
/// calling worker thread. Video frames and audio blocks go out interleaved by time; memory stays flat for any
/// length. Made for one run: construct (set-up), `start` (the file appears), `run` (the pump).
///
/// The file is created by `start` and refused when one exists already; until `run` completes it is partial,
/// and a failed, cancelled or abandoned transcoder removes it. The source is never changed.
class Transcoder {
public:
    /// Set-up: opens the readers of `source`'s first video track (and first audio track when `settings.audio`
    /// is set; a sound that cannot be decoded is left out) and the encoders. Nothing is written yet. Throws
    /// MediaError: stage open, read or filter for the source (stage read when it has no video track), stage
    /// write when the container or an encoder refuses these settings; Cancelled when `cancel` fires.
    /// `cancel` must outlive the transcoder.
    Transcoder(const MediaAsset &source, const QString &outputPath, const TranscodeSettings &settings,
               const CancelToken &cancel);
    ~Transcoder();
    Transcoder(const Transcoder &) = delete;
    Transcoder &operator=(const Transcoder &) = delete;

    /// The picture size written (even).
    QSize outputSize() const;
    /// Whether the output carries sound.
    bool hasAudio() const;

    /// Creates the file and writes its header. Throws MediaError (stage write) when it cannot, e.g. when the
    /// container refuses a stream.
    void start();
    /// Moves every frame and sample through, then completes the file. `progress` (may be empty) receives the
    /// video's position over the source's duration, at most 0.99, then exactly 1 once the file is complete.
    /// Throws MediaError (read or filter for the source, write for the output) and Cancelled.
    void run(const std::function<void(double)> &progress);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
