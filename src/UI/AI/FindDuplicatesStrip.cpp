/*
 * A change in the duplicates model or in the app's file list ends in one refresh, which picks what
 * the swap host shows: a busy row or the job strip. The host gets a key and a builder, and refresh
 * then pushes the current title, figure and selections into the job strip on show. Input goes the
 * other way: tiles and segments write to the model, whose change signals are connected to refresh.
 * The choices live in the model alone, so the controls hold nothing that must be saved or merged.
 */
#include "UI/AI/FindDuplicatesStrip.h"

#include "UI/AI/DocumentAIParts.h"
#include "UI/AI/DuplicateTexts.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/JobStrip.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/StripContainer.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Strips/StripRow.h"

#include "App/AI/FindDuplicatesModel.h"
#include "App/AppModel.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Engine/JobRunner.h"
#include "Util/Format.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The handler in buildJob tests for the id "exact" and takes any other id as similar, so a further
// tile needs a branch there too.
const QList<PresetTile> &matchTiles()
{
    static const QList<PresetTile> tiles{
        {QStringLiteral("similar"), QStringLiteral("eye"), QStringLiteral("Similar"), QStringLiteral("Edits")},
        {QStringLiteral("exact"), QStringLiteral("equal.square"), QStringLiteral("Exact"), QStringLiteral("Copies")},
    };
    return tiles;
}

// These strings must stay equal to the segment ids in buildJob, or the selection pushed by refresh
// would name no segment.
QString actionId(DedupeAction action)
{
    return action == DedupeAction::saveUnique ? QStringLiteral("saveUnique") : QStringLiteral("removeDuplicates");
}

// Counts one keeper for each group plus the unique ids: 2 groups and 5 unique ids give 7.
int keepCount(const FindDuplicatesModel &dupes)
{
    return int(dupes.groups().size() + dupes.uniqueIDs().size());
}

} // namespace

