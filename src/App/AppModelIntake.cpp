// The intake of the application model: files dropped or chosen, the replace-audio and watermark slots, and
// the choice of the likeliest tool.

#include "App/AppModel.h"

#include "App/Background/BackgroundWork.h"
#include "Model/ToolCatalog.h"

#include <QFileInfo>
#include <QSet>

namespace {

/// Only a local URL naming a regular file (after symbolic links) is ever taken in: web addresses, folders,
/// FIFOs, sockets and devices are not.
bool namesRegularFile(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    // canonicalFilePath returns an empty string for a missing file or a dangling link, so both are
    // refused by the test below.
    const QString canonical = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !canonical.isEmpty() && QFileInfo(canonical).isFile();
}

QList<FileItem> ofKind(const QList<FileItem> &items, FileKind kind)
{
    QList<FileItem> matching;
    for (const FileItem &item : items) {
        if (item.kind == kind)
            matching.append(item);
    }
    return matching;
}

QSet<QUrl> urlsOf(const QList<FileItem> &items)
{
    QSet<QUrl> urls;
    urls.reserve(items.size());
    for (const FileItem &item : items)
        urls.insert(item.url);
    return urls;
}

// Matches by URL and not by id, so a file already in the list is recognised when it arrives again
// as a new item. With b listed, a and b give only a.
QList<FileItem> notListed(const QList<FileItem> &items, const QList<FileItem> &listed)
{
    const QSet<QUrl> listedUrls = urlsOf(listed);
    QList<FileItem> kept;
    for (const FileItem &item : items) {
        if (!listedUrls.contains(item.url))
            kept.append(item);
    }
    return kept;
}

} // namespace

// Turns URLs into list items in their given order, silently skipping those that are not regular
// files or that FileItem::fromUrl does not accept. It uses no model instance, which lets
// receiveLater and scanFolders call it from their background work.
QList<FileItem> AppModel::intakeItems(const QList<QUrl> &urls)
{
    QList<FileItem> items;
    items.reserve(urls.size());
    for (const QUrl &url : urls) {
        if (!namesRegularFile(url))
            continue;
        if (std::optional<FileItem> item = FileItem::fromUrl(url))
            items.append(std::move(*item));
    }
    return items;
}

// Takes files in at once. Invalidating first keeps an older background intake from delivering its
// items on top of these.
void AppModel::receive(const QList<QUrl> &urls, bool append)
{
    m_intake->invalidate();
    receiveItems(intakeItems(urls), append);
}

void AppModel::receiveLater(const QList<QUrl> &urls, bool append)
{
    // The drag ends now rather than when the background read is done; receiveItems ends it again
    // for callers that come straight to it.
    endDrag();
    m_intake->run<QList<FileItem>>([urls](const CancelToken &) { return intakeItems(urls); },
                                   [this, append](QList<FileItem> items) { receiveItems(items, append); });
}

// Routes new items by the selected tool: a tool with slots takes the kinds it knows, and what is
// left to the general path is appended to the list or replaces it. A replacing intake forgets the
// scanned folder even when no item was usable.
void AppModel::receiveItems(const QList<FileItem> &items, bool append)
{
    endDrag();
    if (!append)
        setScannedFolder({});
    if (items.isEmpty())
        return;

    const ToolRecord *record = m_tools.record(m_selectedToolID);
    QObject *model = m_tools.model(m_selectedToolID);
    // Without a record the route is the plain list, so the other cases can use `record` without a
    // null check.
    switch (record ? record->dropRoute : DropRoute::list) {
    case DropRoute::list: break;
    case DropRoute::videoSlotAndAudios: {
        const QList<FileItem> videos = ofKind(items, FileKind::video);
        const QList<FileItem> audios = ofKind(items, FileKind::audio);
        // The last video dropped wins. setSlotVideoItems keeps the first of what it is given,
        // hence the list of one: dropping a.mp4 and b.mp4 fills the slot with b.mp4.
        if (!videos.isEmpty())
            setSlotVideoItems({videos.last()});
        if (!audios.isEmpty())
            addSlotAudioItems(audios);
        // Returns even when neither kind was present, so a drop of only images or PDFs leaves this
        // tool's list as it is.
        return;
    }
    case DropRoute::videoSlotAndLogo: {
        const QList<FileItem> videos = ofKind(items, FileKind::video);
        const QList<FileItem> images = ofKind(items, FileKind::image);
        if (!videos.isEmpty())
            setSlotVideoItems({videos.last()});
        if (!images.isEmpty())
            record->setLogo(model, images.last().url);
        // Only a drop with neither a video nor an image goes on to the general path below.
        if (!videos.isEmpty() || !images.isEmpty()) {
            setInspectorVisible(true);
            return;
        }
        break;
    }
    case DropRoute::pdfsAndLogo: {
        const QList<FileItem> pdfs = ofKind(items, FileKind::pdf);
        const QList<FileItem> images = ofKind(items, FileKind::image);
        if (!images.isEmpty())
            record->setLogo(model, images.last().url);
        if (!pdfs.isEmpty()) {
            // `added` holds just the files new to the list, so that those already there are not
            // probed again. With two PDFs listed, dropping one of them and a new one gives three
            // files and one probe.
            QList<FileItem> added = pdfs;
            if (append && !m_files.isEmpty()) {
                added = notListed(pdfs, m_files);
                setFiles(m_files + added);
            } else {
                setFiles(pdfs);
            }
            resetRunners();
            probeMetadata(added);
            setInspectorVisible(true);
            return;
        }
        // An image alone changes the logo and leaves the file list and the runners untouched.
        if (!images.isEmpty()) {
            setInspectorVisible(true);
            return;
        }
        break;
    }
    }

    // A request to append is honoured only while m_canAppendFiles holds. refreshRunFlags clears it
    // for an empty list and during or after a run, and the items then replace the list instead.
    if (append && m_canAppendFiles) {
        appendUnlisted(items);
        return;
    }

    // An available tool stays selected whatever kinds arrive; otherwise the items choose one. If
    // they suggest none, the selection is emptied.
    const std::optional<Tool> open = selectedTool();
    if (!open || !open->isAvailable) {
        const std::optional<Tool> likeliest = mostLikelyTool(items);
        setSelectedToolID(likeliest ? likeliest->id : QString());
    }
    setFiles(items);
    // Read again, because the selection may have changed just above.
    const std::optional<Tool> chosen = selectedTool();
    setInspectorVisible(chosen && chosen->isAvailable);
    resetRunners();
    probeMetadata(items);
}

