/*
 * Shows the find-duplicates tool as one page at a time, chosen by a string key. Changes in the
 * files, the models or the job runner lead to refresh(), where stateKey() derives the key from the
 * current state and the swap host shows the page that buildState() makes for it. The page holds
 * what its key covers; progress, the summary and the sets are updated in place under an unchanged
 * key. analyze() runs beside this and hands the files to the duplicates model when their ids or
 * the sensitivity differ from the last analysis. User actions go to the models or the context and
 * return to the screen through the next refresh.
 */
#include "UI/AI/FindDuplicatesStage.h"

#include "UI/AI/DocumentAIParts.h"
#include "UI/AI/DuplicateSetList.h"
#include "UI/AI/DuplicateSetsModel.h"
#include "UI/AI/DuplicatePreviewSheet.h"
#include "UI/AI/DuplicateTexts.h"
#include "UI/Components/AccentProgressBar.h"
#include "UI/Components/OutputDrag.h"
#include "UI/Components/ResultCard.h"
#include "UI/Components/ToolEmptyState.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/JobQueueModel.h"
#include "UI/Stage/QueueCard.h"
#include "UI/Stage/StageContext.h"

#include "App/AI/FindDuplicatesModel.h"
#include "App/AppModel.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "Engine/JobRunner.h"
#include "Platform/Desktop/Desktop.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

pv::GlassFrame *card(QWidget *parent, const QString &name)
{
    auto *frame = new pv::GlassFrame({pv::GlassSpec::Shape::rounded, 18, false, false}, parent);
    frame->setObjectName(name);
    return frame;
}

QPushButton *button(const QString &title, const QString &name, bool prominent, QWidget *parent)
{
    auto *result = new QPushButton(title, parent);
    result->setObjectName(name);
    result->setProperty("pvKind", prominent ? QStringLiteral("prominent") : QStringLiteral("bordered"));
    return result;
}

/// A small spinner and a sentence, on a card.
QWidget *infoCard(const QString &text, QWidget *parent)
{
    auto *frame = card(parent, QStringLiteral("findDuplicates.info"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(DocumentAIParts::spinner(frame, 40));
    auto *label = new pv::Label(text, pv::TypeToken::bodyEmphasis, frame);
    label->setObjectName(QStringLiteral("findDuplicates.infoText"));
    row->addWidget(label);
    row->addStretch(1);
    return frame;
}

} // namespace

// Sets up the shortcuts and signal connections and shows the first page. It starts no analysis
// itself: that waits for the first show, or for a change of files or options. The queue rows and
// the sets model are children of the stage rather than of a page, so they survive when pages are
// swapped.
FindDuplicatesStage::FindDuplicatesStage(const ToolStageInputs &inputs, AppModel &app, FindDuplicatesModel &dupes,
                                         QWidget *parent)
    : QWidget(parent), m_tool(inputs.tool), m_context(inputs.context), m_services(inputs.services), m_app(app),
      m_dupes(dupes), m_host(new pv::SwapHost(this)), m_queueRows(new JobQueueModel(dupes.runner(), {}, this)),
      m_sets(new DuplicateSetsModel(this))
{
    setObjectName(QStringLiteral("findDuplicatesStage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    auto *remove = new QShortcut(QKeySequence::Delete, this);
    // Both shortcuts work while the focus is on the stage or a widget inside it, so Delete pressed
    // elsewhere in the window is not taken.
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, &FindDuplicatesStage::deleteCommand);
    auto *cancel = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), this);
    cancel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancel, &QShortcut::activated, this, [this] {
        if (m_dupes.isAnalyzing())
            cancelScan();
    });

    // The signals below ask the gate for a refresh instead of calling refresh() themselves, so all
    // of them share one route to the screen.
    auto *gate = new pv::UpdateGate([this] { refresh(); }, this);
    connect(&m_context, &StageContext::filesChanged, this, [this, gate] {
        // analyze() goes before the request, so that the refresh works from the new analysis key,
        // which is also part of the key of the sets page.
        analyze();
        gate->request();
    });
    connect(&m_context, &StageContext::dragChanged, gate, &pv::UpdateGate::request);
    connect(&m_dupes, &FindDuplicatesModel::optionsChanged, this, &FindDuplicatesStage::analyze);
    connect(&m_dupes, &FindDuplicatesModel::phaseChanged, gate, &pv::UpdateGate::request);
    connect(&m_dupes, &FindDuplicatesModel::groupsChanged, gate, &pv::UpdateGate::request);
    connect(&m_dupes, &FindDuplicatesModel::isRemovingChanged, gate, &pv::UpdateGate::request);
    connect(&m_dupes, &FindDuplicatesModel::removeOutcomeChanged, gate, &pv::UpdateGate::request);
    connect(m_dupes.runner(), &JobRunner::isRunningChanged, gate, &pv::UpdateGate::request);
    connect(m_dupes.runner(), &JobRunner::isFinishedChanged, gate, &pv::UpdateGate::request);
    // The folder names the summary card and is part of the sets page's key, so another folder
    // calls for a new page even with the same photos.
    connect(&m_app, &AppModel::scannedFolderChanged, gate, &pv::UpdateGate::request);
    refresh();
}

