/*
 * Finds duplicates in a background run and keeps the groups, from which saveUnique() copies the
 * keepers and ungrouped files and removeDuplicates() sends the other members to the Trash. Groups
 * refer to files by id, so methods that need the files take the current list and pass over ids it
 * lacks. The analysis also records each file's address, size and modification time, which removal
 * compares with the disk. A new analysis or a reset clears these results together, so groups and
 * records come from the same run.
 */
#include "App/AI/FindDuplicatesModel.h"

#include "App/AI/AiLogging.h"
#include "App/AI/DuplicateTrash.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Desktop/Trash.h"
#include "Tools/AI/FindDuplicates/CopyFileJob.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

// If an id occurs twice, the later file replaces the earlier one.
QHash<QUuid, FileItem> byId(const QList<FileItem> &files)
{
    QHash<QUuid, FileItem> index;
    for (const FileItem &file : files)
        index.insert(file.id, file);
    return index;
}

} // namespace

bool FindDuplicatesModel::moveToTrash(const QString &path)
{
    return pv::moveToTrash(path);
}

FindDuplicatesModel::FindDuplicatesModel(QObject *parent) : FindDuplicatesModel(OutputPolicy(), parent) {}

FindDuplicatesModel::FindDuplicatesModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent), m_analysis(BackgroundWork::Lane::lengthy, this),
      m_removal(BackgroundWork::Lane::lengthy, this), m_progressTimer(new QTimer(this))
{
    m_progressTimer->setInterval(kProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &FindDuplicatesModel::reportProgress);
}

FindDuplicatesModel::~FindDuplicatesModel() = default;

void FindDuplicatesModel::setOptions(const FindDuplicatesOptions &options)
{
    storeOptions(m_options, options);
}

void FindDuplicatesModel::setAction(DedupeAction action)
{
    if (storeIfChanged(m_action, action))
        Q_EMIT actionChanged();
}

// Counts the ids in the groups, while duplicateFiles() leaves out those missing from the list it
// is given, so the two can differ once files are taken out.
int FindDuplicatesModel::duplicateCount() const
{
    int count = 0;
    for (const DuplicateFinder::Group &group : m_groups)
        count += static_cast<int>(group.duplicateIDs().size());
    return count;
}

// Adds up the sizes recorded in the list, without looking at the disk: with a 4 MB keeper and
// duplicates of 3 MB and 2 MB, the result is 5 MB.
qint64 FindDuplicatesModel::reclaimableBytes(const QList<FileItem> &files) const
{
    qint64 total = 0;
    for (const FileItem &file : duplicateFiles(files))
        total += file.byteSize;
    return total;
}

QList<FileItem> FindDuplicatesModel::duplicateFiles(const QList<FileItem> &files) const
{
    const QHash<QUuid, FileItem> index = byId(files);
    QList<FileItem> duplicates;
    for (const DuplicateFinder::Group &group : m_groups) {
        for (const QUuid &id : group.duplicateIDs()) {
            if (const auto file = index.constFind(id); file != index.cend())
                duplicates.append(*file);
        }
    }
    return duplicates;
}

void FindDuplicatesModel::prepare(const QList<FileItem> &files)
{
    if (files.isEmpty()) {
        reset();
        return;
    }
    QList<QUuid> ids;
    for (const FileItem &file : files)
        ids.append(file.id);
    // The ids are compared in order, so the same files rearranged are analysed again. They are
    // recorded when an analysis starts, so calling this again while it runs does not restart it.
    if (ids == m_analyzedFileIDs && m_analyzedSensitivity == m_options.sensitivity)
        return;
    analyze(files);
}

