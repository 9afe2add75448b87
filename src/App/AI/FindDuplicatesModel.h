#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/AI/FindDuplicates/DuplicateFinder.h"
#include "Tools/AI/FindDuplicates/FindDuplicatesOptions.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

/// The find-duplicates tool: analyses the photos of the working list for exact or near-identical copies,
/// keeps the duplicate groups with one keeper each (the user may pick another), then either moves every
/// duplicate to the Trash or copies one file of each set into the results folder (its runner does only
/// that). The move to the Trash is the one place where the application changes the user's own files, so it
/// takes only files of the last analysis that are unchanged since (same size and modification time) and
/// never one that is the same file as its group's keeper (a link to it, or the same path).
///
/// The analysis and the move run on the pool; an analysis publishes its progress at most every 120 ms, and
/// the result of an abandoned analysis or a move that a newer analysis or a reset overtook is dropped. GUI
/// thread.
class FindDuplicatesModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(FindDuplicatesOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(DedupeAction action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY phaseChanged)
    Q_PROPERTY(bool hasDuplicates READ hasDuplicates NOTIFY groupsChanged)
    Q_PROPERTY(bool isRemoving READ isRemoving NOTIFY isRemovingChanged)

public:
    /// Where the analysis stands: idle, analysing with its progress (0 to 1), ready, or failed with the
    /// sentence shown. Equal when the case and its payload are equal.
    class Phase {
    public:
        enum class Kind { idle, analyzing, ready, failed };
        static Phase idle() { return Phase(Kind::idle, 0, {}); }
        static Phase analyzing(double progress) { return Phase(Kind::analyzing, progress, {}); }
        static Phase ready() { return Phase(Kind::ready, 0, {}); }
        static Phase failed(QString message) { return Phase(Kind::failed, 0, std::move(message)); }
        Phase() = default;
        Kind kind() const { return m_kind; }
        double progress() const { return m_progress; }
        const QString &message() const { return m_message; }
        bool operator==(const Phase &) const = default;

    private:
        Phase(Kind kind, double progress, QString message)
            : m_kind(kind), m_progress(progress), m_message(std::move(message))
        {
        }
        Kind m_kind = Kind::idle;
        double m_progress = 0;
        QString m_message;
    };

    /// What the last move to the Trash did: files moved, the sum of their recorded sizes, files not moved.
    struct RemoveOutcome {
        int movedCount = 0;
        qint64 freedBytes = 0;
        int failedCount = 0;

        bool operator==(const RemoveOutcome &) const = default;
    };

    /// Moves one file to the Trash and says whether it went. Called on a worker, one file at a time.
    using Trash = std::function<bool(const QString &path)>;
    /// The desktop's Trash (`pv::moveToTrash`): true only when the file went into a Trash.
    static bool moveToTrash(const QString &path);

    /// How an analysis groups the files; called on a worker with `DuplicateFinder::analyze`'s arguments.
    using Finder = std::function<DuplicateFinder::Result(
        const QList<FileItem> &files, DuplicateSensitivity sensitivity, const DuplicateFinder::Keeper &keeper,
        const std::function<void(double)> &progress, const std::function<bool()> &isCancelled)>;

    /// How often a running analysis publishes its progress.
    static constexpr int kProgressIntervalMs = 120;

    explicit FindDuplicatesModel(QObject *parent = nullptr);
    FindDuplicatesModel(const OutputPolicy &outputs, QObject *parent);
    ~FindDuplicatesModel() override;

    const FindDuplicatesOptions &options() const { return m_options; }
    void setOptions(const FindDuplicatesOptions &options);
    DedupeAction action() const { return m_action; }
    void setAction(DedupeAction action);

    const Phase &phase() const { return m_phase; }
    bool isAnalyzing() const { return m_phase.kind() == Phase::Kind::analyzing; }
    /// The duplicate sets of the last finished analysis.
    const QList<DuplicateFinder::Group> &groups() const { return m_groups; }
    const QList<QUuid> &uniqueIDs() const { return m_uniqueIDs; }
    bool hasDuplicates() const { return !m_groups.isEmpty(); }
    /// Every group's members other than its keeper, counted.
    int duplicateCount() const;
    bool isRemoving() const { return m_isRemoving; }
    const std::optional<RemoveOutcome> &removeOutcome() const { return m_removeOutcome; }

    /// The recorded sizes of the duplicates found in `files`, added up.
    qint64 reclaimableBytes(const QList<FileItem> &files) const;
    /// The duplicates found in `files`, in group order and, within a group, in its order without the keeper.
    QList<FileItem> duplicateFiles(const QList<FileItem> &files) const;

    /// Analyses `files` unless the last analysis was of the same files in the same order with the same
    /// sensitivity; an empty list returns to the empty, idle state.
    void prepare(const QList<FileItem> &files);
    /// Uses `finder` for the analyses that start from now on (`DuplicateFinder::analyze` until then).
    void setFinder(Finder finder);
    /// Stops the analysis; the next `prepare` analyses again, even the same files.
    void cancelAnalysis();
    /// Makes `fileID` the keeper of group `groupID`; nothing when either does not fit.
    void setKeeper(const QUuid &groupID, const QUuid &fileID);

    /// Copies each group's keeper, then every unique file, into the results folder; nothing is removed.
    void saveUnique(const QList<FileItem> &files);
    /// Moves the duplicates of `files` to the Trash with `trash` on the pool, then sets `removeOutcome`.
    void removeDuplicates(const QList<FileItem> &files, Trash trash = &FindDuplicatesModel::moveToTrash);

Q_SIGNALS:
    void actionChanged();
    void phaseChanged();
    void groupsChanged();
    void isRemovingChanged();
    void removeOutcomeChanged();

private:
    /// What the analysis saw of a file, so the move to the Trash can tell it is still the same file.
    struct AnalysedFile {
        QUrl url;
        qint64 size = 0;
        QDateTime modified;
    };
    struct Analysis {
        DuplicateFinder::Result result;
        QHash<QUuid, AnalysedFile> files;
    };

    void analyze(const QList<FileItem> &files);
    void reset();
    void reportProgress();
    void setPhase(const Phase &phase);
    void setGroups(QList<DuplicateFinder::Group> groups);
    void setRemoving(bool removing);
    void setRemoveOutcome(std::optional<RemoveOutcome> outcome);

    FindDuplicatesOptions m_options;
    DedupeAction m_action = DedupeAction::removeDuplicates;
    Phase m_phase;
    QList<DuplicateFinder::Group> m_groups;
    QList<QUuid> m_uniqueIDs;
    QHash<QUuid, AnalysedFile> m_analysed;
    bool m_isRemoving = false;
    std::optional<RemoveOutcome> m_removeOutcome;
    QList<QUuid> m_analyzedFileIDs;
    std::optional<DuplicateSensitivity> m_analyzedSensitivity;
    Finder m_finder = &DuplicateFinder::analyze;
    std::shared_ptr<std::atomic<double>> m_progress;
    BackgroundWork m_analysis;
    BackgroundWork m_removal;
    QTimer *m_progressTimer;
};