FindDuplicatesStage::~FindDuplicatesStage() = default;

DuplicatePreviewSheet *FindDuplicatesStage::previewSheet() const
{
    return m_sheet;
}

void FindDuplicatesStage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows may repeat; analyze() returns at once when nothing changed, so coming back to the tool
    // keeps the earlier result.
    analyze();
    refresh();
}

FindDuplicatesStage::AnalysisKey FindDuplicatesStage::analysisKey() const
{
    // Compared on every change of the list, so kept to the raw ids: thousands of photos cost microseconds.
    AnalysisKey key;
    key.ids.reserve(m_context.files().size());
    // The order of the ids counts: the same photos in another order make a different key and a new
    // analysis.
    for (const FileItem &file : m_context.files())
        key.ids.append(file.id);
    key.sensitivity = m_dupes.options().sensitivity;
    return key;
}

void FindDuplicatesStage::analyze()
{
    AnalysisKey key = analysisKey();
    if (key == m_analysisKey)
        return;
    // The key is stored before prepare() is called, so a call that comes back here meanwhile finds
    // it equal and does not start the same analysis twice.
    m_analysisKey = std::move(key);
    m_dupes.prepare(m_context.files());
}

// The tests run from the strongest state to the weakest, and the first that holds wins. A runner
// or a removal therefore hides the analysis phase, which is looked at last. Whatever a page shows
// but refresh() does not update in place has to be part of its key, or the page would go stale.
QString FindDuplicatesStage::stateKey() const
{
    const JobRunner *runner = m_dupes.runner();
    // An idle runner is required as well: a running or finished job keeps its page even when the
    // list has become empty.
    if (!runner->isRunning() && !runner->isFinished() && m_context.files().isEmpty())
        return QStringLiteral("empty");
    // Comes after the empty test, so clearing the files leaves the Trash page although the outcome
    // may still be set.
    if (m_dupes.removeOutcome())
        return QStringLiteral("trash");
    if (m_dupes.isRemoving())
        return QStringLiteral("removing");
    if (runner->isFinished())
        return QStringLiteral("done");
    if (runner->isRunning())
        return QStringLiteral("saving");
    const FindDuplicatesModel::Phase &phase = m_dupes.phase();
    switch (phase.kind()) {
    case FindDuplicatesModel::Phase::Kind::analyzing:
        return QStringLiteral("analyzing");
    case FindDuplicatesModel::Phase::Kind::failed:
        // The message is part of the key, so a second failure with another text gets a page of its
        // own.
        return QStringLiteral("failed:") + phase.message();
    case FindDuplicatesModel::Phase::Kind::idle:
        return QStringLiteral("idle");
    case FindDuplicatesModel::Phase::Kind::ready:
        break;
    }
    // The page's sentence names the number of photos, so the count goes into the key: going from 5
    // to 6 photos without duplicates changes "none:5" to "none:6".
    if (!m_dupes.hasDuplicates())
        return QStringLiteral("none:%1").arg(m_context.files().size());
    // The sets are built again when the files, the sensitivity or the folder change; a new keeper changes
    // its set and the summary in place.
    return QStringLiteral("groups:%1:%2:%3")
        .arg(qHashRange(m_analysisKey.ids.begin(), m_analysisKey.ids.end()))
        .arg(int(m_analysisKey.sensitivity.value_or(DuplicateSensitivity::exact)))
        .arg(m_app.scannedFolder().toString());
}

