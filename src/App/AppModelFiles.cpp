// The input list of the application model: its edits and the background probes that fill in its facts.

#include "App/AppModel.h"

#include "App/ToolModels/BackgroundWork.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>

void AppModel::removeFile(const QUuid &id)
{
    removeFiles({id});
}

void AppModel::removeFiles(const QSet<QUuid> &ids)
{
    m_tools.commitPendingEdits();
    QList<FileItem> kept;
    for (const FileItem &file : std::as_const(m_files)) {
        if (!ids.contains(file.id))
            kept.append(file);
    }
    setFiles(kept);
    resetRunners();
}

void AppModel::moveFile(const QUuid &draggedId, const QUuid &beforeId)
{
    if (draggedId == beforeId)
        return;
    const qsizetype from = indexOfFile(draggedId);
    if (from < 0)
        return;
    QList<FileItem> reordered = m_files;
    const FileItem dragged = reordered.takeAt(from);
    qsizetype to = -1;
    for (qsizetype i = 0; i < reordered.size(); ++i) {
        if (reordered.at(i).id == beforeId) {
            to = i;
            break;
        }
    }
    reordered.insert(to < 0 ? from : to, dragged);
    setFiles(reordered);
    resetRunners();
}

void AppModel::clearFiles()
{
    m_intake->invalidate(); // files still being read for the list would refill it
    if (m_files.isEmpty())
        return;
    m_tools.commitPendingEdits();
    setFiles({});
    setScannedFolder({});
    resetRunners();
    m_tools.resetEditorsOnClear();
}

void AppModel::sortFiles(FileSort sort)
{
    // One announcement per sort, also when the order stays: the menu asked for it.
    m_files = FileSorts::sorted(m_files, sort);
    Q_EMIT filesChanged();
}

qsizetype AppModel::indexOfFile(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files.at(i).id == id)
            return i;
    }
    return -1;
}

void AppModel::probeMetadata(const QList<FileItem> &items)
{
    for (const FileItem &item : items) {
        switch (item.kind) {
        case FileKind::video:
        case FileKind::audio:
            startProbe<MediaProbe::Info>(item, m_environment.mediaProbe, &AppModel::applyMetadata);
            break;
        case FileKind::image:
            startProbe<QSizeF>(item, m_environment.imageProbe, &AppModel::applyPixelSize);
            break;
        case FileKind::pdf:
            startProbe<int>(item, m_environment.pdfProbe, &AppModel::applyPageCount);
            break;
        case FileKind::document:
            break;
        }
    }
}

template <class Value>
void AppModel::startProbe(const FileItem &item, AppModelEnvironment::Probe<Value> probe,
                          void (AppModel::*apply)(const QUuid &, const Value &))
{
    const CancelToken token;
    m_pendingProbes.insert(item.id, token);
    QPointer<AppModel> self(this);
    enqueueProbe([self, token, probe = std::move(probe), apply, id = item.id, url = item.url] {
        // A file that left the list while its probe waited in the queue is not probed at all, and one that
        // leaves while it is probed stops the probe.
        std::optional<Value> value;
        if (!token.isCancelled())
            value = probe(url, token);
        // The application object outlives the model; the model is checked on the GUI thread, where it dies.
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [self, apply, id, value = std::move(value)] {
                if (!self)
                    return;
                self->probeReturned(id);
                if (value)
                    (self.data()->*apply)(id, *value);
            },
            Qt::QueuedConnection);
    });
}

namespace {

/// Runs the next queued probe, then queues itself again behind whatever else waits for the light lane, so
/// a large drop's probes hold none of its threads from a drag's look or a key frame for longer than one
/// probe. The last drainer to find the queue empty or closed says so.
template <class Queue>
void probeNext(const std::shared_ptr<Queue> &queue)
{
    std::function<void()> next;
    {
        const std::lock_guard lock(queue->mutex);
        if (queue->closed || queue->work.empty()) {
            if (--queue->drainers == 0)
                queue->drained.notify_all();
            return;
        }
        next = std::move(queue->work.front());
        queue->work.pop_front();
    }
    next();
    BackgroundWork::lane(BackgroundWork::Lane::light).start([queue] { probeNext(queue); });
}

} // namespace

struct AppModel::ProbeQueue {
    std::mutex mutex;
    std::condition_variable drained; // the last drainer returned
    std::deque<std::function<void()>> work;
    int drainers = 0;
    bool closed = false;
};

std::shared_ptr<AppModel::ProbeQueue> AppModel::makeProbeQueue()
{
    return std::make_shared<ProbeQueue>();
}

void AppModel::enqueueProbe(std::function<void()> work)
{
    // A large drop queues thousands of probes: they wait in one list that a few pool threads drain, instead
    // of one pool task each, whose start-up cost on the GUI thread would add up to as much as the listing.
    bool startDrainer = false;
    {
        const std::lock_guard lock(m_probeQueue->mutex);
        m_probeQueue->work.push_back(std::move(work));
        if (m_probeQueue->drainers < BackgroundWork::lane(BackgroundWork::Lane::light).maxThreadCount()) {
            ++m_probeQueue->drainers;
            startDrainer = true;
        }
    }
    if (!startDrainer)
        return;
    BackgroundWork::lane(BackgroundWork::Lane::light).start([queue = m_probeQueue] { probeNext(queue); });
}

void AppModel::closeProbeQueue()
{
    std::unique_lock lock(m_probeQueue->mutex);
    m_probeQueue->closed = true;
    m_probeQueue->work.clear();
    // The probes call into what the environment gave, which goes with the model.
    m_probeQueue->drained.wait(lock, [this] { return m_probeQueue->drainers == 0; });
}

void AppModel::probeReturned(const QUuid &id)
{
    m_pendingProbes.remove(id);
}

void AppModel::forgetProbesOfRemovedFiles()
{
    if (m_pendingProbes.isEmpty())
        return;
    QSet<QUuid> listed;
    listed.reserve(m_files.size());
    for (const FileItem &file : std::as_const(m_files))
        listed.insert(file.id);
    for (auto it = m_pendingProbes.begin(); it != m_pendingProbes.end();) {
        if (listed.contains(it.key())) {
            ++it;
        } else {
            it.value().cancel();
            it = m_pendingProbes.erase(it);
        }
    }
}

void AppModel::applyPixelSize(const QUuid &id, const QSizeF &size)
{
    const qsizetype row = indexOfFile(id);
    if (row < 0)
        return;
    m_files[row].pixelSize = size;
    Q_EMIT fileUpdated(id);
}

void AppModel::applyPageCount(const QUuid &id, const int &count)
{
    const qsizetype row = indexOfFile(id);
    if (row < 0)
        return;
    m_files[row].pageCount = count;
    Q_EMIT fileUpdated(id);
}

void AppModel::applyMetadata(const QUuid &id, const MediaProbe::Info &info)
{
    const qsizetype row = indexOfFile(id);
    if (row < 0)
        return;
    FileItem &file = m_files[row];
    // A raw stream gives no duration (NaN): the file keeps none rather than a length that sorts and shows
    // as garbage.
    file.durationSeconds = std::isfinite(info.duration) ? std::optional<double>(info.duration) : std::nullopt;
    file.pixelSize = info.pixelSize;
    file.codecSummary = info.codec;
    Q_EMIT fileUpdated(id);
}
