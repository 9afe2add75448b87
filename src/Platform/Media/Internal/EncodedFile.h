#pragma once

// Internal to Platform/Media: include only from .cpp files of this layer (it pulls in FFmpeg's headers).

#include "Platform/Media/Internal/FfmpegHandles.h"

#include <QString>

namespace Ffmpeg {

/// A file holding one encoded stream (WAV, AIFF, GIF), written by one encoder. The file is either made here,
/// never replacing anything, or an empty regular file the caller made (a private temporary file), written in
/// place with its mode kept. An unfinished file is not kept: when the object goes before `finish`, a file it
/// made is removed and a file it was given is emptied again.
///
/// Every failure throws MediaError (stage write) with `noun` naming the file in its operation ("create GIF").
/// One thread at a time (any worker thread).
class EncodedFile {
public:
    /// Checks what is at `path` and makes the context of the muxer `format`.
    EncodedFile(QString path, bool createNew, const char *format, QString noun);
    EncodedFile(const EncodedFile &) = delete;
    EncodedFile &operator=(const EncodedFile &) = delete;
    ~EncodedFile();

    AVFormatContext *context() const { return m_output.get(); }

    /// Throws MediaError (stage write) about this file; `errorNumber` is the system's, where it refused.
    [[noreturn]] void fail(const QString &operation, const QString &reason, int errorNumber = 0) const;
    /// Throws MediaError (stage write) with FFmpeg's text for `code` and the system's error number behind it.
    [[noreturn]] void fail(const QString &operation, int code) const;

    /// Adds the one stream for the opened `encoder`, makes or opens the file and writes the header with the
    /// muxer's `options` (may be null).
    void open(AVCodecContext *encoder, AVDictionary **options = nullptr);
    /// Sends `frame` to the encoder (null drains it) and writes every packet it gives back. `what` names the
    /// data in errors ("samples", "GIF picture").
    void encode(AVFrame *frame, const QString &what);
    /// Writes the trailer and closes the file, which is kept from then on.
    void finish();

private:
    void createExclusively();

    QString m_path;
    QString m_noun;
    bool m_createNew = true;
    bool m_created = false;
    bool m_opened = false;
    bool m_finished = false;
    OutputPtr m_output;
    AVCodecContext *m_encoder = nullptr; // owned by the caller, outlives this object's use of it
    AVStream *m_stream = nullptr;        // owned by m_output
    PacketPtr m_packet;
};

} // namespace Ffmpeg
