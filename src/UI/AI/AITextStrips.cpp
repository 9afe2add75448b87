/*
 * Builds the control strips of the four text tools on one pattern: a factory makes the leading
 * control, a `state` function turns model and working files into what the strip shows, and three
 * actions start, save and cancel a run. These go to a `TextToolStrip`, which `follow()` lays out
 * and ties to the files and the run's phase. Nothing is pushed into the strip: a signal asks for
 * `refresh()`, and the values come from the `state` function. Each constructor therefore has to
 * connect the further signals its own `state` depends on, or the strip shows old values. Choices
 * travel through the model too, so a control and its model stay in step whichever side changes
 * first.
 */
#include "UI/AI/AITextStrips.h"

#include "UI/AI/AITexts.h"
#include "UI/AI/TextToolStrip.h"
#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"

#include "App/AI/MeetingNotesModel.h"
#include "App/AI/ReceiptsModel.h"
#include "App/AI/SummarizeModel.h"
#include "App/AI/VideoChaptersModel.h"
#include "App/AppModel.h"
#include "DesignSystem/Kit/UpdateGate.h"
#include "Util/Format.h"

#include <QVBoxLayout>

namespace {

/// Lays `strip` into `owner` and refreshes it after every change of the working files (once per turn of the
/// event loop) and of the model's phase, saved file and save failure.
void follow(QWidget *owner, TextToolStrip *strip, AppModel &app, LanguageRunModel &model)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    owner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Both file signals share one gate, so a new list and the updates of its files within the same
    // turn cost a single refresh. Phase changes skip the gate and refresh directly. What else a
    // tool's state reads, such as the saved file, is connected in that tool's constructor.
    auto *gate = new pv::UpdateGate([strip] { strip->refresh(); }, owner);
    QObject::connect(&app, &AppModel::filesChanged, gate, &pv::UpdateGate::request);
    QObject::connect(&app, &AppModel::fileUpdated, gate, &pv::UpdateGate::request);
    QObject::connect(&model, &LanguageRunModel::phaseChanged, strip, &TextToolStrip::refresh);
}

/// A "Save as" group over a glass segmented control, following `selection()`.
template <class Model>
pv::Factory saveAs(Model &model, const QString &name, QList<pv::Choice> choices, std::function<QString()> selection,
                   std::function<void(const QString &)> choose)
{
    // The factory is called after `saveAs()` has returned, so it holds its own copies of the name,
    // the choices and both functions. Only the model is held by reference and must outlive the
    // factory and the control.
    return [&model, name, choices, selection, choose](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Save as"), [&](QWidget *p) -> QWidget * {
            auto *control = new GlassSegmented(choices, selection(), p);
            control->setObjectName(name);
            // The control is the context object of both connections, so they end with it even
            // though the model lives on.
            QObject::connect(control, &pv::Segmented::selected, control, [choose](const QString &id) { choose(id); });
            // Rereads the option instead of trusting the last click, so a change made elsewhere,
            // or a fallback chosen in `choose`, also moves the selection.
            QObject::connect(&model, &Model::optionsChanged, control,
                             [control, selection] { control->setSelection(selection()); });
            return control;
        }, parent);
    };
}

// The order of the three functions is fixed by the aggregate: run, save, cancel. `app.files()` is
// read when the run starts, so it works on the list of that moment and not on the one present when
// the strip was built.
TextToolStrip::Actions actionsOf(AppModel &app, auto &model)
{
    return {[&app, &model] { model.start(app.files()); }, [&model] { model.save(); }, [&model] { model.cancel(); }};
}

} // namespace

