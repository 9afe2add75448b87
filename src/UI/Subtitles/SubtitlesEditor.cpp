/*
 * Joins the preview and the caption column to the subtitles model for the first file of the app.
 * File changes enter through `refreshFile`, which prepares a new clip, shows a reading page or the
 * preview depending on whether the length is known, and then calls `refreshArea`. Model signals
 * enter through `refreshArea`, which picks a status card or the caption editor by phase, and
 * `refreshPreview`, which passes captions and seeks on. The preview reports its playhead, playback
 * and scrubs back to the model. Each `SwapHost` is given a key naming the page and a function that
 * builds it.
 */
#include "UI/Subtitles/SubtitlesEditor.h"

#include "UI/Components/AccentProgressBar.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Subtitles/CaptionEditor.h"
#include "UI/Subtitles/SubtitlePreview.h"
#include "UI/Subtitles/SubtitlesTexts.h"
#include "UI/Video/ReadingClip.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/SubtitlesModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Engine/JobRunner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

constexpr int columnWidth = 330;

/// A rounded surface: the caption column's glass, or a status card's grouped fill with its hairline.
class Surface final : public QWidget {
public:
    // The fill is kept as a `pv::Dyn` and turned into a colour at each paint, so it follows the
    // widget's current scheme.
    Surface(double radius, pv::Dyn fill, QWidget *parent) : QWidget(parent), m_radius(radius), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Inset by half a pixel so the 1-pixel outline falls wholly inside the widget instead of
        // losing its outer half at the edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        painter.fillPath(path, pv::color(this, m_fill));
        painter.setPen(QPen(pv::color(this, Palette::separator), 1));
        painter.drawPath(path);
    }

private:
    double m_radius;
    pv::Dyn m_fill;
};

} // namespace

// The constructor builds empty hosts and connects the signals; the pages themselves come from the
// refresh methods. The models, the undo stack and the services are used by later callbacks, so
// they must stay valid for the editor's lifetime.
SubtitlesEditor::SubtitlesEditor(AppModel &app, SubtitlesModel &subtitles, QUndoStack &undo, StageServices services,
                                 QWidget *parent)
    : QWidget(parent), m_app(app), m_subs(subtitles), m_undo(undo), m_services(services)
{
    setObjectName(QStringLiteral("subtitlesStage.editor"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 16);
    row->setSpacing(16);

    auto *previewColumn = new QVBoxLayout;
    previewColumn->setSpacing(12);
    m_note = new pv::SwapHost(this);
    previewColumn->addWidget(m_note);
    m_previewHost = new pv::SwapHost(this);
    m_previewHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    previewColumn->addWidget(m_previewHost, 1);
    row->addLayout(previewColumn, 1);

    auto *captions = new Surface(24, Palette::glassFlat, this);
    captions->setObjectName(QStringLiteral("subtitlesStage.captions"));
    captions->setFixedWidth(columnWidth);
    auto *column = new QVBoxLayout(captions);
    column->setContentsMargins(12, 14, 12, 14);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(6, 2, 6, 0);
    header->addWidget(new pv::Label(QStringLiteral("Captions"), pv::TypeToken::bodyStrong, captions));
    header->addStretch(1);
    m_summary = new pv::Label(QString(), pv::TypeToken::caption, captions);
    m_summary->setObjectName(QStringLiteral("subtitlesStage.summary"));
    header->addWidget(m_summary);
    column->addLayout(header);
    m_area = new pv::SwapHost(captions);
    m_area->setObjectName(QStringLiteral("subtitlesStage.area"));
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(m_area, 1);
    row->addWidget(captions);

    // Undo and redo act on the shared stack, but only while the focus is in the editor or one of
    // its children, so the same keys stay free elsewhere in the window.
    auto *undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this, &undo, &QUndoStack::undo);
    undoKey->setContext(Qt::WidgetWithChildrenShortcut);
    auto *redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, &undo, &QUndoStack::redo);
    redoKey->setContext(Qt::WidgetWithChildrenShortcut);

    // Taken before connecting, so a first change of style or output is not mistaken for a new
    // language.
    m_language = subtitles.options().language.id;
    connect(&subtitles, &SubtitlesModel::optionsChanged, this, [this] {
        // A new spoken language makes the captions again; the style and output only redraw.
        const QString language = m_subs.options().language.id;
        if (language != m_language) {
            // Recorded before the new transcription starts, so a further options signal with the
            // same language does not start another. Without a file the language is still recorded,
            // but there is nothing to transcribe.
            m_language = language;
            if (const std::optional<FileItem> first = file())
                m_subs.retranscribe(*first);
        }
        // There is no preview while the clip is still being read; the style is then handed over
        // when the preview is built.
        if (SubtitlePreview *shown = preview())
            shown->setStyle(m_subs.options().style);
    });
    // The area also listens for the language label, because its refresh writes the summary line.
    // `captionsChanged` is connected twice: the column and the preview each need the new captions.
    connect(&subtitles, &SubtitlesModel::phaseChanged, this, &SubtitlesEditor::refreshArea);
    connect(&subtitles, &SubtitlesModel::captionsChanged, this, &SubtitlesEditor::refreshArea);
    connect(&subtitles, &SubtitlesModel::languageLabelChanged, this, &SubtitlesEditor::refreshArea);
    connect(&subtitles, &SubtitlesModel::captionsChanged, this, &SubtitlesEditor::refreshPreview);
    connect(&subtitles, &SubtitlesModel::seekTokenChanged, this, &SubtitlesEditor::refreshPreview);
    // The files, a probe's facts included (the preview and the caption area wait for the clip's length).
    VideoParts::follow(this, app, subtitles, [this] { refreshFile(); });
}

