#include "Util/WaveformCache.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPromise>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace WaveformCache {

namespace {

QHash<QUrl, QList<float>> &store()
{
    static QHash<QUrl, QList<float>> levels;
    return levels;
}

} // namespace

std::optional<QList<float>> cached(const QUrl &url)
{
    const auto found = store().constFind(url);
    if (found == store().constEnd())
        return std::nullopt;
    return *found;
}

QFuture<std::optional<QList<float>>> load(const QUrl &url)
{
    using Result = std::optional<QList<float>>;
    if (Result hit = cached(url))
        return QtFuture::makeReadyFuture(hit);
    const QString path = url.toLocalFile();
    if (!url.isLocalFile() || !QFileInfo(path).isFile())
        return QtFuture::makeReadyFuture(Result());

    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> read = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, path] {
            Result result;
            try {
                result = readPeaks(path, levelCount, CancelToken::none());
            } catch (const std::exception &) {
            }
            promise->addResult(result);
            promise->finish();
        },
        int(QThread::LowPriority));
    return read.then(QCoreApplication::instance(), [url](Result result) {
        if (result)
            store().insert(url, *result);
        return result;
    });
}

std::optional<QList<float>> readPeaks(const QString &path, int count, const CancelToken &cancel)
{
    QList<float> peaks;
    try {
        const MediaAsset asset = MediaAsset::open(path, cancel);
        const std::optional<MediaTrack> audio = asset.firstTrack(TrackKind::audio);
        if (!audio)
            return std::nullopt;
        MediaReader::AudioSettings settings; // 16-bit, interleaved, the track's own rate and channels
        settings.sampleFormat = SampleFormat::s16;
        MediaReader reader = MediaReader::audio(path, audio->index, settings, cancel);

        int filled = 0;
        int loudest = 0;
        while (const std::optional<AudioBuffer> buffer = reader.nextAudioBuffer()) {
            const int values = buffer->planeBytes() / int(sizeof(std::int16_t));
            const auto *samples = reinterpret_cast<const std::int16_t *>(buffer->plane(0));
            for (int i = 0; i < values; ++i) {
                const int value = samples[i];
                const int magnitude = value == -32768 ? 32767 : std::abs(value);
                loudest = std::max(loudest, magnitude);
                if (++filled == windowSize) {
                    peaks << float(loudest) / 32767.0f;
                    filled = 0;
                    loudest = 0;
                }
            }
        }
        if (filled > 0)
            peaks << float(loudest) / 32767.0f;
    } catch (const Cancelled &) {
        throw;
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (peaks.isEmpty())
        return std::nullopt;
    return reduce(peaks, count);
}

QList<float> reduce(const QList<float> &peaks, int count)
{
    const qsizetype n = peaks.size();
    if (n == 0 || count <= 0)
        return {};
    QList<float> levels;
    levels.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qsizetype start = n * i / count;
        const qsizetype end = std::min(n, std::max(n * (i + 1) / count, start + 1));
        float largest = peaks[start];
        for (qsizetype j = start + 1; j < end; ++j)
            largest = std::max(largest, peaks[j]);
        levels << largest;
    }
    const float top = *std::max_element(levels.cbegin(), levels.cend());
    if (top > 0) {
        for (float &level : levels)
            level /= top;
    }
    return levels;
}

void clear()
{
    store().clear();
}

} // namespace WaveformCache