void FindDuplicatesStage::refresh()
{
    const QString key = stateKey();
    // The model is filled before the page is shown, so a list built by show() starts with its rows
    // and takes its size from them. For a page that stays, the same call carries a new keeper into
    // its row.
    if (key.startsWith(QLatin1String("groups:")))
        m_sets->setSets(m_dupes.groups(), m_context.files());
    m_host->show(key, [this, key](QWidget *parent) { return buildState(key, parent); });
    if (key.startsWith(QLatin1String("groups:"))) {
        // Needed after show() because a new keeper leaves the key alone, while the bytes that can
        // be freed may differ.
        refreshSummary();
        return;
    }
    if (key == QLatin1String("empty")) {
        // The highlight for a drag over the window is set here and not through the key, so a drag
        // does not rebuild the page.
        if (auto *empty = qobject_cast<ToolEmptyState *>(m_host->current()))
            empty->setDropTarget(m_context.hasAcceptableDrag());
        return;
    }
    if (key == QLatin1String("analyzing")) {
        // Progress moves often and is not in the key; the bar and the line are looked up on the
        // current page and changed there.
        if (auto *bar = m_host->current()->findChild<AccentProgressBar *>())
            bar->setProgress(m_dupes.phase().progress());
        if (auto *line = m_host->current()->findChild<pv::Label *>(QStringLiteral("findDuplicates.progressLine")))
            line->setText(DuplicateTexts::analyzingLine(m_dupes.phase().progress(), int(m_context.files().size())));
    }
}

