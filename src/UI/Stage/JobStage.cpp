/*
 * Chooses the one view that fits the working files and the runner, and swaps it in under a key
 * naming the state. Signals from either lead to refresh(), which decides between the empty prompt,
 * the queue and the single-file views. Progress reports take the shorter way through itemChanged()
 * and update the overlay or the queue's figures in place. The views' inner widgets are held in
 * guarded pointers, because the host may replace them, so each use checks for null first.
 */
#include "UI/Stage/JobStage.h"

#include "UI/Components/ToolEmptyState.h"
#include "UI/Stage/FailedResult.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/JobQueueModel.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Stage/ResultHero.h"
#include "UI/Stage/StageRules.h"
#include "UI/Stage/WorkingOverlay.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolCatalog.h"

#include <QDebug>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

/// `content` inside a container with the given margins.
QWidget *inset(QWidget *parent, const QMargins &margins, const std::function<QWidget *(QWidget *)> &content)
{
    // The content is made with the box as its parent and fills it, so both are deleted together.
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    layout->addWidget(content(box), 1);
    return box;
}

} // namespace

JobStage::JobStage(StageContext &context, JobRunner &runner, StageServices services, Spec spec, QWidget *parent)
    : QWidget(parent), m_context(context), m_runner(runner), m_services(services), m_spec(std::move(spec)),
      // Made before the stage follows the runner, so the rows have changed when the stage looks at them.
      m_queueRows(new JobQueueModel(&runner, m_spec.estimate, this)),
      m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("jobStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);

    auto *remove = new QShortcut(QKeySequence::Delete, this);
    // Delete acts only while the focus is on the stage or a widget inside it, so it does not take
    // the key from other parts of the window.
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, &JobStage::deleteCommand);

    m_queueRows->setListedRows(m_queueRows->waitingRows(m_context.files()));
    connect(&m_context, &StageContext::filesChanged, this, [this] {
        // The rows are renewed before refresh(), because the queue's figures are computed from
        // them.
        m_queueRows->setListedRows(m_queueRows->waitingRows(m_context.files()));
        refresh();
    });
    connect(&m_context, &StageContext::dragChanged, this, &JobStage::refresh);
    connect(&m_runner, &JobRunner::itemsChanged, this, &JobStage::refresh);
    connect(&m_runner, &JobRunner::itemChanged, this, &JobStage::itemChanged);
    connect(&m_runner, &JobRunner::isRunningChanged, this, &JobStage::refresh);
    connect(&m_runner, &JobRunner::isFinishedChanged, this, &JobStage::refresh);
    refresh();
}

QString JobStage::stateKey() const { return m_host->key(); }

QWidget *JobStage::current() const { return m_host->current(); }

QList<Tool> JobStage::keepGoingTools() const
{
    QList<Tool> tools;
    for (const QString &id : m_spec.keepGoing) {
        if (const auto tool = ToolCatalog::tool(id)) {
            tools << *tool;
            continue;
        }
        // The stages name their follow-up tools through ToolIds, so this is a programming error.
        qWarning().noquote() << QStringLiteral("\"%1\" is offered to keep going but is no catalogue tool.").arg(id);
        // Where asserts are compiled out, the loop goes on and the unknown id is left out of the
        // list.
        Q_ASSERT_X(false, "JobStage", "a follow-up tool is no catalogue tool");
    }
    return tools;
}

