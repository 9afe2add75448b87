#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

/// The MP3 encoder's temporary WAV file: interleaved little-endian 16-bit PCM written into a file that already
/// exists (created private to the user), so its permissions stay as they were made. The header's sizes are
/// filled in by `close`. One thread at a time.
class WavFileWriter {
public:
    /// Truncates `path` and writes a provisional header. Throws FileSystemError.
    WavFileWriter(const QString &path, int sampleRate, int channels);
    WavFileWriter(const WavFileWriter &) = delete;
    WavFileWriter &operator=(const WavFileWriter &) = delete;

    /// Appends `frames` sample frames of interleaved little-endian 16-bit samples. Throws FileSystemError.
    void append(const std::uint8_t *samples, qint64 frames);
    /// Writes the final header and closes the file. Throws FileSystemError.
    void close();

private:
    QByteArray header() const;

    QFile m_file;
    int m_sampleRate;
    int m_channels;
    qint64 m_frames = 0;
};