void AppModel::appendUnlisted(const QList<FileItem> &items)
{
    const QList<FileItem> kept = notListed(items, m_files);
    // When all the files are listed already, the runners are not reset, so a repeated drop costs
    // no results.
    if (kept.isEmpty())
        return;
    setFiles(m_files + kept);
    resetRunners();
    probeMetadata(kept);
}

// Picks a tool for the kind that occurs most often among the items: three images and one PDF lead
// to the image tools. Returns nothing for no items or when the catalog lists no tool for that
// kind.
std::optional<Tool> AppModel::mostLikelyTool(const QList<FileItem> &items) const
{
    if (items.isEmpty())
        return std::nullopt;
    QMap<FileKind, int> counts;
    for (const FileItem &item : items)
        ++counts[item.kind];
    // Among tied kinds the one declared first wins, so the choice is the same on every run.
    FileKind likeliest = counts.firstKey();
    // The strict comparison moves on only for a higher count, and QMap iterates in key order,
    // which together give the tie rule above.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(likeliest))
            likeliest = it.key();
    }
    const QList<Tool> candidates = ToolCatalog::listed(likeliest, ToolCatalog::listsPlannedTools);
    for (const Tool &tool : candidates) {
        if (tool.isAvailable)
            return tool;
    }
    // With no available tool, the first listed one is still returned, so the result may be a tool
    // that cannot run; receiveItems checks isAvailable before showing the inspector.
    if (!candidates.isEmpty())
        return candidates.first();
    return std::nullopt;
}

// Feeds a result into a next tool. The tool is selected first, because receive routes the file by
// the current selection; the output then goes in as a replacement, not an addition.
void AppModel::keepGoing(const Tool &tool, const FileResult &result)
{
    select(tool);
    receive({result.outputURL}, false);
}

void AppModel::setSlotVideo(const QList<QUrl> &urls)
{
    setSlotVideoItems(intakeItems(urls));
}

void AppModel::addSlotAudios(const QList<QUrl> &urls)
{
    addSlotAudioItems(intakeItems(urls));
}

// Replaces the listed video and keeps files of other kinds. With v1 and a1 listed, giving v2
// leaves a1, v2. Items without a video change nothing, so the slot is not emptied by a wrong
// choice.
void AppModel::setSlotVideoItems(const QList<FileItem> &items)
{
    const QList<FileItem> videos = ofKind(items, FileKind::video);
    if (videos.isEmpty())
        return;
    QList<FileItem> kept;
    for (const FileItem &file : std::as_const(m_files)) {
        if (file.kind != FileKind::video)
            kept.append(file);
    }
    kept.append(videos.first());
    setFiles(kept);
    resetRunners();
    probeMetadata({videos.first()});
}

// Adds to the audios already listed, unlike the video slot, which holds one file.
void AppModel::addSlotAudioItems(const QList<FileItem> &items)
{
    const QList<FileItem> added = notListed(ofKind(items, FileKind::audio), m_files);
    if (added.isEmpty())
        return;
    setFiles(m_files + added);
    resetRunners();
    probeMetadata(added);
}