FindDuplicatesStrip::FindDuplicatesStrip(StripContext &context, AppModel &app, FindDuplicatesModel &dupes, QWidget *parent)
    : QWidget(parent), m_context(context), m_app(app), m_dupes(dupes), m_host(new pv::SwapHost(this))
{
    setObjectName(QStringLiteral("findDuplicatesStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_host);
    connect(&m_dupes, &FindDuplicatesModel::phaseChanged, this, &FindDuplicatesStrip::refresh);
    connect(&m_dupes, &FindDuplicatesModel::isRemovingChanged, this, &FindDuplicatesStrip::refresh);
    connect(&m_dupes, &FindDuplicatesModel::groupsChanged, this, &FindDuplicatesStrip::refresh);
    connect(&m_dupes, &FindDuplicatesModel::actionChanged, this, &FindDuplicatesStrip::refresh);
    connect(&m_dupes, &FindDuplicatesModel::optionsChanged, this, &FindDuplicatesStrip::refresh);
    // The figure's size is worked out from the app's file list, so a change there must reach the
    // strip even when the model itself reports nothing.
    connect(&m_app, &AppModel::filesChanged, this, &FindDuplicatesStrip::refresh);
    // The signals only report later changes, so the first content has to be asked for here.
    refresh();
}

QMessageBox *FindDuplicatesStrip::confirmation() const
{
    return m_confirm;
}

void FindDuplicatesStrip::refresh()
{
    // Removing wins if both hold: the key below and buildBusy both test isRemoving, so the key and
    // the row it stands for agree.
    if (m_dupes.isAnalyzing() || m_dupes.isRemoving()) {
        m_host->show(m_dupes.isRemoving() ? QStringLiteral("removing") : QStringLiteral("analyzing"),
                     [this](QWidget *parent) { return buildBusy(parent); });
        return;
    }
    m_host->show(QStringLiteral("job"), [this](QWidget *parent) { return buildJob(parent); });
    // The lookup comes after show, since before it the host may still hold the busy row; if the
    // current widget is no job strip, there is nothing to update.
    auto *strip = qobject_cast<JobStrip *>(m_host->current());
    if (!strip)
        return;
    const bool found = !m_dupes.groups().isEmpty();
    strip->setMain(DuplicateTexts::mainTitle(m_dupes.action(), keepCount(m_dupes), m_dupes.duplicateCount()), found);
    const auto [value, caption] = figure();
    // The strip makes these widgets through the callbacks in its spec and no pointer to them is
    // kept, so they are found by type, and the figure by its object name too.
    for (auto *shownFigure : strip->findChildren<StripFigure *>(QStringLiteral("findDuplicatesStrip.result")))
        shownFigure->setValue(value, caption);
    for (auto *tiles : strip->findChildren<PresetTiles *>())
        tiles->setSelection(DuplicateSensitivities::toString(m_dupes.options().sensitivity));
    for (auto *segments : strip->findChildren<GlassSegmented *>())
        segments->setSelection(actionId(m_dupes.action()));
}

std::pair<QString, QString> FindDuplicatesStrip::figure() const
{
    if (m_dupes.groups().isEmpty())
        return {QStringLiteral("None"), QStringLiteral("No duplicates found")};
    // The tilde marks the size as approximate; the caption gets the number of duplicates and the
    // number of groups.
    return {QStringLiteral("~") + Format::bytes(m_dupes.reclaimableBytes(m_app.files())),
            DuplicateTexts::resultCaption(m_dupes.duplicateCount(), int(m_dupes.groups().size()))};
}

QWidget *FindDuplicatesStrip::buildBusy(QWidget *parent)
{
    // Captured by value, so text and button describe the state at build time. Going from analyzing
    // to removing changes the key in refresh, which asks for a new row.
    const bool removing = m_dupes.isRemoving();
    return new StripContainer(
        [this, removing](QWidget *rowWidget) {
            auto *row = new QWidget(rowWidget);
            QHBoxLayout *line = makeStripRow(row);
            line->addWidget(new StripGroup(QStringLiteral("Working on your computer"), [removing](QWidget *p) {
                auto *box = new QWidget(p);
                box->setFixedHeight(44);
                auto *inner = new QHBoxLayout(box);
                inner->setContentsMargins(0, 0, 0, 0);
                inner->setSpacing(10);
                inner->addWidget(DocumentAIParts::spinner(box, 40));
                auto *text = new pv::Label(removing ? QStringLiteral("Moving to the Trash…") : QStringLiteral("Looking for duplicates…"),
                                           pv::TypeToken::title2, box);
                text->setObjectName(QStringLiteral("findDuplicatesStrip.busy"));
                inner->addWidget(text);
                return box;
            }, row));
            line->addStretch(1);
            // Only the analysis can be cancelled from here; a move to the Trash gets no button.
            if (!removing)
                line->addWidget(new MainButton(MainButton::cancel([this] {
                                                   m_dupes.cancelAnalysis();
                                                   // The list is emptied as well, so no files are left
                                                   // on which the cancelled analysis could start over.
                                                   m_app.clearFiles();
                                               }),
                                               row));
            return row;
        },
        parent);
}

QWidget *FindDuplicatesStrip::buildJob(QWidget *parent)
{
    JobStrip::Spec spec;
    // Starting values: refresh sets the title and the enabled state again after it has called
    // show.
    spec.mainTitle = DuplicateTexts::mainTitle(m_dupes.action(), keepCount(m_dupes), m_dupes.duplicateCount());
    spec.isEnabled = m_dupes.hasDuplicates();
    spec.workingDetail = QStringLiteral("Copying the keepers");
    // Goes through run rather than straight to the model, because the Trash action has to ask
    // first.
    spec.start = [this] { run(); };
    // This stops the job started from the strip; the analysis has its own cancel in buildBusy.
    spec.cancel = [this] { m_dupes.cancel(); };
    spec.leading = [this](QWidget *p) -> QWidget * {
        auto *box = new QWidget(p);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(18);
        row->addWidget(new StripGroup(QStringLiteral("Match"), [this](QWidget *q) {
            auto *tiles = new PresetTiles(matchTiles(), DuplicateSensitivities::toString(m_dupes.options().sensitivity), true, q);
            connect(tiles, &PresetTiles::selected, this, [this](const QString &id) {
                // Changes a copy and sets it whole, so the options other than the sensitivity keep
                // their values.
                FindDuplicatesOptions options = m_dupes.options();
                options.sensitivity = id == QLatin1String("exact") ? DuplicateSensitivity::exact : DuplicateSensitivity::similar;
                m_dupes.setOptions(options);
            });
            return tiles;
        }, box));
        row->addWidget(new StripGroup(QStringLiteral("Then"), [this](QWidget *q) {
            auto *segments = new GlassSegmented({{QStringLiteral("removeDuplicates"), QStringLiteral("Trash"), {}},
                                                 {QStringLiteral("saveUnique"), QStringLiteral("Copy keepers"), {}}},
                                                actionId(m_dupes.action()), q);
            connect(segments, &GlassSegmented::selected, this, [this](const QString &id) {
                m_dupes.setAction(id == QLatin1String("saveUnique") ? DedupeAction::saveUnique : DedupeAction::removeDuplicates);
            });
            return segments;
        }, box));
        return box;
    };
    spec.result = [this](QWidget *p) -> QWidget * {
        const auto [value, caption] = figure();
        auto *shown = new StripFigure(QStringLiteral("Result"), value, caption, p);
        // refresh searches for this exact name; with another one the figure would keep its first
        // value.
        shown->setObjectName(QStringLiteral("findDuplicatesStrip.result"));
        return shown;
    };
    return new JobStrip(m_context, m_dupes.runner(), std::move(spec), parent);
}

// Copying starts at once, while the Trash action only opens a question and leaves the move to the
// button's handler.
void FindDuplicatesStrip::run()
{
    if (m_dupes.action() == DedupeAction::saveUnique) {
        m_dupes.saveUnique(m_app.files());
        return;
    }
    // One question at a time. The box deletes itself on close, which sets this QPointer to null,
    // so a later click can ask again.
    if (m_confirm)
        return;
    m_confirm = new QMessageBox(QMessageBox::Warning, DuplicateTexts::confirmTitle(m_dupes.duplicateCount()),
                                DuplicateTexts::confirmTitle(m_dupes.duplicateCount()), QMessageBox::NoButton, window());
    m_confirm->setObjectName(QStringLiteral("findDuplicatesStrip.confirm"));
    m_confirm->setTextFormat(Qt::PlainText);
    m_confirm->setInformativeText(QStringLiteral("The photo you're keeping in each set stays where it is. "
                                                 "You can restore the rest from the Trash anytime."));
    QPushButton *move = m_confirm->addButton(QStringLiteral("Move to Trash"), QMessageBox::DestructiveRole);
    move->setObjectName(QStringLiteral("findDuplicatesStrip.move"));
    QPushButton *cancel = m_confirm->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("findDuplicatesStrip.keep"));
    // Return then cancels, so a stray key press moves no files.
    m_confirm->setDefaultButton(cancel);
    m_confirm->setAttribute(Qt::WA_DeleteOnClose);
    // The file list is read at the click, not when the question opened. The box belongs to the
    // window and may outlive the strip; with the strip as context, the connection ends with it.
    connect(move, &QAbstractButton::clicked, this, [this] { m_dupes.removeDuplicates(m_app.files()); });
    // Returns at once instead of waiting for an answer, so nothing after this line may rely on the
    // choice.
    m_confirm->open();
}
