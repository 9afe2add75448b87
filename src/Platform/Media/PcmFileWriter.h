#pragma once

#include <QString>

#include <memory>

class AudioBuffer;

/// A PCM file being written one block at a time, in 16-bit integer samples or (WAVE only) 32-bit float
/// samples. The container follows the extension: "wav" writes WAVE (little-endian samples), "aiff" or "aif"
/// writes AIFF (big-endian samples). The header's sizes are
/// filled in by `finish`; an unfinished file is not kept: a writer dropped before that removes a file it made
/// and empties a file it was given. One thread at a time (any worker thread).
class PcmFileWriter {
public:
    enum class Target {
        newFile,           ///< made by the writer; a file already there is never replaced
        existingEmptyFile, ///< made by the caller (a private temporary file): written in place, mode kept
    };

    enum class Samples {
        int16,   ///< signed 16-bit; blocks come as SampleFormat::s16
        float32, ///< 32-bit IEEE float, WAVE only; blocks come as SampleFormat::flt
    };

    /// Opens the file for `sampleRate` Hz and `channels` interleaved channels and writes the header.
    /// Throws MediaError (stage write) for an unknown extension, float samples in AIFF, a file already there
    /// (`newFile`), no regular file there (`existingEmptyFile`), or a failure to create or write it.
    PcmFileWriter(const QString &path, int sampleRate, int channels, Target target = Target::newFile,
                  Samples samples = Samples::int16);
    PcmFileWriter(const PcmFileWriter &) = delete;
    PcmFileWriter &operator=(const PcmFileWriter &) = delete;
    ~PcmFileWriter();

    /// Appends a block of interleaved samples in the writer's sample format, rate and channel count. Throws
    /// MediaError (stage write) for a block of another format or a failed write.
    void append(const AudioBuffer &buffer);

    /// Flushes the encoder and writes the trailer (the header's sizes). Throws MediaError (stage write).
    void finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