// Must know every key stateKey() can return, the ones with a suffix by their prefix. "idle"
// matches no branch on purpose or otherwise and yields an empty column. All but the empty state
// share one frame: a scroll area around a centred column of cards.
QWidget *FindDuplicatesStage::buildState(const QString &key, QWidget *parent)
{
    if (key == QLatin1String("empty")) {
        return new ToolEmptyState({m_tool, QStringLiteral("Drop photos to find duplicates"),
                                   QStringLiteral("HEIC · JPEG · PNG · TIFF"), [this] { m_context.presentOpenPanel(); },
                                   [this] { m_app.presentFolderPanel(); }},
                                  parent);
    }
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("findDuplicates.scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area fit the content to its own width, so that with the horizontal bar off
    // the cards narrow with the window.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(24, 0, 24, 12);
    auto *column = new QWidget(content);
    column->setMaximumWidth(820);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    // With an alignment the layout gives the column its size hint instead of the whole cell, up to
    // the maximum of 820, and centres it in what is left.
    outer->addWidget(column, 1, Qt::AlignTop | Qt::AlignHCenter);
    const int files = int(m_context.files().size());

    if (key == QLatin1String("trash")) {
        stack->addWidget(buildTrashDone(column));
    } else if (key == QLatin1String("removing")) {
        stack->addWidget(infoCard(QStringLiteral("Moving duplicates to the Trash…"), column));
    } else if (key == QLatin1String("done") || key == QLatin1String("saving")) {
        stack->addWidget(buildQueue(column, key == QLatin1String("done")));
    } else if (key == QLatin1String("analyzing")) {
        auto *frame = card(column, QStringLiteral("findDuplicates.analyzing"));
        auto *rows = new QVBoxLayout(frame);
        rows->setContentsMargins(16, 16, 16, 16);
        rows->setSpacing(12);
        auto *top = new QHBoxLayout;
        top->addWidget(new pv::Label(QStringLiteral("Looking for duplicates…"), pv::TypeToken::bodyEmphasis, frame));
        top->addStretch(1);
        auto *cancel = button(QStringLiteral("Cancel"), QStringLiteral("findDuplicates.cancel"), false, frame);
        // The button and the Ctrl+Period shortcut both end in cancelScan(), so they do the same.
        connect(cancel, &QAbstractButton::clicked, this, &FindDuplicatesStage::cancelScan);
        top->addWidget(cancel);
        rows->addLayout(top);
        rows->addWidget(new AccentProgressBar(m_dupes.phase().progress(), frame));
        auto *line = new pv::Label(DuplicateTexts::analyzingLine(m_dupes.phase().progress(), files), pv::TypeToken::secondary, frame);
        // refresh() finds the line by this name; renaming it here alone would freeze the text at
        // its first value.
        line->setObjectName(QStringLiteral("findDuplicates.progressLine"));
        line->setMonoDigits(true);
        rows->addWidget(line);
        stack->addWidget(frame);
    } else if (key.startsWith(QLatin1String("failed:"))) {
        auto *row = new QWidget(column);
        auto *line = new QHBoxLayout(row);
        line->setSpacing(8);
        line->addWidget(new pv::SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 14, Palette::error, row));
        // The text comes from the phase and not from the key, which has "failed:" in front of it.
        auto *message = new pv::Label(m_dupes.phase().message(), pv::TypeToken::secondary, row);
        message->setObjectName(QStringLiteral("findDuplicates.failure"));
        message->setColor(Palette::error);
        message->setMaxLines(0);
        line->addWidget(message, 1);
        stack->addWidget(row);
    } else if (key.startsWith(QLatin1String("none:"))) {
        auto *frame = card(column, QStringLiteral("findDuplicates.none"));
        auto *rows = new QVBoxLayout(frame);
        rows->setContentsMargins(16, 16, 16, 16);
        rows->setSpacing(12);
        rows->addWidget(new pv::Label(QStringLiteral("No duplicates found"), pv::TypeToken::bodyEmphasis, frame));
        auto *text = new pv::Label(DuplicateTexts::noDuplicatesLine(files), pv::TypeToken::secondary, frame);
        text->setObjectName(QStringLiteral("findDuplicates.noneText"));
        text->setMaxLines(0);
        rows->addWidget(text);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        auto *folder = button(QStringLiteral("Choose a folder…"), QStringLiteral("findDuplicates.chooseFolder"), true, frame);
        connect(folder, &QAbstractButton::clicked, &m_app, &AppModel::presentFolderPanel);
        auto *photos = button(QStringLiteral("Choose photos…"), QStringLiteral("findDuplicates.choosePhotos"), false, frame);
        connect(photos, &QAbstractButton::clicked, this, [this] { m_context.presentOpenPanel(); });
        buttons->addWidget(folder);
        buttons->addWidget(photos);
        buttons->addStretch(1);
        rows->addLayout(buttons);
        stack->addWidget(frame);
    } else if (key.startsWith(QLatin1String("groups:"))) {
        stack->addWidget(buildGroups(column));
    }
    // Takes up the spare height, so that a short page keeps its card at the top instead of
    // spreading it.
    stack->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    // The list exists on the sets page alone; on the others the search gives null and nothing is
    // connected. The scroll area is the connection's context, so the connection ends with the
    // page.
    if (auto *sets = content->findChild<DuplicateSetList *>()) {
        // The scroll follows the keyboard through the sets' controls.
        connect(sets, &DuplicateSetList::keyboardFocused, scroll, [scroll](QWidget *control) { scroll->ensureWidgetVisible(control); });
    }
    return scroll;
}

