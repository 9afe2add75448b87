#pragma once

#include "UI/Stage/QueueTypes.h"
#include "UI/Stage/StageContext.h"
#include "UI/Stage/StageServices.h"

#include "DesignSystem/Kit/Factory.h"
#include "Engine/JobRunner.h"
#include "Model/Tool.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class FilePreview;
class JobQueueModel;
class QueueCard;
class WorkingOverlay;
class ToolEmptyState;

namespace pv {
class Label;
class SwapHost;
} // namespace pv

/// The middle of a job-based tool screen. From the working files and the tool's runner it shows, one at a
/// time: the empty drop prompt; for one file its preview (or the tool's editor), then the preview dimmed under
/// a progress ring while the job runs, then the result (the result hero, the caller's own view or the failure
/// card); for a batch the queue card. It holds no state of its own: every change of the files or the runner
/// recomputes what shows, and a progress tick updates the ring or one queue row in place (the queue's rows
/// are a `JobQueueModel` over the runner and, before a batch, the files). The Delete key
/// clears the files, except while any tool's batch runs (it would cancel that batch and lose its outputs).
/// GUI thread; the context, runner and services outlive the stage.
class JobStage final : public QWidget {
    Q_OBJECT

public:
    using ResultFactory =
        std::function<QWidget *(const FileResult &, const FileItem &, const QList<Tool> &, QWidget *parent)>;

    struct Spec {
        Tool tool;
        QString emptyPrompt;
        std::optional<QString> formats;
        QString workingTitle;
        /// The working title as the tool's options give it now; absent: `workingTitle`, fixed.
        std::function<QString()> workingTitleOf;
        bool batches = true;   ///< the files are separate jobs of one batch
        bool editsBatch = false; ///< the editor sets up the whole batch: shown instead of the queue before a run
        std::optional<FileItem> subject; ///< the file the stage is about, when not the first of the list
        /// The file the stage is about as the list gives it now (e.g. its first video); wins over `subject`.
        std::function<std::optional<FileItem>()> subjectOf;
        QStringList keepGoing;           ///< follow-up tool ids after a single result, in order
        std::function<std::optional<qint64>(const FileItem &)> estimate; ///< expected output size; none by default
        /// The outputs are smaller versions of the same content (the compress tools): the queue's "Saved" figure
        /// and the hero's "% smaller" show. Off, a size saving would misstate what another tool made.
        bool showsSaving = false;
        ResultFactory result; ///< absent: the result hero
        pv::Factory editor;   ///< absent: the file's preview
    };

    JobStage(StageContext &context, JobRunner &runner, StageServices services, Spec spec, QWidget *parent = nullptr);

    /// The key of the state shown now ("empty", "queue", "preview:<id>", "running:<id>", "hero:<id>", …).
    QString stateKey() const;
    /// The view shown now.
    QWidget *current() const;
    /// The keep-going tools: the catalogue's tool for each id, unknown ids skipped.
    QList<Tool> keepGoingTools() const;
    /// The platform's delete command: clears the files unless the stage is empty or any batch runs.
    void deleteCommand();
    /// The tool's options changed: the working title and the estimates are read again and shown in place,
    /// without rebuilding what is on screen. Connect the tool model's `optionsChanged` here.
    void refreshOptions();
    /// The working title the options give now.
    QString workingTitle() const;

private:
    void refresh();
    void itemChanged(int row);
    std::optional<FileItem> file() const;
    void showSingle();
    void showQueue();
    void refreshOverlay();

    StageContext &m_context;
    JobRunner &m_runner;
    StageServices m_services;
    Spec m_spec;
    JobQueueModel *m_queueRows;
    pv::SwapHost *m_host;
    QPointer<ToolEmptyState> m_empty;
    QPointer<QueueCard> m_queue;
    QPointer<WorkingOverlay> m_overlay;
};
