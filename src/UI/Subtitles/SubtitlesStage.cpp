/*
 * Chooses which view fills the subtitle tool's main area. The choice is not stored: screen()
 * derives it from the runner and the file list, and refresh() hands that name to the swap host
 * along with a factory for the matching view. File changes and the runner's state signals all lead
 * back to refresh(), whereas drag changes only touch the drop prompt.
 */
#include "UI/Subtitles/SubtitlesStage.h"

#include "UI/Components/ToolEmptyState.h"
#include "UI/Stage/StageContext.h"
#include "UI/Subtitles/SubtitlesEditor.h"
#include "UI/Subtitles/SubtitlesReport.h"

#include "App/AppModel.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Engine/JobRunner.h"

#include <QShortcut>
#include <QVBoxLayout>

SubtitlesStage::SubtitlesStage(const ToolStageInputs &inputs, AppModel &app, QUndoStack &undo, SubtitlesModel &subtitles,
                               QWidget *parent)
    : QWidget(parent), m_inputs(inputs), m_app(app), m_undo(undo), m_subs(subtitles), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("subtitlesStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);

    auto *remove = new QShortcut(QKeySequence::Delete, this);
    // Delete acts only while the focus is in this widget or one of its children, not elsewhere in
    // the window.
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, &SubtitlesStage::deleteCommand);

    StageContext &context = inputs.context;
    connect(&context, &StageContext::filesChanged, this, &SubtitlesStage::refresh);
    connect(&context, &StageContext::dragChanged, this, [this] {
        if (auto *empty = qobject_cast<ToolEmptyState *>(m_host->current()))
            empty->setDropTarget(m_inputs.context.hasAcceptableDrag());
    });
    const JobRunner *runner = subtitles.runner();
    connect(runner, &JobRunner::isRunningChanged, this, &SubtitlesStage::refresh);
    connect(runner, &JobRunner::isFinishedChanged, this, &SubtitlesStage::refresh);
    refresh();
}

QString SubtitlesStage::screen() const
{
    // The runner is asked before the files, so a report outlives its clips: a finished run with an
    // empty list gives "finished", not "empty".
    const JobRunner *runner = m_subs.runner();
    if (runner->isRunning())
        return QStringLiteral("running");
    if (runner->isFinished())
        return QStringLiteral("finished");
    return m_inputs.context.files().isEmpty() ? QStringLiteral("empty") : QStringLiteral("editor");
}

QWidget *SubtitlesStage::current() const { return m_host->current(); }

void SubtitlesStage::refresh()
{
    const QString screen = this->screen();
    // The editor stays while the clips change: it follows the first one itself.
    m_host->show(screen, [this, screen](QWidget *parent) -> QWidget * {
        if (screen == QLatin1String("empty")) {
            StageContext &context = m_inputs.context;
            auto *empty = new ToolEmptyState({m_inputs.tool, QStringLiteral("Drop a video to add subtitles"),
                                              QStringLiteral("MP4 · MOV · M4V"), [&context] { context.presentOpenPanel(); }, {}},
                                             parent);
            // A drag may already be under way when the prompt is built, so its state is read once
            // here; later changes arrive through dragChanged.
            empty->setDropTarget(context.hasAcceptableDrag());
            return empty;
        }
        if (screen == QLatin1String("editor"))
            return new SubtitlesEditor(m_app, m_subs, m_undo, m_inputs.services, parent);
        // Reached for both "running" and "finished".
        return new SubtitlesReport(m_inputs.tool, m_app, m_subs, m_inputs.services, parent);
    });
}

void SubtitlesStage::deleteCommand()
{
    // Clearing the list while a batch runs would cancel it and lose its outputs.
    if (screen() == QLatin1String("empty") || m_subs.runner()->isRunning() || m_inputs.context.isAnyRunActive())
        return;
    m_inputs.context.clearFiles();
}
