/*
 * Shows the compress tool's stage and picks its face from the files and the job runner. refresh()
 * chooses between the empty state, the queue and a single file; showSingle() then picks preview,
 * working overlay, result or failure, and m_host holds the chosen widget under a key naming the
 * state. Signals from the context and runner lead to refresh(), while progress on one item can
 * take the shorter path of itemChanged(). Size estimates are cached per file and must be dropped
 * when the options change. The static functions work out figures and titles from their arguments
 * alone.
 */
#include "UI/Video/CompressStage.h"

#include "UI/Components/ToolEmptyState.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/FailedResult.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/JobQueueModel.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Stage/ResultHero.h"
#include "UI/Stage/StageContext.h"
#include "UI/Stage/StageRules.h"
#include "UI/Stage/WorkingOverlay.h"

#include "App/ToolModels/CompressModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"
#include "Tools/Video/Compress/CompressVideoJob.h"
#include "Util/Format.h"

#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace {

// `content` inside a container with the given margins.
QWidget *inset(QWidget *parent, const QMargins &margins, const std::function<QWidget *(QWidget *)> &content)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    // The content is created as a child of the box and takes all the space within the margins.
    layout->addWidget(content(box), 1);
    return box;
}

QueueFigure figure(const QString &label, const QString &value, std::optional<QString> note = std::nullopt,
                   bool accent = false)
{
    return {label, value, std::move(note), accent};
}

QString idText(const QUuid &id) { return id.toString(QUuid::WithoutBraces); }

} // namespace

QString CompressStage::percent(qint64 before, qint64 after) { return StageRules::savedPercent(before, after); }

// Time for the running item plus the pending ones, scaled by source length. With 20 s left at
// progress 0.5 of a 100 s video, the rate is 20 / (0.5 × 100) = 0.4 s per second of video; 60 s of
// pending video then adds 24 s, giving 44 s.
std::optional<double> CompressStage::timeLeft(const QList<JobRunner::Item> &items)
{
    const auto running = std::find_if(items.cbegin(), items.cend(), [](const auto &item) { return item.state.isRunning(); });
    if (running == items.cend())
        return std::nullopt;
    const double p = running->state.progress();
    const std::optional<double> e = running->etaSeconds;
    const std::optional<double> d = running->source.durationSeconds;
    // Progress of 1 or a zero length would divide by zero below; without progress, an ETA or a
    // length there is nothing to scale from.
    if (!e || !d || !(p > 0 && p < 1) || !(*d > 0))
        return std::nullopt;
    const double rate = *e / ((1 - p) * *d);
    double pending = 0;
    // A pending video of unknown length adds nothing, so the total may then be too low.
    for (const JobRunner::Item &item : items)
        if (item.state.isPending())
            pending += item.source.durationSeconds.value_or(0);
    return *e + rate * pending;
}

QList<QueueFigure> CompressStage::figures(const QList<QueueRow> &rows, const BatchView &batch)
{
    if (batch.isFinished)
        return StageRules::finishedFigures(batch, true);
    qint64 before = 0;
    qint64 after = 0;
    for (const QueueRow &row : rows) {
        before += row.file.byteSize;
        // A finished row counts its real output; another counts its estimate, or its full size
        // where none is known, so it claims no saving. One 100 MB file done at 30 MB and a 50 MB
        // file without an estimate give 150 MB before and 80 MB after.
        if (const auto result = row.state.result())
            after += result->outputBytes;
        else
            after += row.afterEstimate.value_or(row.file.byteSize);
    }
    QList<QueueFigure> figures{
        figure(QStringLiteral("Before"), Format::bytes(before)),
        figure(QStringLiteral("After (estimated)"), QStringLiteral("~") + Format::bytes(after), std::nullopt, true),
        figure(QStringLiteral("Saved"), percent(before, after)),
    };
    // The fourth figure changes with the batch, so the card has four either way; a dash fills in
    // until a time can be worked out.
    if (batch.isRunning) {
        const std::optional<double> left = timeLeft(batch.items);
        figures << figure(QStringLiteral("Time left"), left ? QStringLiteral("~") + Format::duration(*left) : QStringLiteral("—"),
                          QStringLiteral("on this computer"));
    } else {
        figures << figure(QStringLiteral("Files"), QString::number(rows.size()));
    }
    return figures;
}

std::optional<QString> CompressStage::purpose(CompressPreset preset)
{
    if (preset == CompressPreset::custom)
        return std::nullopt;
    return CompressPresets::title(preset);
}

QString CompressStage::workingTitle(CompressPreset preset)
{
    const std::optional<QString> destination = purpose(preset);
    return destination ? QStringLiteral("Compressing for ") + *destination : QStringLiteral("Compressing");
}