void FindDuplicatesModel::analyze(const QList<FileItem> &files)
{
    // A removal already under way still finishes its files, but its outcome no longer reaches the
    // model; the removing flag is therefore cleared here.
    m_removal.invalidate();
    setGroups({});
    m_uniqueIDs.clear();
    m_analysed.clear();
    setRemoving(false);
    setRemoveOutcome(std::nullopt);
    setPhase(Phase::analyzing(0));
    m_analyzedFileIDs.clear();
    for (const FileItem &file : files)
        m_analyzedFileIDs.append(file.id);
    // The run and the record use this one copy, so changing the option during the analysis makes
    // the next prepare() see a difference.
    const DuplicateSensitivity sensitivity = m_options.sensitivity;
    m_analyzedSensitivity = sensitivity;

    // The worker writes the fraction and the GUI thread reads it on a timer, hence the atomic.
    // Each analysis gets its own, so an earlier run that is still winding down cannot disturb the
    // new one's progress.
    auto progress = std::make_shared<std::atomic<double>>(0.0);
    m_progress = progress;
    m_progressTimer->start();
    m_analysis.run<Analysis>(
        [files, sensitivity, progress, finder = m_finder](const CancelToken &cancel) {
            Analysis analysis;
            // What each file is now, before it is read: the move to the Trash compares against it.
            for (const FileItem &file : files) {
                const QFileInfo info(file.url.toLocalFile());
                analysis.files.insert(file.id, {file.url, info.size(), info.lastModified()});
            }
            // The finder is a copy taken at the start, and it learns of a cancellation by calling
            // the last function.
            analysis.result = finder(
                files, sensitivity, &DuplicateFinder::largestFile,
                [progress](double fraction) { progress->store(fraction); },
                [cancel] { return cancel.isCancelled(); });
            return analysis;
        },
        [this](Analysis analysis) {
            reportProgress();
            m_progressTimer->stop();
            // The unique ids and file records are stored before setGroups() signals, so a listener
            // that acts on the new groups finds the data that goes with them.
            m_uniqueIDs = analysis.result.uniqueIDs;
            m_analysed = std::move(analysis.files);
            setGroups(analysis.result.groups);
            setPhase(Phase::ready());
        },
        [this](std::exception_ptr error) {
            m_progressTimer->stop();
            qCWarning(lcAiTools).noquote() << "The duplicate analysis failed:" << Error::describe(error);
            setPhase(Phase::failed(ToolError::userMessage(error)));
        });
}

// Takes effect with the next analysis; one already running keeps its own copy.
void FindDuplicatesModel::setFinder(Finder finder)
{
    m_finder = std::move(finder);
}

void FindDuplicatesModel::cancelAnalysis()
{
    m_analysis.invalidate();
    m_progressTimer->stop();
    setPhase(Phase::idle());
    // With the ids forgotten, prepare() analyses the same files again instead of taking them as
    // done.
    m_analyzedFileIDs.clear();
}

void FindDuplicatesModel::reset()
{
    m_analysis.invalidate();
    m_removal.invalidate();
    m_progressTimer->stop();
    setGroups({});
    m_uniqueIDs.clear();
    m_analysed.clear();
    m_analyzedFileIDs.clear();
    m_analyzedSensitivity.reset();
    setRemoving(false);
    setRemoveOutcome(std::nullopt);
    setPhase(Phase::idle());
}

void FindDuplicatesModel::reportProgress()
{
    // The phase check stops a late timer tick from turning a finished, failed or cancelled
    // analysis back into a running one.
    if (isAnalyzing() && m_progress)
        setPhase(Phase::analyzing(m_progress->load()));
}

// An unknown group, a file outside the group or the present keeper changes nothing and sends no
// signal.
void FindDuplicatesModel::setKeeper(const QUuid &groupID, const QUuid &fileID)
{
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).id != groupID)
            continue;
        if (!m_groups.at(i).fileIDs.contains(fileID) || m_groups.at(i).keeperID == fileID)
            return;
        // at() above only reads; this is the one access that may detach the shared list, made when
        // there is a change to store.
        m_groups[i].keeperID = fileID;
        Q_EMIT groupsChanged();
        return;
    }
}