SummarizeStrip::SummarizeStrip(StripContext &context, AppModel &app, SummarizeModel &summarize, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("summarizeStrip"));
    const QList<PresetTile> tiles{
        {QStringLiteral("brief"), QStringLiteral("text.alignleft"), QStringLiteral("Brief"), QStringLiteral("The gist")},
        {QStringLiteral("standard"), QStringLiteral("text.justify.leading"), QStringLiteral("Standard"),
         QStringLiteral("Overview")},
        {QStringLiteral("detailed"), QStringLiteral("list.bullet.indent"), QStringLiteral("Detailed"),
         QStringLiteral("By section")},
    };
    const pv::Factory leading = [&summarize, tiles](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Length"), [&](QWidget *p) -> QWidget * {
            auto *row = new PresetTiles(tiles, SummaryLengths::toString(summarize.options().length), true, p);
            row->setObjectName(QStringLiteral("summarizeStrip.length"));
            QObject::connect(row, &PresetTiles::selected, row, [&summarize](const QString &id) {
                // Changes one field of a copy and writes the whole set back, which keeps the other
                // options, such as the output format. An id that names no length becomes
                // `standard`.
                SummarizeOptions options = summarize.options();
                options.length = SummaryLengths::fromString(id).value_or(SummaryLength::standard);
                summarize.setOptions(options);
            });
            QObject::connect(&summarize, &SummarizeModel::optionsChanged, row, [row, &summarize] {
                row->setSelection(SummaryLengths::toString(summarize.options().length));
            });
            return row;
        }, parent);
    };
    // Handed over as a function and not as a snapshot, so each evaluation reads the model anew. It
    // captures references, which is why the app and the model must outlive the strip.
    const auto state = [&app, &summarize] {
        TextToolStrip::State s;
        s.isRunning = summarize.isRunning();
        s.status = summarize.statusLabel();
        // A finished summary can be saved only while it still fits the chosen length. If a brief
        // summary is done and "Detailed" is then picked, `lengthChanged()` turns true and saving
        // goes away, while the run title stays "Summarize again" because it depends on `isDone()`
        // alone.
        s.canSave = summarize.isDone() && !summarize.lengthChanged();
        s.savedURL = summarize.savedURL();
        s.runTitle = summarize.isDone() ? QStringLiteral("Summarize again") : QStringLiteral("Summarize");
        s.saveTitle = QStringLiteral("Save summary");
        s.isEnabled = !app.files().isEmpty();
        const SummarizeOptions &options = summarize.options();
        // The caption follows `canSave`: it names the output format while there is a summary to
        // save, and otherwise describes the chosen length.
        s.figure = {SummaryLengths::title(options.length),
                    s.canSave ? QStringLiteral("Saved as ") + SummaryOutputs::title(options.output)
                              : SummaryLengths::subtitle(options.length)};
        return s;
    };
    m_strip = new TextToolStrip(context, leading, state, actionsOf(app, summarize), this);
    follow(this, m_strip, app, summarize);
    // `optionsChanged` matters here because length and output feed the figure and `canSave`.
    // `resultLengthChanged` covers the other half of that comparison, the length the present
    // result was made with.
    connect(&summarize, &SummarizeModel::optionsChanged, m_strip, &TextToolStrip::refresh);
    connect(&summarize, &SummarizeModel::resultLengthChanged, m_strip, &TextToolStrip::refresh);
    connect(&summarize, &TextResultModel::savedURLChanged, m_strip, &TextToolStrip::refresh);
}

MeetingNotesStrip::MeetingNotesStrip(StripContext &context, AppModel &app, MeetingNotesModel &notes, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("meetingNotesStrip"));
    const pv::Factory leading = saveAs(
        notes, QStringLiteral("meetingNotesStrip.output"),
        pv::choices(MeetingNotesOutputs::allCases(), MeetingNotesOutputs::toString, MeetingNotesOutputs::title,
                    [](MeetingNotesOutput) { return QString(); }),
        [&notes] { return MeetingNotesOutputs::toString(notes.options().output); },
        [&notes](const QString &id) {
            // Only the output is replaced; the remaining options go back unchanged. An unknown id
            // falls back to Markdown.
            MeetingNotesOptions options = notes.options();
            options.output = MeetingNotesOutputs::fromString(id).value_or(MeetingNotesOutput::markdown);
            notes.setOptions(options);
        });
    // Reads no option, so the constructor needs no `optionsChanged` connection for the strip; the
    // "Save as" control follows that signal by itself. Add one if a title or figure here comes to
    // depend on the chosen output.
    const auto state = [&app, &notes] {
        TextToolStrip::State s;
        s.isRunning = notes.isRunning();
        s.status = notes.statusLabel();
        s.canSave = notes.isDone();
        s.savedURL = notes.savedURL();
        s.runTitle = QStringLiteral("Take notes");
        s.saveTitle = QStringLiteral("Save notes");
        s.isEnabled = !app.files().isEmpty();
        s.figure = {QStringLiteral("Notes"), QStringLiteral("Summary, decisions, action items")};
        return s;
    };
    m_strip = new TextToolStrip(context, leading, state, actionsOf(app, notes), this);
    follow(this, m_strip, app, notes);
    connect(&notes, &TextResultModel::savedURLChanged, m_strip, &TextToolStrip::refresh);
}

