/*
 * Shows the one view that fits the present state of the translation, the file list and the engine,
 * and swaps it as they change. stateKey() reduces that state to a string, refresh() hands the
 * string to the swap host, and build() makes the view for it. Model and context signals reach
 * refresh() through an update gate, while progress ticks skip it and only update the ring and the
 * queue rows in place. stateKey() and build() have to agree on the key strings, since build()
 * reads the items and files that a key implies are there.
 */
#include "UI/AI/TranslateStage.h"

#include "UI/AI/TranslateTexts.h"
#include "UI/Components/ToolEmptyState.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/FailedResult.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/IntelligenceUnavailableView.h"
#include "UI/Stage/JobQueueModel.h"
#include "UI/Stage/ProgressRing.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Stage/ResultHero.h"
#include "UI/Stage/StageContext.h"

#include "App/AI/TranslateModel.h"
#include "App/AppModel.h"
#include "App/Intelligence/LanguageModelGateBackend.h"
#include "App/Intelligence/IntelligenceGate.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"
#include "Model/ToolRequirement.h"
#include "Tools/Language/LanguageModelLocation.h"

#include <QHideEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString targetName(const TranslateModel &translate)
{
    return TranslateLanguages::displayName(translate.options().target);
}

// The tools that may be offered after a translation; build() passes them with the output file to
// followUps. An id the catalog doesn't know is skipped.
QList<Tool> candidates()
{
    QList<Tool> tools;
    for (const QLatin1StringView id : {ToolIds::aiSummarize, ToolIds::pdfImagesToPdf})
        if (const std::optional<Tool> tool = ToolCatalog::tool(id))
            tools.append(*tool);
    return tools;
}

// Wraps a view in a box with margins and takes over its parent, so callers may create the content
// without one. `left` is used for the right margin too: padded(card, 24, 0, parent) leaves 24 on
// both sides and nothing below.
QWidget *padded(QWidget *content, int left, int bottom, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, 0, left, bottom);
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

} // namespace

// The queue's row model belongs to the stage, not to a card, so it stays valid when the host swaps
// one view for another.
TranslateStage::TranslateStage(const ToolStageInputs &inputs, AppModel &app, TranslateModel &translate, const IntelligenceGate &engine,
                               LanguageModelGateBackend *gateAnswers, QWidget *parent)
    : QWidget(parent), m_tool(inputs.tool), m_context(inputs.context), m_services(inputs.services), m_app(app),
      m_translate(translate), m_engine(engine), m_host(new pv::SwapHost(this)),
      m_queueRows(new JobQueueModel(nullptr, {}, this))
{
    setObjectName(QStringLiteral("translateStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    auto *remove = new QShortcut(QKeySequence::Delete, this);
    // Delete acts only while the keyboard focus is on this stage or a widget inside it, so it
    // doesn't clear the list from elsewhere in the window.
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, &TranslateStage::deleteCommand);

    // One gate serves all the signals that can change which view is due, and its callback is the
    // full refresh(). A new source of state has to be connected here too, or the view stays as it
    // was.
    auto *gate = new pv::UpdateGate([this] { refresh(); }, this);
    connect(&m_context, &StageContext::filesChanged, gate, &pv::UpdateGate::request);
    connect(&m_context, &StageContext::dragChanged, gate, &pv::UpdateGate::request);
    if (gateAnswers)
        connect(gateAnswers, &LanguageModelGateBackend::answered, gate, &pv::UpdateGate::request);
    connect(&m_translate, &TranslateModel::itemsChanged, gate, &pv::UpdateGate::request);
    connect(&m_translate, &TranslateModel::isRunningChanged, gate, &pv::UpdateGate::request);
    connect(&m_translate, &TranslateModel::isFinishedChanged, gate, &pv::UpdateGate::request);
    connect(&m_translate, &TranslateModel::optionsChanged, gate, &pv::UpdateGate::request);
    // A progress tick moves the ring or one row in place.
    connect(&m_translate, &TranslateModel::itemChanged, this, [this] {
        // The ring is looked up each time because it lives inside the current view and goes with
        // it; in views without one this finds nothing.
        if (auto *ring = m_host->current() ? m_host->current()->findChild<ProgressRing *>() : nullptr)
            ring->setFraction(m_translate.overallProgress());
        refreshQueue();
    });
    refresh();
}

// hideEvent() can't cover this case alone: once the base destructor runs, this class's override is
// no longer called.
TranslateStage::~TranslateStage()
{
    // The translation runs only while its screen is there.
    if (m_translate.isRunning())
        m_translate.cancel();
}

void TranslateStage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Leaving the screen stops the run; a minimized window does not.
    if (!event->spontaneous() && m_translate.isRunning())
        m_translate.cancel();
}