SubtitlesEditor::~SubtitlesEditor()
{
    // Text typed into a caption and not yet committed is kept when the editor is taken down.
    m_subs.commitPendingEdit(nullptr);
}

// Null while the host shows the reading page or nothing, so callers test the result.
SubtitlePreview *SubtitlesEditor::preview() const { return qobject_cast<SubtitlePreview *>(m_previewHost->current()); }

// Null in every phase but the ready one, since the area then holds a status card or an empty
// widget.
CaptionEditor *SubtitlesEditor::captionEditor() const { return qobject_cast<CaptionEditor *>(m_area->current()); }

QString SubtitlesEditor::oneClipNote(const FileItem &file)
{
    return QStringLiteral("Subtitles are made one clip at a time, using ") + file.displayName()
           + QStringLiteral(". Remove it to pick another.");
}

// Closing or hiding the window need not destroy the editor, so the destructor alone could leave
// typed text uncommitted. The event is only observed and goes on to its window.
bool SubtitlesEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && (event->type() == QEvent::Close || event->type() == QEvent::Hide))
        m_subs.commitPendingEdit(nullptr);
    return QWidget::eventFilter(watched, event);
}

// The editor can be placed in its window after construction or moved to another, so the window is
// looked up at each show. The filter is taken off the old window first, so that one's closing no
// longer commits edits here.
void SubtitlesEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
}

// Only the first file is subtitled; `refreshFile` counts the others just to decide on the note.
// The result is a copy, which stays valid when the app's list changes.
std::optional<FileItem> SubtitlesEditor::file() const
{
    const QList<FileItem> &files = m_app.files();
    return files.isEmpty() ? std::nullopt : std::optional(files.first());
}

void SubtitlesEditor::refreshFile()
{
    const std::optional<FileItem> first = file();
    // With no file left, the pages stay as they are.
    if (!first)
        return;
    // This method runs again when a probe adds facts to the same clip. Comparing ids keeps that
    // from preparing the clip a second time.
    if (m_prepared != first->id) {
        m_prepared = first->id;
        m_subs.prepare(first);
    }
    const FileItem clip = *first;
    const QString id = clip.id.toString(QUuid::WithoutBraces);
    const bool several = m_app.files().size() >= 2;
    // The key is the clip's id, so when another clip becomes the first, the note is asked for anew
    // with that clip's name. A single file gets an empty widget.
    m_note->show(several ? id : QStringLiteral("none"), [clip, several](QWidget *parent) -> QWidget * {
        if (!several)
            return new QWidget(parent);
        return new StageNote(oneClipNote(clip), QStringLiteral("info.circle"), parent);
    });
    const double duration = clip.durationSeconds.value_or(0);
    // An unknown length counts as 0 and gives the key "<id>/reading"; once the probe finds, say,
    // 12.5 s, the key becomes "<id>/ready". The preview takes its duration at construction and
    // cannot change it later, so it is not built before the length is known.
    m_previewHost->show(id + (duration > 0 ? QStringLiteral("/ready") : QStringLiteral("/reading")),
                        [this, clip, duration](QWidget *parent) -> QWidget * {
                            const auto clear = [this] { m_app.clearFiles(); };
                            if (duration <= 0)
                                return new ReadingClip(m_services, clip, clear, parent);
                            SubtitlePreview::Spec spec;
                            spec.url = clip.url;
                            spec.pixelSize = clip.pixelSize;
                            spec.duration = duration;
                            spec.onRemove = clear;
                            spec.onPlayheadChange = [this](double seconds) { m_subs.updatePlayhead(seconds); };
                            spec.onPlay = [this] { m_subs.playbackStarted(); };
                            // A scrub may leave the caption being typed, so its text is committed
                            // before the playhead moves.
                            spec.onUserSeek = [this] { m_subs.commitPendingEdit(nullptr); };
                            auto *preview = new SubtitlePreview(m_services.thumbnails, spec, parent);
                            preview->setStyle(m_subs.options().style);
                            preview->setCaptions(m_subs.captions());
                            // The preview only records the first token it gets, so a seek asked
                            // for earlier is not repeated when the preview is built.
                            preview->setSeekRequest(m_subs.seekToken(), m_subs.seekTarget());
                            return preview;
                        });
    // The caption area waits for the same length, so it has to be looked at again whenever the
    // file's facts change.
    refreshArea();
}

