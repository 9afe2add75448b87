/*
 * Picks the screen to show from the runner's state and the file list, and turns key presses into
 * calls on the pages model. File and runner changes both end in `refresh`, which first brings the
 * model in step with the files and then has the host show the screen named by `screen()`. Drag
 * changes skip that path and only update the drop highlight of the empty state.
 */
#include "UI/PDF/PdfPagesStage.h"

#include "UI/Components/ToolEmptyState.h"
#include "UI/PDF/PdfPagesEditor.h"
#include "UI/PDF/PdfPagesProgress.h"
#include "UI/Stage/StageContext.h"

#include "App/AppModel.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "Engine/JobRunner.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

PdfPagesStage::PdfPagesStage(const ToolStageInputs &inputs, AppModel &app, PdfPagesModel &pages, QWidget *parent)
    : QWidget(parent), m_inputs(inputs), m_app(app), m_pages(pages), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("pdfPagesStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);

    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("selectAll"), [&pages] { pages.selectAll(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("rotateRight"), [&pages] { pages.rotate(90); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), QStringLiteral("rotateLeft"), [&pages] { pages.rotate(-90); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), QStringLiteral("undo"), [&pages] { pages.undo(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QStringLiteral("redo"), [&pages] { pages.redo(); });
    const auto remove = [this] {
        // Only the editing grid deletes: the progress and result screen shows no pages to delete.
        if (screen() == QLatin1String("editing"))
            m_pages.deleteSelected();
    };
    addShortcut(QKeySequence(Qt::Key_Delete), QStringLiteral("delete"), remove);
    addShortcut(QKeySequence(Qt::Key_Backspace), QStringLiteral("backspace"), remove);

    auto *gate = new pv::UpdateGate([this] { refresh(); }, this);
    connect(&app, &AppModel::filesChanged, gate, &pv::UpdateGate::request);
    JobRunner *runner = pages.runner();
    // The runner's signals call `refresh` directly rather than through the gate, so the host is
    // asked for the new screen before the signal returns.
    connect(runner, &JobRunner::isRunningChanged, this, &PdfPagesStage::refresh);
    connect(runner, &JobRunner::isFinishedChanged, this, &PdfPagesStage::refresh);
    connect(&inputs.context, &StageContext::dragChanged, this, [this] {
        // On every other screen the cast gives null and the drag changes nothing here.
        if (auto *empty = qobject_cast<ToolEmptyState *>(m_host->current()))
            empty->setDropTarget(m_inputs.context.hasAcceptableDrag());
    });
    refresh();
}

void PdfPagesStage::addShortcut(const QKeySequence &keys, const QString &name, std::function<void()> action)
{
    // A `QShortcut` works by default wherever the focus is in the same window, so the stage itself
    // needs no focus. As its child, the shortcut goes when the stage does.
    auto *shortcut = new QShortcut(keys, this);
    shortcut->setObjectName(QStringLiteral("pdfPagesStage.") + name);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
}

QString PdfPagesStage::screen() const
{
    // The order decides: a running job comes before a finished one, and either before the file
    // list. With files still listed after a run the answer is "finished", and "editing" comes only
    // once the runner is neither.
    const JobRunner *runner = m_pages.runner();
    if (runner->isRunning())
        return QStringLiteral("running");
    if (runner->isFinished())
        return QStringLiteral("finished");
    return m_app.files().isEmpty() ? QStringLiteral("empty") : QStringLiteral("editing");
}

QWidget *PdfPagesStage::current() const
{
    return m_host->current();
}

void PdfPagesStage::refresh()
{
    const QString screen = this->screen();
    // The empty state leaves the editor as it is, so the same files listed again bring their edits back.
    if (screen != QLatin1String("empty"))
        m_pages.sync(m_app.files());
    // The same value serves as the host's key and, captured by copy, as what the factory branches
    // on, so the widget built matches the name it is shown under.
    m_host->show(screen, [this, screen](QWidget *parent) -> QWidget * {
        if (screen == QLatin1String("empty")) {
            AppModel &app = m_app;
            auto *empty = new ToolEmptyState({m_inputs.tool, QStringLiteral("Drop PDFs to edit their pages"), QStringLiteral("PDF"),
                                              [&app] { app.presentOpenPanel(); }, {}},
                                             parent);
            // `dragChanged` reports only later changes, so a prompt built while a drag is already
            // under way has to read the present state.
            empty->setDropTarget(m_inputs.context.hasAcceptableDrag());
            return empty;
        }
        if (screen == QLatin1String("editing"))
            return new PdfPagesEditor(m_app, m_pages, parent);
        // Both "running" and "finished" end here, each under its own key.
        return new PdfPagesProgress(m_inputs.tool, m_app, *m_pages.runner(), m_inputs.services.desktop,
                                    m_inputs.services.thumbnails, parent);
    });
}