// The order of the tests decides which state wins. Keys for a single document carry an id, URL or
// message after a colon, so a second file gives a different key from the first and callers must
// compare by prefix.
QString TranslateStage::stateKey() const
{
    // The translation engine is the local language model.
    if (m_engine.unavailable())
        return QStringLiteral("unavailable");
    const QList<JobRunner::Item> &items = m_translate.items();
    const QList<FileItem> files = m_context.files();
    // A run in progress or a finished one keeps its view even when the file list has been emptied.
    if (!m_translate.isRunning() && !m_translate.isFinished() && files.isEmpty())
        return QStringLiteral("empty");
    // The model's items count before the context's files. Three files and no items give the queue;
    // one item gives a single view even if three files are listed.
    if (items.size() > 1 || (items.isEmpty() && files.size() > 1))
        return QStringLiteral("queue");
    // At most one item is left at this point, so first() speaks for the whole run.
    if (m_translate.isFinished() && !items.isEmpty()) {
        const JobState &state = items.first().state;
        if (state.result())
            return QStringLiteral("result:") + state.result()->outputURL.toString();
        if (state.isFailed())
            return QStringLiteral("failed:") + state.message();
        // Finished, yet with neither a result nor a failure: build() answers this key with a blank
        // widget.
        return QStringLiteral("nothing");
    }
    if (m_translate.isRunning() && !items.isEmpty())
        return QStringLiteral("running:") + items.first().source.id.toString();
    // Reached before a run, and also when a run has started but has no items yet.
    if (!files.isEmpty())
        return QStringLiteral("file:") + files.first().id.toString();
    return QStringLiteral("nothing");
}

// The steps after show() look for widgets inside the current view, so the host must have switched
// first.
void TranslateStage::refresh()
{
    const QString key = stateKey();
    m_host->show(key, [this, key](QWidget *parent) { return build(key, parent); });
    // The drag state isn't part of the key, so the highlight of the drop prompt is set on the
    // existing view.
    if (key == QLatin1String("empty")) {
        if (auto *empty = qobject_cast<ToolEmptyState *>(m_host->current()))
            empty->setDropTarget(m_context.hasAcceptableDrag());
    }
    refreshQueue();
    if (auto *ring = m_host->current() ? m_host->current()->findChild<ProgressRing *>() : nullptr)
        ring->setFraction(m_translate.overallProgress());
    // The target language isn't part of the key either; the title is found by its object name and
    // rewritten when the options change.
    for (auto *label : m_host->findChildren<pv::Label *>(QStringLiteral("translateStage.translatingTo")))
        label->setText(QStringLiteral("Translating to %1").arg(targetName(m_translate)));
}

// Does nothing unless the current view holds a queue card, so it can be called on each progress
// tick. Rows are rebuilt in full from the model's items or, before there are any, from the
// context's files with a default job state.
void TranslateStage::refreshQueue()
{
    auto *card = m_host->current() ? m_host->current()->findChild<QueueCard *>() : nullptr;
    if (!card)
        return;
    const QList<JobRunner::Item> &items = m_translate.items();
    QList<QueueRow> rows;
    if (!items.isEmpty()) {
        for (const JobRunner::Item &item : items)
            rows.append({item.source, item.state, std::nullopt});
    } else {
        for (const FileItem &file : m_context.files())
            rows.append({file, JobState(), std::nullopt});
    }
    m_queueRows->setListedRows(rows);
    // Progress counts failures as well as successes: with five documents, three translated and one
    // failed, four are passed as done.
    card->setFigures(TranslateTexts::queueFigures(int(rows.size()), targetName(m_translate), !items.isEmpty(),
                                                  m_translate.isFinished(),
                                                  m_translate.successCount() + m_translate.failureCount()));
    // Rows can be removed only before a run. While it works and after it ends, the handler is
    // cleared, so the list can't drift from the items.
    if (m_translate.isRunning() || m_translate.isFinished())
        card->setOnRemove({});
    else
        card->setOnRemove([this](const QUuid &id) { m_context.removeFiles({id}); });
}

