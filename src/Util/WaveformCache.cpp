/*
 * Turns a file's first audio track into a short list of levels for drawing and keeps the lists in
 * memory by URL. A load runs readPeaks on the pool, which folds the samples into one peak per
 * window; reduce then brings the peaks to the wanted count and scales them so that the loudest is
 * 1.
 */
#include "Util/WaveformCache.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Logging.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

WaveformCache::WaveformCache(QThreadPool &pool, int capacity) : m_levels(capacity), m_loads(pool) {}

std::optional<QList<float>> WaveformCache::cached(const QUrl &url) const
{
    if (const QList<float> *levels = m_levels.object(url))
        return *levels;
    return std::nullopt;
}

QFuture<std::optional<QList<float>>> WaveformCache::load(const QUrl &url)
{
    using Result = std::optional<QList<float>>;
    if (Result hit = cached(url))
        return QtFuture::makeReadyFuture(hit);
    const QString path = url.toLocalFile();
    if (!url.isLocalFile() || !QFileInfo(path).isFile())
        return QtFuture::makeReadyFuture(Result());

    return m_loads.start<QList<float>>(
        url.toString(QUrl::FullyEncoded), [path](const CancelToken &cancel) { return readPeaks(path, levelCount, cancel); },
        [this, url](const QList<float> &levels) { m_levels.insert(url, new QList<float>(levels)); });
}

std::optional<QList<float>> WaveformCache::readPeaks(const QString &path, int count, const CancelToken &cancel)
{
    QList<float> peaks;
    try {
        const MediaAsset asset = MediaAsset::open(path, cancel);
        const std::optional<MediaTrack> audio = asset.firstTrack(TrackKind::audio);
        // A file without an audio track gives nothing, without a log line.
        if (!audio)
            return std::nullopt;
        MediaReader::AudioSettings settings; // 16-bit, interleaved, the track's own rate and channels
        settings.sampleFormat = SampleFormat::s16;
        MediaReader reader = MediaReader::audio(path, audio->index, settings, cancel);

        // Both live outside the buffer loop, so a window can begin in one buffer and end in the
        // next.
        int filled = 0;
        int loudest = 0;
        while (const std::optional<AudioBuffer> buffer = reader.nextAudioBuffer()) {
            cancel.throwIfCancelled();
            // Counts interleaved values, not frames: in stereo a window covers half as many frames
            // and takes the louder channel.
            const int values = buffer->planeBytes() / int(sizeof(std::int16_t));
            const auto *samples = reinterpret_cast<const std::int16_t *>(buffer->plane(0));
            for (int i = 0; i < values; ++i) {
                const int value = samples[i];
                // The magnitude of -32768 would be 32768 and push a peak above 1.
                const int magnitude = value == -32768 ? 32767 : std::abs(value);
                loudest = std::max(loudest, magnitude);
                if (++filled == windowSize) {
                    peaks << float(loudest) / 32767.0f;
                    filled = 0;
                    loudest = 0;
                }
            }
        }
        // The last, shorter window counts too, so a very short sound still has a peak.
        if (filled > 0)
            peaks << float(loudest) / 32767.0f;
    } catch (const MediaError &error) {
        qCWarning(lcCache) << "No waveform:" << error.what();
        return std::nullopt;
    }
    if (peaks.isEmpty())
        return std::nullopt;
    return reduce(peaks, count);
}

QList<float> WaveformCache::reduce(const QList<float> &peaks, int count)
{
    const qsizetype n = peaks.size();
    if (n == 0 || count <= 0)
        return {};
    QList<float> levels;
    levels.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qsizetype start = n * i / count;
        // Ten peaks into four levels gives the ranges 0–2, 2–5, 5–7 and 7–10, ends excluded. With
        // fewer peaks than levels, start + 1 keeps each range non-empty: two peaks into four
        // levels are each used twice.
        const qsizetype end = std::min(n, std::max(n * (i + 1) / count, start + 1));
        float largest = peaks[start];
        for (qsizetype j = start + 1; j < end; ++j)
            largest = std::max(largest, peaks[j]);
        levels << largest;
    }
    const float top = *std::max_element(levels.cbegin(), levels.cend());
    // Silence stays at 0 instead of being divided by zero; otherwise 0.1 and 0.4 become 0.25 and
    // 1.
    if (top > 0) {
        for (float &level : levels)
            level /= top;
    }
    return levels;
}