// Builds the summary card and, under it, the list of sets over m_sets, which refresh() has already
// filled. The summary's title is fixed for the life of the page, since files and folder are in the
// page's key; its second line is rewritten by refreshSummary().
QWidget *FindDuplicatesStage::buildGroups(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0); // each set's row carries the gap above its card
    const QList<FileItem> files = m_context.files();
    const QUrl folder = m_app.scannedFolder();
    auto *summary = card(box, QStringLiteral("findDuplicates.summary"));
    auto *rows = new QVBoxLayout(summary);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new pv::SymbolView(folder.isEmpty() ? QStringLiteral("photo.on.rectangle") : QStringLiteral("folder"), 14,
                                      pv::Dyn{Palette::accent, Palette::accent}, summary));
    // Photos from a scanned folder are titled with the folder's last path component, so a folder
    // /home/Pictures/Trip reads "Trip"; without a folder the title is the count.
    auto *title = new pv::Label(folder.isEmpty() ? QStringLiteral("%1 photos").arg(files.size())
                                                 : QFileInfo(folder.toLocalFile()).fileName(),
                                pv::TypeToken::bodyEmphasis, summary);
    title->setObjectName(QStringLiteral("findDuplicates.summaryTitle"));
    title->setElide(Qt::ElideMiddle);
    top->addWidget(title, 1);
    rows->addLayout(top);
    auto *line = new pv::Label(DuplicateTexts::summaryLine(int(files.size()), m_dupes.duplicateCount(),
                                                           int(m_dupes.groups().size()), m_dupes.reclaimableBytes(files)),
                               pv::TypeToken::secondary, summary);
    // refreshSummary() looks the line up by this name.
    line->setObjectName(QStringLiteral("findDuplicates.summaryLine"));
    line->setMaxLines(0);
    rows->addWidget(line);
    stack->addWidget(summary);

    DuplicateGroupCard::Actions actions;
    // The choice goes to the duplicates model alone. The card and the summary follow when
    // refresh() reads the groups again, so there is one source for who the keeper is.
    actions.onChoose = [this](const QUuid &setID, const QUuid &fileID) { m_dupes.setKeeper(setID, fileID); };
    actions.onPreview = [this](const FileItem &file) { preview(file); };
    stack->addWidget(new DuplicateSetList(m_services.thumbnails, *m_sets, std::move(actions), box));
    return box;
}

void FindDuplicatesStage::refreshSummary()
{
    // Has to use the same figures as buildGroups(), or the line would change its meaning after the
    // first refresh.
    if (auto *line = m_host->current()->findChild<pv::Label *>(QStringLiteral("findDuplicates.summaryLine"))) {
        const QList<FileItem> &files = m_context.files();
        line->setText(DuplicateTexts::summaryLine(int(files.size()), m_dupes.duplicateCount(), int(m_dupes.groups().size()),
                                                  m_dupes.reclaimableBytes(files)));
    }
}

QWidget *FindDuplicatesStage::buildTrashDone(QWidget *parent)
{
    // The outcome is dereferenced without a test: this must be called for the "trash" key only,
    // which stateKey() returns just when there is an outcome. The copy keeps the figures steady
    // while the page is built.
    const FindDuplicatesModel::RemoveOutcome outcome = *m_dupes.removeOutcome();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("findDuplicates.trashDone"));
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->setSpacing(12);
    auto *title = new pv::Label(DuplicateTexts::movedTitle(outcome.movedCount), pv::TypeToken::display, box);
    title->setObjectName(QStringLiteral("findDuplicates.movedTitle"));
    rows->addWidget(title);
    auto *freed = new pv::Label(DuplicateTexts::freedLine(outcome.freedBytes, outcome.failedCount), pv::TypeToken::body, box);
    freed->setObjectName(QStringLiteral("findDuplicates.freedLine"));
    freed->setColor(pv::Dyn{Palette::accent, Palette::accent});
    rows->addWidget(freed);
    rows->addWidget(new pv::Label(QStringLiteral("Changed your mind? Restore them from the Trash."), pv::TypeToken::secondary, box));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->setSpacing(12);
    auto *open = button(QStringLiteral("Open Trash"), QStringLiteral("findDuplicates.openTrash"), true, box);
    connect(open, &QAbstractButton::clicked, this, [this] { m_services.desktop.openTrash(); });
    auto *again = button(QStringLiteral("Start over"), QStringLiteral("findDuplicates.startOver"), false, box);
    // Emptying the list is enough to start over: with no files and an idle runner stateKey()
    // returns "empty".
    connect(again, &QAbstractButton::clicked, this, [this] { m_context.clearFiles(); });
    buttons->addWidget(open);
    buttons->addWidget(again);
    buttons->addStretch(1);
    rows->addLayout(buttons);
    return box;
}