// Expects a key that stateKey() has just returned. The branches below dereference results and take
// first() without checking, since each key is given only when that data exists.
QWidget *TranslateStage::build(const QString &key, QWidget *parent)
{
    if (key == QLatin1String("unavailable")) {
        const IntelligenceGate::Unavailable unavailable{*ToolRequirements::unmetMessage(ToolRequirement::translationEngine),
                                                        std::nullopt, std::nullopt, LanguageModelLocation::setupHint()};
        return new IntelligenceUnavailableView(m_tool, unavailable, parent);
    }
    if (key == QLatin1String("empty"))
        return new ToolEmptyState({m_tool, QStringLiteral("Drop documents to translate"),
                                   QStringLiteral("TXT · DOCX · RTF · PDF · SRT · VTT"),
                                   [this] { m_context.presentOpenPanel(); }, {}},
                                  parent);
    if (key == QLatin1String("queue")) {
        // Created without a parent; padded() gives it one. Its rows and figures are filled by the
        // refreshQueue() call that follows in refresh().
        auto *card = new QueueCard(m_services, *m_queueRows, {{}, {}, QStringLiteral("Couldn't translate"), m_tool.name});
        card->setObjectName(QStringLiteral("translateStage.queue"));
        return padded(card, 24, 0, parent);
    }
    const QList<JobRunner::Item> &items = m_translate.items();
    if (key.startsWith(QLatin1String("result:"))) {
        const JobRunner::Item &item = items.first();
        ResultHero::Spec spec;
        spec.beforeBytes = item.source.byteSize;
        spec.afterBytes = item.state.result()->outputBytes;
        spec.output = *item.state.result();
        spec.source = item.source;
        spec.keepGoing = TranslateTexts::followUps(item.state.result()->outputURL, candidates());
        // The output URL is captured by value, because the model's items may have changed by the
        // time a tool is clicked.
        spec.onKeepGoing = [this, output = item.state.result()->outputURL](const Tool &tool) { m_context.keepGoing(tool, output); };
        return padded(new ResultHero(m_services, spec), 0, 32, parent);
    }
    // The retry button resets the model and builds nothing itself; the next view comes through
    // refresh() again.
    if (key.startsWith(QLatin1String("failed:")))
        return new FailedResult(items.first().state.message(), [this] { m_translate.reset(); }, parent);
    if (key.startsWith(QLatin1String("running:"))) {
        FilePreview::Spec spec;
        spec.file = items.first().source;
        spec.dimmed = true;
        // Builds the ring and titles over the dimmed preview. The ring starts at the present
        // progress, so a view rebuilt halfway through a run doesn't begin at zero.
        spec.overlay = [this](QWidget *p) -> QWidget * {
            auto *box = new QWidget(p);
            auto *column = new QVBoxLayout(box);
            column->setContentsMargins(0, 20, 0, 0);
            column->setSpacing(0);
            column->addStretch(1);
            column->addWidget(new ProgressRing(m_translate.overallProgress(), 132, box), 0, Qt::AlignHCenter);
            column->addSpacing(24);
            auto *title = new pv::Label(QStringLiteral("Translating to %1").arg(targetName(m_translate)), pv::TypeToken::title2, box);
            // refresh() finds the label by this name, so the two strings have to stay the same.
            title->setObjectName(QStringLiteral("translateStage.translatingTo"));
            title->setColor(pv::Dyn{Qt::white, Qt::white});
            column->addWidget(title, 0, Qt::AlignHCenter);
            column->addSpacing(3);
            auto *note = new pv::Label(QStringLiteral("On your computer · you can keep using Pellovane"), pv::TypeToken::body, box);
            note->setColor(pv::Dyn{QColor(255, 255, 255, 178), QColor(255, 255, 255, 178)});
            column->addWidget(note, 0, Qt::AlignHCenter);
            column->addStretch(1);
            return box;
        };
        return padded(new FilePreview(m_services, spec), 32, 0, parent);
    }
    if (key.startsWith(QLatin1String("file:"))) {
        const FileItem file = m_context.files().first();
        FilePreview::Spec spec;
        spec.file = file;
        // Captures the id, not the file or its position, so the right document is removed even if
        // the list has changed since.
        spec.onRemove = [this, id = file.id] { m_context.removeFiles({id}); };
        return padded(new FilePreview(m_services, spec), 32, 0, parent);
    }
    return new QWidget(parent);
}

// Ignored during a run, so the key can't take away files that are being translated, and when the
// list is already empty.
void TranslateStage::deleteCommand()
{
    if (!m_translate.isRunning() && !m_context.files().isEmpty())
        m_context.clearFiles();
}