void FindDuplicatesModel::saveUnique(const QList<FileItem> &files)
{
    const QHash<QUuid, FileItem> index = byId(files);
    QList<FileItem> kept;
    const auto keep = [&](const QUuid &id) {
        if (const auto file = index.constFind(id); file != index.cend())
            kept.append(*file);
    };
    // The batch runs keepers first, in group order, then the files that belong to no group.
    for (const DuplicateFinder::Group &group : std::as_const(m_groups))
        keep(group.keeperID);
    for (const QUuid &id : std::as_const(m_uniqueIDs))
        keep(id);
    if (kept.isEmpty())
        return;
    startEach<CopyFileJob>(kept);
}

void FindDuplicatesModel::removeDuplicates(const QList<FileItem> &files, Trash trash)
{
    // Only files of the last analysis, as it saw them; each with its group's keeper.
    struct Pending {
        DuplicateTrash::Candidate candidate;
        qint64 recordedSize = 0;
    };
    // The keepers are noted now, so a setKeeper() call during the pass does not affect the files
    // already chosen.
    QHash<QUuid, QUuid> keeperOf;
    for (const DuplicateFinder::Group &group : std::as_const(m_groups)) {
        for (const QUuid &id : group.duplicateIDs())
            keeperOf.insert(id, group.keeperID);
    }
    QList<Pending> pending;
    for (const FileItem &file : duplicateFiles(files)) {
        const auto seen = m_analysed.constFind(file.id);
        const auto keeper = m_analysed.constFind(keeperOf.value(file.id));
        // Left out without being counted as failures: files the analysis did not record, files
        // whose address has changed since, and files whose keeper has no record.
        if (seen == m_analysed.cend() || seen->url != file.url || keeper == m_analysed.cend())
            continue;
        // Two sizes travel along: the one seen on disk for the check, and the list's for the freed
        // total, which matches the figure from reclaimableBytes().
        pending.append({{file.url.toLocalFile(), seen->size, seen->modified, keeper->url.toLocalFile()}, file.byteSize});
    }
    if (pending.isEmpty())
        return;
    setRemoving(true);
    setRemoveOutcome(std::nullopt);
    m_removal.run<RemoveOutcome>(
        // Once begun, the pass goes to its end: a move to the Trash is not cancelled half way.
        [pending, trash](const CancelToken &) {
            RemoveOutcome outcome;
            for (const Pending &file : pending) {
                // Checked just before each file's own move, not once for all of them, because the
                // earlier moves take time in which files can change.
                const std::optional<QString> keep = DuplicateTrash::reasonToKeep(file.candidate);
                if (keep)
                    qCWarning(lcAiTools).noquote() << "Kept" << file.candidate.path << "out of the Trash:" << *keep;
                if (!keep && trash(file.candidate.path)) {
                    ++outcome.movedCount;
                    outcome.freedBytes += file.recordedSize;
                } else {
                    if (!keep)
                        qCWarning(lcAiTools).noquote() << "Could not move" << file.candidate.path << "to the Trash";
                    // Files kept on purpose count here too: of three files, one changed and one
                    // refused by the Trash give one moved and two failed.
                    ++outcome.failedCount;
                }
            }
            return outcome;
        },
        [this](RemoveOutcome outcome) {
            setRemoving(false);
            setRemoveOutcome(outcome);
        });
}

void FindDuplicatesModel::setPhase(const Phase &phase)
{
    if (storeIfChanged(m_phase, phase))
        Q_EMIT phaseChanged();
}

// Signals on each call without comparing, unlike the other setters here.
void FindDuplicatesModel::setGroups(QList<DuplicateFinder::Group> groups)
{
    m_groups = std::move(groups);
    Q_EMIT groupsChanged();
}

void FindDuplicatesModel::setRemoving(bool removing)
{
    if (storeIfChanged(m_isRemoving, removing))
        Q_EMIT isRemovingChanged();
}

void FindDuplicatesModel::setRemoveOutcome(std::optional<RemoveOutcome> outcome)
{
    if (storeIfChanged(m_removeOutcome, std::move(outcome)))
        Q_EMIT removeOutcomeChanged();
}