std::optional<FileItem> JobStage::file() const
{
    // A given `subjectOf` is final: when it returns nothing, neither `subject` nor the first file
    // stands in.
    if (m_spec.subjectOf)
        return m_spec.subjectOf();
    if (m_spec.subject)
        return m_spec.subject;
    const QList<FileItem> files = m_context.files();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

void JobStage::deleteCommand()
{
    // The runner covers this tool's own batch, the context a run of any tool.
    if (m_empty || m_runner.isRunning() || m_context.isAnyRunActive())
        return;
    m_context.clearFiles();
}

QString JobStage::workingTitle() const
{
    return m_spec.workingTitleOf ? m_spec.workingTitleOf() : m_spec.workingTitle;
}

void JobStage::refreshOptions()
{
    if (m_overlay)
        m_overlay->setTitle(workingTitle());
    // Same files, new estimates: the listed rows change in place, so only the rows whose estimate moved repaint.
    m_queueRows->setListedRows(m_queueRows->waitingRows(m_context.files()));
    // Both checks count: the pointer tells that a card exists, the key that the queue is the state
    // on show.
    if (m_queue && stateKey() == QLatin1String("queue"))
        m_queue->setFigures(StageRules::figures(m_queueRows->rows(), BatchView::of(m_runner), m_spec.showsSaving));
}

void JobStage::refresh()
{
    // A running or finished batch keeps its view even after the working files are gone.
    const bool isEmpty = !m_runner.isRunning() && !m_runner.isFinished() && m_context.files().isEmpty();
    if (isEmpty) {
        m_host->show(QStringLiteral("empty"), [this](QWidget *parent) {
            auto *empty = new ToolEmptyState({m_spec.tool, m_spec.emptyPrompt, m_spec.formats,
                                              [this] { m_context.presentOpenPanel(); }, {}},
                                             parent);
            m_empty = empty;
            return empty;
        });
        // Set outside the factory, so each refresh passes the drag state on even when the prompt
        // was already there.
        if (m_empty)
            m_empty->setDropTarget(m_context.hasAcceptableDrag());
        return;
    }
    const bool queue = StageRules::showsQueue({m_spec.batches, m_spec.editsBatch, bool(m_spec.editor),
                                               m_runner.items().size(), m_context.files().size()});
    if (queue)
        showQueue();
    else
        showSingle();
}

// Takes the cheapest update that fits: the queue's figures, else the overlay, else a full refresh.
// The model follows the runner before the stage does, so its row is already up to date when the
// figures are computed.
void JobStage::itemChanged(int row)
{
    if (m_queue && stateKey() == QLatin1String("queue") && row >= 0 && row < m_runner.items().size()) {
        m_queue->setFigures(StageRules::figures(m_queueRows->rows(), BatchView::of(m_runner), m_spec.showsSaving));
        return;
    }
    if (stateKey().startsWith(QLatin1String("running:"))) {
        refreshOverlay();
        return;
    }
    refresh();
}

void JobStage::showQueue()
{
    m_host->show(QStringLiteral("queue"), [this](QWidget *parent) {
        return inset(parent, QMargins(24, 0, 24, 0), [this](QWidget *box) {
            auto *card = new QueueCard(m_services, *m_queueRows,
                                       {{}, {}, QStringLiteral("Couldn't finish"), m_spec.tool.name}, box);
            // The host holds the inset container, so the card inside is reached through this
            // pointer.
            m_queue = card;
            return card;
        });
    });
    if (!m_queue)
        return;
    m_queue->setFigures(StageRules::figures(m_queueRows->rows(), BatchView::of(m_runner), m_spec.showsSaving));
    // Removal is offered only before a run. The listed rows then carry file ids, which is what
    // removeFiles() takes, whereas rows of a batch carry the ids of the runner's items.
    if (m_runner.isRunning() || m_runner.isFinished())
        m_queue->setOnRemove({});
    else
        m_queue->setOnRemove([this](const QUuid &id) { m_context.removeFiles({id}); });
}

// Checks in order of precedence: a finished item, a running job, the editor, the idle preview,
// then a blank view. Each branch that shows something returns, so a later one is reached only when
// those before it do not apply.
void JobStage::showSingle()
{
    const QList<JobRunner::Item> &items = m_runner.items();
    if (m_runner.isFinished() && !items.isEmpty()) {
        // A copy, because the views and callbacks made from it must not depend on the runner's
        // list, which a reset empties.
        const JobRunner::Item item = items.first();
        const auto result = item.state.result();
        // With the id in the key, the outcome of another item counts as another state and gets its
        // own view.
        const QString id = item.id.toString(QUuid::WithoutBraces);
        // The caller's own view comes first, but only for an item with a result; a failure without
        // one still gets the failure card.
        if (result && m_spec.result) {
            m_host->show(QStringLiteral("result:") + id, [this, item, result](QWidget *parent) {
                return m_spec.result(*result, item.source, keepGoingTools(), parent);
            });
        } else if (item.state.isFailed()) {
            m_host->show(QStringLiteral("failed:") + id, [this, item](QWidget *parent) {
                // The callback resets the runner. Once that is neither running nor finished, this
                // method falls through to the editor or the preview again.
                return new FailedResult(item.state.message(), [this] { m_runner.reset(); }, parent);
            });
        } else if (result) {
            m_host->show(QStringLiteral("hero:") + id, [this, item, result](QWidget *parent) {
                return inset(parent, QMargins(0, 0, 0, 32), [this, item, result](QWidget *box) {
                    ResultHero::Spec hero;
                    hero.beforeBytes = StageRules::beforeBytes(item, m_spec.batches, m_context.files());
                    hero.afterBytes = result->outputBytes;
                    hero.showsSaving = m_spec.showsSaving;
                    hero.output = *result;
                    hero.source = item.source;
                    hero.keepGoing = keepGoingTools();
                    const QUrl output = result->outputURL;
                    hero.onKeepGoing = [this, output](const Tool &tool) { m_context.keepGoing(tool, output); };
                    return new ResultHero(m_services, std::move(hero), box);
                });
            });
        } else {
            // Finished with neither a result nor a failure: there is nothing to report, so the
            // stage stays blank.
            m_host->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
        }
        return;
    }

    if (m_runner.isRunning()) {
        // The runner can report running while its list is empty; the stage's own file is shown
        // then. If there is none either, control falls through to the idle views.
        const std::optional<FileItem> running = items.isEmpty() ? file() : std::optional(items.first().source);
        if (running) {
            // Keyed by the file's id rather than the item's, so the preview keeps its key when the
            // item for the same file turns up in the list.
            m_host->show(QStringLiteral("running:") + running->id.toString(QUuid::WithoutBraces),
                         [this, running](QWidget *parent) {
                             return inset(parent, QMargins(32, 6, 32, 6), [this, running](QWidget *box) {
                                 // No remove callback is passed, so the file cannot be taken away
                                 // from here during the run; `true` dims the preview under the
                                 // overlay.
                                 return new FilePreview(m_services,
                                                        {*running, {}, true,
                                                         [this](QWidget *p) {
                                                             auto *overlay = new WorkingOverlay(
                                                                 m_runner.overallProgress(), workingTitle(), p);
                                                             m_overlay = overlay;
                                                             return overlay;
                                                         }},
                                                        box);
                             });
                         });
            // The overlay is built with the fraction and title only; this call adds the time left.
            refreshOverlay();
            return;
        }
    }

    if (m_spec.editor) {
        // The key holds no file id, so a change of files alone does not make this a new state: the
        // editor has to follow the files itself.
        m_host->show(QStringLiteral("editor"), m_spec.editor);
        return;
    }
    if (const auto idle = file()) {
        m_host->show(QStringLiteral("preview:") + idle->id.toString(QUuid::WithoutBraces), [this, idle](QWidget *parent) {
            return inset(parent, QMargins(32, 6, 32, 6), [this, idle](QWidget *box) {
                // The callback keeps only the id, which is all that removeFiles() needs.
                const QUuid id = idle->id;
                return new FilePreview(m_services, {*idle, [this, id] { m_context.removeFiles({id}); }, false, {}},
                                       box);
            });
        });
        return;
    }
    m_host->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
}

void JobStage::refreshOverlay()
{
    if (!m_overlay)
        return;
    // The fraction covers the whole run, while the time left is the first item's, and there is
    // none while the list is empty.
    m_overlay->setFraction(m_runner.overallProgress());
    const QList<JobRunner::Item> &items = m_runner.items();
    m_overlay->setEta(items.isEmpty() ? std::nullopt : items.first().etaSeconds);
}
