#pragma once

#include "UI/Stage/QueueTypes.h"
#include "UI/Stage/StageServices.h"

#include "Engine/JobRunner.h"
#include "Model/Tool.h"
#include "Tools/Video/Compress/CompressOptions.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class CompressModel;
class JobQueueModel;
class QueueCard;
class StageContext;
class ToolEmptyState;
class WorkingOverlay;
struct BatchView;
struct ToolStageInputs;

namespace pv {
class SwapHost;
}

/// The video compress tool's main area, laid out by itself rather than by the generic job stage: the empty
/// drop target; one video's preview, dimmed under the progress ring and "Compressing for WhatsApp" while it
/// works; that video's result (the saving, ready for its destination) or its failure card with "Try again";
/// or, for several videos, the queue with the predicted (then achieved) saving and, while the batch runs, the
/// time left for the whole batch on this computer. Delete clears the list unless a batch runs. Every change of
/// the files, the runner or the options is shown in place. GUI thread; the context, the model and the services
/// outlive it.
class CompressStage final : public QWidget {
    Q_OBJECT

public:
    CompressStage(const ToolStageInputs &inputs, CompressModel &compress, QWidget *parent = nullptr);

    /// The saving as the figures show it: "—" when `before` is below 1, else the whole percent saved (halves
    /// away from zero), never negative.
    static QString percent(qint64 before, qint64 after);
    /// The whole batch's time left: the first running item's estimate plus the length still pending at the
    /// pace measured on it; none until that item has an estimate, a length and a progress strictly between 0
    /// and 1.
    static std::optional<double> timeLeft(const QList<JobRunner::Item> &items);
    /// The four totals over the queue: Before, After (estimated), Saved, and Time left (running) or Files;
    /// after a batch: Before (of the files that succeeded), After, Saved and Took.
    static QList<QueueFigure> figures(const QList<QueueRow> &rows, const BatchView &batch);
    /// The destination a preset compresses for: "WhatsApp", "Discord", "Email"; none for custom.
    static std::optional<QString> purpose(CompressPreset preset);
    /// "Compressing for WhatsApp", or "Compressing" without a destination.
    static QString workingTitle(CompressPreset preset);

    /// The key of the view shown now ("empty", "queue", "preview:<id>", "running:<id>", "hero:<id>",
    /// "failed:<id>", "none").
    QString stateKey() const;
    QWidget *current() const;
    /// The platform's delete command: clears the files unless the stage is empty or any batch runs.
    void deleteCommand();

private:
    void refresh();
    void itemChanged(int row);
    void showSingle();
    void showQueue();
    void listAndRefresh();
    std::optional<qint64> estimate(const FileItem &file) const;
    QList<Tool> keepGoing() const;
    void refreshOverlay();

    StageContext &m_context;
    CompressModel &m_compress;
    JobRunner &m_runner;
    StageServices m_services;
    Tool m_tool;
    // The estimates of the listed files under the current options, by file, with the facts they were worked
    // out from: a batch of probe results recomputes only the files whose facts changed. Made before the rows
    // that ask for them.
    struct KnownEstimate {
        qint64 byteSize;
        std::optional<double> durationSeconds;
        std::optional<qint64> bytes;
    };
    mutable QHash<QUuid, KnownEstimate> m_estimates;
    JobQueueModel *m_queueRows;
    pv::SwapHost *m_host;
    QPointer<ToolEmptyState> m_empty;
    QPointer<QueueCard> m_queue;
    QPointer<WorkingOverlay> m_overlay;
};