CompressStage::CompressStage(const ToolStageInputs &inputs, CompressModel &compress, QWidget *parent)
    : QWidget(parent), m_context(inputs.context), m_compress(compress), m_runner(*compress.runner()),
      m_services(inputs.services), m_tool(inputs.tool),
      m_queueRows(new JobQueueModel(m_compress.runner(), [this](const FileItem &file) { return estimate(file); }, this)),
      m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("compressStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);

    auto *remove = new QShortcut(QKeySequence::Delete, this);
    // Delete works while the focus is on this stage or one of its children, not across the window.
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, &CompressStage::deleteCommand);

    // refresh() reads the rows for the figures but does not list them, so they are listed before
    // its first call.
    m_queueRows->setListedRows(m_queueRows->waitingRows(m_context.files()));
    connect(&m_context, &StageContext::filesChanged, this, &CompressStage::listAndRefresh);
    connect(&m_context, &StageContext::dragChanged, this, &CompressStage::refresh);
    connect(&m_runner, &JobRunner::itemsChanged, this, &CompressStage::refresh);
    connect(&m_runner, &JobRunner::itemChanged, this, &CompressStage::itemChanged);
    connect(&m_runner, &JobRunner::isRunningChanged, this, &CompressStage::refresh);
    connect(&m_runner, &JobRunner::isFinishedChanged, this, &CompressStage::refresh);
    // New options change the estimates, the figures and the working title: all shown in place.
    connect(&compress, &BatchToolModel::optionsChanged, this, [this] {
        // Cached estimates do not record the options they were made with, so they go before the
        // rows ask again.
        m_estimates.clear();
        listAndRefresh();
    });
    refresh();
}

QString CompressStage::stateKey() const { return m_host->key(); }

QWidget *CompressStage::current() const { return m_host->current(); }

void CompressStage::deleteCommand()
{
    // Delete empties the whole file list rather than one row. It is ignored during this tool's run
    // or any other, and when the empty state is up.
    if (m_empty || m_runner.isRunning() || m_context.isAnyRunActive())
        return;
    m_context.clearFiles();
}

// Answers from the cache while the file's size and length still match the entry. An unknown result
// is cached as well; when the length becomes known the match fails and the estimate is made anew.
std::optional<qint64> CompressStage::estimate(const FileItem &file) const
{
    const auto known = m_estimates.constFind(file.id);
    if (known != m_estimates.cend() && known->byteSize == file.byteSize && known->durationSeconds == file.durationSeconds)
        return known->bytes;
    std::optional<qint64> bytes;
    // The job is built just to ask for its estimate and is not run here; without a length no
    // estimate is made.
    if (file.durationSeconds)
        bytes = CompressVideoJob(file, m_compress.options(), QUuid()).estimatedOutputBytes();
    m_estimates.insert(file.id, KnownEstimate{file.byteSize, file.durationSeconds, bytes});
    return bytes;
}

void CompressStage::listAndRefresh()
{
    // The waiting rows carry the estimates: same files in the same order change in place.
    const QList<FileItem> files = m_context.files();
    // With 3 files listed the cache is dropped once it holds 7 entries. Estimates for files still
    // listed are simply worked out again.
    if (m_estimates.size() > 2 * files.size()) // forget removed files now and then
        m_estimates.clear();
    m_queueRows->setListedRows(m_queueRows->waitingRows(files));
    refresh();
}

QList<Tool> CompressStage::keepGoing() const
{
    QList<Tool> tools;
    for (const QLatin1StringView id : {ToolIds::videoTrim, ToolIds::videoGif, ToolIds::videoSubtitles})
        if (const auto tool = ToolCatalog::tool(id))
            tools << *tool;
    return tools;
}

void CompressStage::refresh()
{
    const QList<FileItem> files = m_context.files();
    // An empty file list is not enough: a running or finished batch keeps its own face after the
    // files have gone.
    if (!m_runner.isRunning() && !m_runner.isFinished() && files.isEmpty()) {
        m_host->show(QStringLiteral("empty"), [this](QWidget *parent) {
            auto *empty = new ToolEmptyState({m_tool, QStringLiteral("Drop videos to compress"),
                                              QStringLiteral("MP4 · MOV · MKV · WebM · AVI"),
                                              [this] { m_context.presentOpenPanel(); }, {}},
                                             parent);
            m_empty = empty;
            return empty;
        });
        // Set outside the builder so that a drag starting or ending updates the empty state
        // already on show.
        if (m_empty)
            m_empty->setDropTarget(m_context.hasAcceptableDrag());
        return;
    }
    // A single finished item keeps its result even when the file list is empty or has grown.
    // Otherwise one file gets the single view, and none or several get the queue.
    const bool oneFinished = m_runner.items().size() == 1 && m_runner.isFinished();
    if (files.size() != 1 && !oneFinished)
        showQueue();
    else
        showSingle();
}

