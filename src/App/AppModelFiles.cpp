// The input list of the application model: its edits and the background probes that fill in its facts.

#include "App/AppModel.h"

#include "App/Background/BackgroundWork.h"
#include "App/Background/FileProbes.h"

#include <cmath>

// Edits the model's list of input files and fills in facts about them from background probes.
// Removing, moving and clearing hand a new list to setFiles and then reset the runners, while a
// sort reorders m_files in place and emits filesChanged itself. probeMetadata starts one probe
// suited to the file's kind, and its answer comes back tagged with the file's id. The apply
// methods look up the row again at that moment, because the list may have been reordered or
// shortened meanwhile, and drop the answer if the file has gone.
void AppModel::removeFile(const QUuid &id)
{
    removeFiles({id});
}

void AppModel::removeFiles(const QSet<QUuid> &ids)
{
    // Pending edits are committed while the old list is still in place, before the new one
    // replaces it.
    m_tools.commitPendingEdits();
    QList<FileItem> kept;
    for (const FileItem &file : std::as_const(m_files)) {
        if (!ids.contains(file.id))
            kept.append(file);
    }
    setFiles(kept);
    resetRunners();
}

// Puts the dragged file directly before another one. An unknown dragged id, or a file dropped on
// itself, leaves the list alone.
void AppModel::moveFile(const QUuid &draggedId, const QUuid &beforeId)
{
    if (draggedId == beforeId)
        return;
    const qsizetype from = indexOfFile(draggedId);
    if (from < 0)
        return;
    QList<FileItem> reordered = m_files;
    const FileItem dragged = reordered.takeAt(from);
    // The target is searched for after the dragged file was taken out, so the index already fits
    // the shortened list. Moving A before C in A, B, C searches B, C, finds 1 and gives B, A, C.
    // An unknown target keeps -1, and the file goes back to its old place.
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

// The intake is invalidated before the test for an empty list, since a read may be under way while
// nothing is listed yet.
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
        const QUuid id = item.id;
        switch (item.kind) {
        case FileKind::video:
        case FileKind::audio:
            // The callback captures the id rather than a row or a reference into m_files, as
            // either could be stale by the time the probe answers.
            m_probes->start<MediaProbe::Info>(id, item.url, m_environment.mediaProbe,
                                              [this, id](const MediaProbe::Info &info) { applyMetadata(id, info); });
            break;
        case FileKind::image:
            m_probes->start<QSizeF>(id, item.url, m_environment.imageProbe,
                                    [this, id](const QSizeF &size) { applyPixelSize(id, size); });
            break;
        case FileKind::pdf:
            m_probes->start<int>(id, item.url, m_environment.pdfProbe,
                                 [this, id](const int &count) { applyPageCount(id, count); });
            break;
        // Documents have no probe, so no fact is filled in for them here.
        case FileKind::document:
            break;
        }
    }
}

void AppModel::forgetProbesOfRemovedFiles()
{
    if (m_probes->isIdle())
        return;
    // Works from the list as it stands now, so it has to run after m_files has changed.
    QSet<QUuid> listed;
    listed.reserve(m_files.size());
    for (const FileItem &file : std::as_const(m_files))
        listed.insert(file.id);
    m_probes->forgetAllBut(listed);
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