// Serves both "saving" and "done": the queue card is the same, and `done` adds the result card
// above it and the dragging of rows. As the two keys differ, the end of the run builds a new page,
// over the same m_queueRows.
QWidget *FindDuplicatesStage::buildQueue(QWidget *parent, bool done)
{
    auto *box = new QWidget(parent);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(24);
    const JobRunner *runner = m_dupes.runner();
    if (done) {
        // Adds up the sizes of the written files: results of 2,000,000 and 500,000 bytes give
        // 2,500,000.
        qint64 after = 0;
        for (const FileResult &result : runner->results())
            after += result.outputBytes;
        ResultCard::Spec spec;
        spec.afterBytes = after;
        spec.successCount = runner->successCount();
        // Counts the runner's items and not its results, so the card can set the successes against
        // everything that was attempted.
        spec.totalCount = int(runner->items().size());
        spec.results = runner->results();
        spec.onStartOver = [this] { m_context.clearFiles(); };
        spec.startOverTitle = QStringLiteral("Start over");
        rows->addWidget(new ResultCard(m_services.desktop, spec, box));
    }
    auto *queue = new QueueCard(m_services, *m_queueRows, {{}, {}, QStringLiteral("Couldn't copy"), m_tool.name}, box);
    queue->setMinimumHeight(240);
    rows->addWidget(queue);
    if (done) {
        // A saved copy's row drags its file out of the window.
        QListView *list = queue->view();
        // The handler is asked for the file under a point in the viewport's coordinates, the ones
        // indexAt() expects. A point beside the rows gives an invalid index and so an empty URL,
        // just like a row without a result, and neither starts a drag. The row's rectangle goes
        // along with the file.
        new OutputDrag(m_services.desktop, list->viewport(), [list](const QPoint &at) -> std::optional<OutputDrag::Source> {
            const QModelIndex index = list->indexAt(at);
            const QUrl file = index.data(JobQueueModel::ResultUrlRole).toUrl();
            if (file.isEmpty())
                return std::nullopt;
            return OutputDrag::Source{file, list->visualRect(index)};
        });
    }
    return box;
}

void FindDuplicatesStage::cancelScan()
{
    // The analysis is stopped before its files go, so it isn't left working on a list that is
    // being emptied.
    m_dupes.cancelAnalysis();
    m_context.clearFiles();
}

// Delete empties the whole list, not the set in use. It does nothing while a job runs or an
// analysis is under way; a scan is ended by cancelScan() instead.
void FindDuplicatesStage::deleteCommand()
{
    if (m_context.files().isEmpty() || m_dupes.runner()->isRunning() || m_dupes.isAnalyzing())
        return;
    m_context.clearFiles();
}

void FindDuplicatesStage::preview(const FileItem &file)
{
    // A sheet still open is closed first, so that previews don't pile up over the stage.
    if (m_sheet)
        m_sheet->close();
    m_sheet = new DuplicatePreviewSheet(m_services.thumbnails, file, this);
    // The sheet deletes itself once closed, so a new one is made for each preview. open() makes it
    // modal to its window and returns at once, without waiting for it to close.
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}