VideoChaptersStrip::VideoChaptersStrip(StripContext &context, AppModel &app, VideoChaptersModel &chapters,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("videoChaptersStrip"));
    // This tool has nothing to choose here, so the leading part is fixed text and captures no
    // model.
    const pv::Factory leading = [](QWidget *parent) -> QWidget * {
        return new StripInfo(QStringLiteral("Made for"), QStringLiteral("YouTube descriptions"),
                             QStringLiteral("list.bullet.below.rectangle"), parent);
    };
    const auto state = [&app, &chapters] {
        TextToolStrip::State s;
        s.isRunning = chapters.isRunning();
        s.status = chapters.statusLabel();
        s.canSave = chapters.isDone();
        s.savedURL = chapters.savedURL();
        s.runTitle = QStringLiteral("Make chapters");
        s.saveTitle = QStringLiteral("Save .txt");
        s.isEnabled = !app.files().isEmpty();
        const QList<FileItem> files = app.files();
        // The empty check must come first, since `first()` on an empty list is invalid. The second
        // test asks whether a length is present, not whether it is above zero, so a known length
        // of 0 is still formatted and only a missing one shows the dash. Files after the first do
        // not count.
        const bool known = !files.isEmpty() && files.first().durationSeconds;
        s.figure = {known ? Format::duration(*files.first().durationSeconds) : QStringLiteral("—"),
                    QStringLiteral("Chapters with times, then a description")};
        return s;
    };
    m_strip = new TextToolStrip(context, leading, state, actionsOf(app, chapters), this);
    follow(this, m_strip, app, chapters);
    connect(&chapters, &TextResultModel::savedURLChanged, m_strip, &TextToolStrip::refresh);
}

ReceiptsStrip::ReceiptsStrip(StripContext &context, AppModel &app, ReceiptsModel &receipts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receiptsStrip"));
    const pv::Factory leading = saveAs(
        receipts, QStringLiteral("receiptsStrip.output"),
        {{QStringLiteral("xlsx"), QStringLiteral("Excel"), {}}, {QStringLiteral("csv"), QStringLiteral("CSV"), {}}},
        [&receipts] { return ReceiptsOutputs::toString(receipts.options().output); },
        [&receipts](const QString &id) {
            // Same copy, change and write back as in the other strips, with Excel as the fallback
            // for an unknown id.
            ReceiptsOptions options = receipts.options();
            options.output = ReceiptsOutputs::fromString(id).value_or(ReceiptsOutput::xlsx);
            receipts.setOptions(options);
        });
    const auto state = [&app, &receipts] {
        TextToolStrip::State s;
        s.isRunning = receipts.isRunning();
        s.status = receipts.statusLabel();
        // Saving opens in the review phase, when the rows have been read and can still be
        // corrected, and not on a done state as in the other three strips.
        s.canSave = receipts.isReview();
        s.savedURL = receipts.savedURL();
        const int files = int(app.files().size());
        s.runTitle = AITexts::receiptsRunTitle(files);
        s.saveTitle = QStringLiteral("Save spreadsheet");
        s.isEnabled = files > 0;
        // Before review the figure forecasts one row per file; in review it counts the rows really
        // held, which may differ. Three files first show "3 rows" over "One per receipt"; if
        // review then holds four rows with two flagged, it shows "4 rows" over "2 need a look".
        if (receipts.isReview()) {
            const int flagged = receipts.flaggedCount();
            s.figure = {AITexts::rowCount(int(receipts.rows().size())),
                        flagged < 1 ? QStringLiteral("Ready to save") : QStringLiteral("%1 need a look").arg(flagged)};
        } else {
            s.figure = {AITexts::rowCount(files), QStringLiteral("One per receipt")};
        }
        return s;
    };
    m_strip = new TextToolStrip(context, leading, state, actionsOf(app, receipts), this);
    follow(this, m_strip, app, receipts);
    connect(&receipts, &ReceiptsModel::savedURLChanged, m_strip, &TextToolStrip::refresh);
    // Both row signals are needed: the figure depends on the number of rows and on how many are
    // flagged, and an edit to a single row can alter the second without the first.
    connect(&receipts, &ReceiptsModel::rowsChanged, m_strip, &TextToolStrip::refresh);
    connect(&receipts, &ReceiptsModel::rowChanged, m_strip, &TextToolStrip::refresh);
}