// Both signals hand over both values. New captions with an unchanged seek token do not move the
// playhead, because the preview ignores a token it has already seen.
void SubtitlesEditor::refreshPreview()
{
    if (SubtitlePreview *shown = preview()) {
        shown->setCaptions(m_subs.captions());
        shown->setSeekRequest(m_subs.seekToken(), m_subs.seekTarget());
    }
}

// Builds a card of an optional mark, a title, an optional detail and one button. The spinner takes
// precedence over the symbol, and with neither the words begin the row. The progress line is not a
// parameter: it is read from the model's phase while building, so the transcribing card must be
// built during that phase.
QWidget *SubtitlesEditor::statusCard(QWidget *parent, const QString &symbol, bool spinner, const QString &title,
                                     const QString &detail, const QString &button, std::function<void()> action)
{
    // The card sits at the top of the column.
    auto *holder = new QWidget(parent);
    auto *stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    auto *card = new Surface(10, Palette::groupedSurface, holder);
    stack->addWidget(card);
    stack->addStretch(1);
    card->setObjectName(QStringLiteral("subtitlesStage.card"));
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    if (spinner) {
        auto *busy = new QProgressBar(card);
        busy->setObjectName(QStringLiteral("subtitlesStage.spinner"));
        // An equal minimum and maximum make Qt show a busy bar with no percentage.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(28, 6);
        busy->setAccessibleName(QStringLiteral("Working"));
        row->addWidget(busy);
    } else if (!symbol.isEmpty()) {
        // The symbol's name decides the colour: "exclamationmark.triangle.fill" is drawn in the
        // error colour, "info.circle" in the muted one.
        const bool failure = symbol.startsWith(QStringLiteral("exclamationmark"));
        row->addWidget(new pv::SymbolView(symbol, 18, failure ? Palette::error : Palette::fg3, card), 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // A title with no detail under it is the whole message and is set as plain body text.
    auto *titleLabel = new pv::Label(title, detail.isEmpty() ? pv::TypeToken::body : pv::TypeToken::bodyEmphasis, card);
    titleLabel->setObjectName(QStringLiteral("subtitlesStage.cardTitle"));
    titleLabel->setMaxLines(0);
    texts->addWidget(titleLabel);
    if (!detail.isEmpty()) {
        auto *detailLabel = new pv::Label(detail, pv::TypeToken::secondary, card);
        detailLabel->setObjectName(QStringLiteral("subtitlesStage.cardDetail"));
        detailLabel->setMaxLines(0);
        texts->addWidget(detailLabel);
    }
    row->addLayout(texts, 1);
    outer->addLayout(row);
    // The column is narrow: the figure and the button get their own line under the words.
    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    // A fraction not yet known counts as 0, so the bar and the figure start together. In the other
    // phases a stretch takes this place and pushes the button to the right.
    if (m_subs.phase().kind() == SubtitlesPhase::Kind::transcribing) {
        auto *bar = new AccentProgressBar(m_subs.phase().fraction().value_or(0), card);
        actions->addWidget(bar, 1);
        auto *percent = new pv::Label(SubtitlesTexts::transcribingPercent(m_subs.phase().fraction().value_or(0)),
                                      pv::TypeToken::secondary, card);
        percent->setObjectName(QStringLiteral("subtitlesStage.percent"));
        percent->setMonoDigits(true);
        actions->addWidget(percent);
    } else {
        actions->addStretch(1);
    }
    auto *push = new QPushButton(button, card);
    push->setObjectName(QStringLiteral("subtitlesStage.cardButton"));
    // The connection keeps its own action, because the click comes long after this method has
    // returned.
    connect(push, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    actions->addWidget(push);
    outer->addSpacing(12);
    outer->addLayout(actions);
    return holder;
}

void SubtitlesEditor::refreshArea()
{
    const std::optional<FileItem> first = file();
    const SubtitlesPhase &phase = m_subs.phase();
    // Set ahead of the early returns, so the summary follows the phase even with no file or while
    // the clip is being read.
    m_summary->setText(SubtitlesTexts::captionSummary(phase, int(m_subs.captions().size()), m_subs.languageLabel()));
    if (!first)
        return;
    // The caption area waits for the clip's length, as the preview does.
    if (first->durationSeconds.value_or(0) <= 0) {
        m_area->show(QStringLiteral("reading"), [](QWidget *parent) { return new QWidget(parent); });
        return;
    }
    // The actions run when a button is clicked, after this call's locals are gone, so "Try again"
    // carries its own copy of the clip.
    const FileItem clip = *first;
    const auto cancel = [this] { m_subs.cancelTranscription(); };
    const auto again = [this, clip] { m_subs.retranscribe(clip); };
    switch (phase.kind()) {
    case SubtitlesPhase::Kind::idle:
        // A stopped transcription says so and offers to start again, rather than seeming to get ready forever.
        m_area->show(QStringLiteral("idle"), [this, again](QWidget *parent) {
            return statusCard(parent, QStringLiteral("info.circle"), false, QStringLiteral("Transcription stopped."), {},
                              QStringLiteral("Try again"), again);
        });
        break;
    case SubtitlesPhase::Kind::preparing:
        // No fraction is shown in this phase, so the card has the busy bar instead of a
        // percentage.
        m_area->show(QStringLiteral("preparing"), [this, cancel](QWidget *parent) {
            return statusCard(parent, {}, true, QStringLiteral("Getting the language model ready…"),
                              QStringLiteral("A one-time download, then subtitles are made entirely on your computer."),
                              QStringLiteral("Cancel"), cancel);
        });
        break;
    case SubtitlesPhase::Kind::transcribing:
        // The percentage is part of the key, so each new figure asks for a new card, which reads
        // the fraction as it is built. Fractions that give the same text give the same key.
        m_area->show(QStringLiteral("transcribing:") + SubtitlesTexts::transcribingPercent(phase.fraction().value_or(0)),
                     [this, cancel](QWidget *parent) {
                         return statusCard(parent, {}, false, QStringLiteral("Listening and writing captions…"),
                                           QStringLiteral("Subtitles, made on your computer."), QStringLiteral("Cancel"),
                                           cancel);
                     });
        break;
    case SubtitlesPhase::Kind::failed:
        // `phase` is a reference, but the capture copies it, so the page has its own message. The
        // message is also in the key, so a different failure asks for a different card.
        m_area->show(QStringLiteral("failed:") + phase.message(), [this, again, phase](QWidget *parent) {
            return statusCard(parent, QStringLiteral("exclamationmark.triangle.fill"), false, phase.message(), {},
                              QStringLiteral("Try again"), again);
        });
        break;
    case SubtitlesPhase::Kind::empty:
        m_area->show(QStringLiteral("empty"), [this, again](QWidget *parent) {
            return statusCard(parent, QStringLiteral("waveform.badge.minus"), false, QStringLiteral("No speech found in this clip."),
                              {}, QStringLiteral("Try again"), again);
        });
        break;
    case SubtitlesPhase::Kind::ready:
        // The key stays the same however the captions change. An edit comes back here through
        // `captionsChanged`, and a key holding their count or text would ask for a new editor in
        // the middle of typing.
        m_area->show(QStringLiteral("ready"), [this](QWidget *parent) {
            // The editor gets a function instead of a number, so it reads the clip's length when
            // it asks; with no file or no known length the answer is 0.
            return new CaptionEditor(m_subs, &m_undo, [this] {
                const std::optional<FileItem> now = file();
                return now ? now->durationSeconds.value_or(0) : 0.0;
            }, parent);
        });
        break;
    }
}
