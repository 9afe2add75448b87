/*
 * Shows a finished transcript as a card with a text preview, and sets up the job stage that leads
 * to it. spec() gives the stage its wording and a factory that makes a TranscriptResult for a
 * result. That view builds its widgets with a fallback sentence first, then load() reads the file
 * on a background lane and hands the preview and the copy text back together. Until then, and when
 * the file can't be opened, copying does nothing.
 */
#include "UI/AI/TranscribeStage.h"

#include "UI/AI/AITexts.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/KeepGoingRow.h"
#include "UI/Stage/ResultActions.h"

#include "App/AI/TranscribeModel.h"
#include "App/Background/BackgroundWork.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"
#include "DesignSystem/Typography.h"
#include "Model/ToolIds.h"
#include "Platform/Desktop/Desktop.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Stands in the text view until the read ends, and stays when there is no preview. It is never
// stored in m_preview, so previewText() remains empty in both cases.
const QString fallback = QStringLiteral("The transcript is ready in the file below.");

/// What the result view reads of the transcript file, on the pool.
struct TranscriptRead {
    // The two are separate because the card shows a preview while the clipboard gets text made for
    // the file's format.
    std::optional<QString> preview;
    std::optional<QString> copy;
};

// Runs off the GUI thread, so it works from the path alone and touches no widget. A file that
// can't be opened gives two empty optionals, which the view turns into the fallback sentence and a
// copy that does nothing.
TranscriptRead readTranscript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {AITexts::transcriptPreview(bytes), AITexts::transcriptCopyText(bytes, AITexts::transcriptFormat(path))};
}

// The returned spec keeps a reference to the context inside its result factory, so the context
// must outlive every stage and result view made from it.
JobStage::Spec spec(StageServices services, StageContext &context)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop audio or video to transcribe");
    spec.formats = QStringLiteral("MP3 · M4A · WAV · MP4 · MOV");
    spec.workingTitle = QStringLiteral("Listening on your computer");
    spec.batches = true;
    spec.keepGoing = {ToolIds::aiSummarize, ToolIds::aiTranslate};
    spec.result = [services, &context](const FileResult &result, const FileItem &source, const QList<Tool> &tools,
                                       QWidget *parent) -> QWidget * {
        // The result is captured by value: the keep-going callback can be called long after this
        // factory has returned, when the `result` reference may be gone.
        return new TranscriptResult(services, result, source, tools,
                                    [&context, result](const Tool &tool) { context.keepGoing(tool, result.outputURL); },
                                    parent);
    };
    return spec;
}

} // namespace

TranscriptResult::TranscriptResult(StageServices services, FileResult output, FileItem source, QList<Tool> keepGoing,
                                   std::function<void(const Tool &)> onKeepGoing, QWidget *parent)
    : QWidget(parent), m_services(services), m_output(std::move(output))
{
    setObjectName(QStringLiteral("transcriptResult"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 0, 32, 0);
    column->setSpacing(18);
    column->addStretch(1);

    auto *card = new pv::GlassFrame({pv::GlassSpec::Shape::rounded, 24, true, false}, this);
    card->setObjectName(QStringLiteral("transcriptResult.card"));
    card->setMaximumWidth(780);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 20, 20, 20);
    cardColumn->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new pv::SymbolView(QStringLiteral("checkmark.circle.fill"), 16, Palette::ember, card));
    auto *title = new pv::Label(QStringLiteral("Transcript"), pv::TypeToken::title2, card);
    title->setObjectName(QStringLiteral("transcriptResult.title"));
    header->addWidget(title);
    header->addStretch(1);
    auto *note = new pv::Label(QStringLiteral("Made on your computer"), pv::TypeToken::caption, card);
    note->setObjectName(QStringLiteral("transcriptResult.note"));
    header->addWidget(note);
    cardColumn->addLayout(header);
    // Transcribed words are plain text, never markup: a read-only plain text view, selectable.
    m_text = new QPlainTextEdit(card);
    m_text->setObjectName(QStringLiteral("transcriptResult.preview"));
    m_text->setAccessibleName(QStringLiteral("Transcript"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setMaximumHeight(240);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->viewport()->setAutoFillBackground(false);
    QFont font = pv::font(pv::TypeToken::body);
    // Scales the point size by 15/13, so a body font of 13 points would show at 15 and any other
    // size grows in the same proportion.
    font.setPointSizeF(font.pointSizeF() * 15.0 / 13.0);
    m_text->setFont(font);
    m_text->setPlainText(fallback);
    cardColumn->addWidget(m_text);
    // The card takes the width it is given, up to 780 px, centred.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *cardRow = new QHBoxLayout;
    cardRow->addStretch(0);
    cardRow->addWidget(card, 1);
    cardRow->addStretch(0);
    column->addLayout(cardRow);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    // Uses m_output because the `output` parameter was moved from in the initializer list.
    // `source` is moved here in turn and must not be read below.
    actions->addWidget(new DragOutFile(services, m_output, std::move(source), this));
    auto *show = new ResultAction(QStringLiteral("Show in Files"), QStringLiteral("folder"), true,
                                  [this] { m_services.desktop.reveal({m_output.outputURL}); }, this);
    show->setObjectName(QStringLiteral("transcriptResult.show"));
    actions->addWidget(show);
    auto *copy = new ResultAction(QStringLiteral("Copy text"), QStringLiteral("doc.on.doc"), false,
                                  [this] { copyText(); }, this);
    copy->setObjectName(QStringLiteral("transcriptResult.copy"));
    actions->addWidget(copy);
    actions->addStretch(1);
    column->addLayout(actions);
    // With no follow-up tools the row is left out altogether, so no empty gap appears under the
    // actions.
    if (!keepGoing.isEmpty())
        column->addWidget(new KeepGoingRow(keepGoing, std::move(onKeepGoing), this), 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Comes last, as the read's answer writes into m_text, which has to exist by then.
    load();
}

// Reads the file once, on the io lane, and fills the members on return. The worker's lambda gets
// its own copy of the path and never captures `this`; only the second lambda, which updates the
// widgets, does.
void TranscriptResult::load()
{
    // A card closed while its transcript waits to be read never reads it, and one closed mid-read drops it.
    auto *reading = new BackgroundWork(BackgroundWork::Lane::io, this);
    reading->run<TranscriptRead>(
        [path = m_output.outputURL.toLocalFile()](const CancelToken &token) {
            token.throwIfCancelled();
            return readTranscript(path);
        },
        [this](TranscriptRead read) {
            // A missing preview and an empty one are treated alike from here on: both show the
            // fallback.
            m_preview = read.preview.value_or(QString());
            m_copy = std::move(read.copy);
            m_text->setPlainText(m_preview.isEmpty() ? fallback : m_preview);
            // Set before the signal, so a slot on loaded() already sees isLoaded() as true. An
            // unreadable file ends here as well, with m_copy unset.
            m_loaded = true;
            Q_EMIT loaded();
        });
}

void TranscriptResult::copyText()
{
    // An unreadable transcript has nothing true to offer: the clipboard keeps what the user put there.
    if (m_copy)
        m_services.desktop.copyText(*m_copy);
}

// spec() runs before the base class is constructed, so it is a free function that needs nothing of
// this object.
TranscribeStage::TranscribeStage(const ToolStageInputs &inputs, TranscribeModel &transcribe, QWidget *parent)
    : JobToolStage(inputs, transcribe, spec(inputs.services, inputs.context), parent)
{
    setObjectName(QStringLiteral("transcribeStage"));
}