// Updates as little as the face on show needs: the queue's totals, or the overlay on a running
// file. Other faces, or a queue row outside the runner's items, go through a full refresh().
void CompressStage::itemChanged(int row)
{
    if (m_queue && stateKey() == QLatin1String("queue") && row >= 0 && row < m_runner.items().size()) {
        m_queue->setFigures(figures(m_queueRows->rows(), BatchView::of(m_runner)));
        return;
    }
    if (stateKey().startsWith(QLatin1String("running:"))) {
        refreshOverlay();
        return;
    }
    refresh();
}

void CompressStage::showQueue()
{
    // One key serves the batch before, during and after its run, so the figures and the remove
    // handler are set below instead of in the builder.
    m_host->show(QStringLiteral("queue"), [this](QWidget *parent) {
        return inset(parent, QMargins(24, 0, 24, 0), [this](QWidget *box) {
            auto *card = new QueueCard(m_services, *m_queueRows,
                                       {{}, {}, QStringLiteral("Couldn't compress"), QStringLiteral("Compress Video")}, box);
            m_queue = card;
            return card;
        });
    });
    if (!m_queue)
        return;
    m_queue->setFigures(figures(m_queueRows->rows(), BatchView::of(m_runner)));
    // Files can be removed while they wait; an empty handler takes that away once a run has
    // started or finished.
    if (m_runner.isRunning() || m_runner.isFinished())
        m_queue->setOnRemove({});
    else
        m_queue->setOnRemove([this](const QUuid &id) { m_context.removeFiles({id}); });
}

void CompressStage::showSingle()
{
    const QList<JobRunner::Item> &items = m_runner.items();
    if (m_runner.isFinished() && !items.isEmpty()) {
        // A copy, because the callbacks below keep the item and must not depend on the runner's
        // list.
        const JobRunner::Item item = items.first();
        if (const auto result = item.state.result()) {
            // The item's id in the key sets one result apart from the next.
            m_host->show(QStringLiteral("hero:") + idText(item.id), [this, item, result](QWidget *parent) {
                return inset(parent, QMargins(0, 0, 0, 32), [this, item, result](QWidget *box) {
                    ResultHero::Spec hero;
                    hero.beforeBytes = item.source.byteSize;
                    hero.afterBytes = result->outputBytes;
                    hero.showsSaving = true;
                    hero.purpose = purpose(m_compress.options().preset);
                    hero.output = *result;
                    hero.source = item.source;
                    hero.keepGoing = keepGoing();
                    const QUrl output = result->outputURL;
                    hero.onKeepGoing = [this, output](const Tool &tool) { m_context.keepGoing(tool, output); };
                    return new ResultHero(m_services, std::move(hero), box);
                });
            });
        } else if (item.state.isFailed()) {
            m_host->show(QStringLiteral("failed:") + idText(item.id), [this, item](QWidget *parent) {
                return new FailedResult(item.state.message(), [this] { m_runner.reset(); }, parent);
            });
        } else {
            // An item that finished with neither a result nor a failure leaves the stage blank.
            m_host->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
        }
        return;
    }
    const QList<FileItem> files = m_context.files();
    if (files.isEmpty()) {
        m_host->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
        return;
    }
    const FileItem file = files.first();
    const bool running = m_runner.isRunning();
    // Preview and working state have different keys for the same file, since the overlay and the
    // remove handler are given when the FilePreview is built.
    m_host->show((running ? QStringLiteral("running:") : QStringLiteral("preview:")) + idText(file.id),
                 [this, file, running](QWidget *parent) {
                     return inset(parent, QMargins(32, 6, 32, 6), [this, file, running](QWidget *box) {
                         FilePreview::Spec preview{file, {}, running, {}};
                         if (running) {
                             preview.overlay = [this](QWidget *p) {
                                 auto *overlay = new WorkingOverlay(m_runner.overallProgress(),
                                                                    workingTitle(m_compress.options().preset), p);
                                 m_overlay = overlay;
                                 return overlay;
                             };
                         } else {
                             const QUuid id = file.id;
                             preview.onRemove = [this, id] { m_context.removeFiles({id}); };
                         }
                         return new FilePreview(m_services, preview, box);
                     });
                 });
    // The overlay's constructor takes no ETA, so it is set here, along with later progress.
    if (running)
        refreshOverlay();
}

void CompressStage::refreshOverlay()
{
    if (!m_overlay)
        return;
    m_overlay->setFraction(m_runner.overallProgress());
    m_overlay->setTitle(workingTitle(m_compress.options().preset));
    const QList<JobRunner::Item> &items = m_runner.items();
    // The single view stands for one item, so the first item's time is the whole run's; an empty
    // list clears it.
    m_overlay->setEta(items.isEmpty() ? std::nullopt : items.first().etaSeconds);
}
