/*
 * Holds the results of recent probes in one process-wide list, newest first, guarded by a single
 * mutex. `remember` gathers an entry without the lock and holds the lock only to insert it;
 * `restore` searches and copies under the lock, since another thread could drop the entry
 * meanwhile. Parameters are deep copies in both directions, so an entry outlives the context it
 * came from.
 */
#include "Platform/Media/Internal/ProbeCache.h"

#include "Platform/Media/Internal/FfmpegHandles.h"

#include <QDateTime>
#include <QFileInfo>

#include <deque>
#include <mutex>
#include <vector>

namespace Ffmpeg::ProbeCache {

namespace {

/// A converter opens a file a few times in a row; older entries are of no more use.
constexpr size_t capacity = 8;

// `path` is absolute, and `tracks[i]` belongs to stream `i` of the file.
struct Entry {
    QString path;
    qint64 size = 0;
    QDateTime modified;
    std::vector<CodecParametersPtr> tracks;
};

// A function-local static is built on first use, thread-safely, so static initialisation order
// does not matter.
std::mutex &lock()
{
    static std::mutex mutex;
    return mutex;
}

std::deque<Entry> &entries()
{
    static std::deque<Entry> list;
    return list;
}

/// The header's own basics still agree with what the probe found.
bool sameTrack(const AVCodecParameters *header, const AVCodecParameters *probed)
{
    if (header->codec_type != probed->codec_type || header->codec_id != probed->codec_id)
        return false;
    if (header->codec_type == AVMEDIA_TYPE_VIDEO)
        return header->width == probed->width && header->height == probed->height;
    if (header->codec_type == AVMEDIA_TYPE_AUDIO)
        return header->sample_rate == probed->sample_rate;
    // Subtitle, data and other tracks have to agree in type and codec id alone.
    return true;
}

} // namespace

void remember(const QString &path, const AVFormatContext *context)
{
    const QFileInfo info(path);
    Entry entry{info.absoluteFilePath(), info.size(), info.lastModified(), {}};
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        CodecParametersPtr copy(avcodec_parameters_alloc());
        if (!copy || avcodec_parameters_copy(copy.get(), context->streams[i]->codecpar) < 0)
            return; // out of memory: simply not remembered
        entry.tracks.push_back(std::move(copy));
    }
    const std::lock_guard guard(lock());
    std::deque<Entry> &list = entries();
    // At most one entry per path remains, which lets `restore` give up at the first path that
    // matches.
    std::erase_if(list, [&](const Entry &old) { return old.path == entry.path; });
    list.push_front(std::move(entry));
    if (list.size() > capacity)
        list.pop_back();
}

bool restore(const QString &path, AVFormatContext *context)
{
    const QFileInfo info(path);
    const std::lock_guard guard(lock());
    for (const Entry &entry : entries()) {
        if (entry.path != info.absoluteFilePath())
            continue;
        if (entry.size != info.size() || entry.modified != info.lastModified()
            || entry.tracks.size() != context->nb_streams)
            return false;
        // All tracks are compared before the first is written, so a mismatch in the last one still
        // leaves the context untouched.
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            if (!sameTrack(context->streams[i]->codecpar, entry.tracks[i].get()))
                return false;
        }
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            if (avcodec_parameters_copy(context->streams[i]->codecpar, entry.tracks[i].get()) < 0)
                throw std::bad_alloc();
        }
        return true;
    }
    return false;
}

} // namespace Ffmpeg::ProbeCache
