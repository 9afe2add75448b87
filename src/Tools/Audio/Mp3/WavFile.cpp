/*
 * Writes a 44-byte header, then the samples, counting frames as they go in. `close` goes back to
 * the start and writes the header again with the real sizes. That works because the header has the
 * same length each time, so no sample is overwritten. Without `close` the header still announces
 * no audio data.
 */
#include "Tools/Audio/Mp3/WavFile.h"

#include "Engine/FileSystemError.h"

#include <algorithm>

namespace {

// Writes the lowest `size` bytes, least significant first: 0x1234 with size 2 becomes 34 12.
void appendLE(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

WavFileWriter::WavFileWriter(const QString &path, int sampleRate, int channels)
    : m_file(path), m_sampleRate(sampleRate), m_channels(channels)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileSystemError(QStringLiteral("open"), path, m_file.errorString());
    const QByteArray bytes = header();
    if (m_file.write(bytes) != bytes.size())
        throw FileSystemError(QStringLiteral("write"), path, m_file.errorString());
}

void WavFileWriter::append(const std::uint8_t *samples, qint64 frames)
{
    // A frame holds one 2-byte sample per channel, so 1024 stereo frames take 4096 bytes.
    const qint64 bytes = frames * m_channels * 2;
    if (m_file.write(reinterpret_cast<const char *>(samples), bytes) != bytes)
        throw FileSystemError(QStringLiteral("write"), m_file.fileName(), m_file.errorString());
    m_frames += frames;
}

void WavFileWriter::close()
{
    const QByteArray bytes = header();
    // The flush brings out errors in buffered data while they can still be thrown.
    if (!m_file.seek(0) || m_file.write(bytes) != bytes.size() || !m_file.flush())
        throw FileSystemError(QStringLiteral("write"), m_file.fileName(), m_file.errorString());
    m_file.close();
}

QByteArray WavFileWriter::header() const
{
    // The 32-bit sizes saturate; lame reads to the end of the file when the data size is too small.
    const quint32 data = quint32(std::min<qint64>(m_frames * m_channels * 2, 0xFFFFFFFFLL - 36));
    const quint32 blockAlign = quint32(m_channels * 2);
    QByteArray bytes;
    bytes.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data. The cap on
    // `data` keeps this sum within 32 bits.
    appendLE(bytes, 36 + data, 4);
    bytes.append("WAVEfmt ", 8);
    appendLE(bytes, 16, 4);
    appendLE(bytes, 1, 2); // integer PCM
    appendLE(bytes, quint32(m_channels), 2);
    appendLE(bytes, quint32(m_sampleRate), 4);
    appendLE(bytes, quint32(m_sampleRate) * blockAlign, 4);
    appendLE(bytes, blockAlign, 2);
    appendLE(bytes, 16, 2);
    bytes.append("data", 4);
    appendLE(bytes, data, 4);
    return bytes;
}
