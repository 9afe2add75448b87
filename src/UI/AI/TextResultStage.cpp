#include "UI/AI/TextResultStage.h"

#include "UI/Stage/StageEditor.h"
#include "UI/Stage/TwoPanelStage.h"

#include "App/AI/TextResultModel.h"

#include <QVBoxLayout>

namespace {

/// The finished text, and under it the sentence of a failed save (the text stays, and so does "Save").
class DoneOutput final : public QWidget {
public:
    DoneOutput(StageServices services, TextResultModel &model, const QString &title, QWidget *parent)
        : QWidget(parent), m_model(model)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        const QUrl saved = model.savedURL();
        m_output = new TextOutput(services.desktop, title, model.result(),
                                  saved.isEmpty() ? std::nullopt : std::optional<QUrl>(saved), this);
        column->addWidget(m_output, 1);
        connect(m_output, &TextOutput::edited, &model, &TextResultModel::setResult);
        connect(&model, &TextResultModel::resultChanged, this, [this] { m_output->setText(m_model.result()); });
        connect(&model, &TextResultModel::savedURLChanged, this, [this] {
            const QUrl url = m_model.savedURL();
            m_output->setSavedURL(url.isEmpty() ? std::nullopt : std::optional<QUrl>(url));
        });
        connect(&model, &LanguageRunModel::saveErrorChanged, this, [this] { showSaveError(); });
        showSaveError();
    }

private:
    void showSaveError()
    {
        delete m_note;
        if (m_model.saveError().isEmpty())
            return;
        m_note = new StageNote(m_model.saveError(), QStringLiteral("exclamationmark.triangle"), this);
        m_note->setObjectName(QStringLiteral("textResult.saveError"));
        static_cast<QVBoxLayout *>(layout())->addWidget(m_note, 0, Qt::AlignHCenter);
    }

    TextResultModel &m_model;
    TextOutput *m_output;
    QPointer<StageNote> m_note;
};

} // namespace

TextResultStage::TextResultStage(const ToolStageInputs &inputs, AppServices &services, TextResultModel &model,
                                 Words words, QWidget *parent)
    : LanguageToolStage(inputs, services, model, words.texts, parent), m_model(model), m_words(std::move(words))
{
    refresh();
}

QString TextResultStage::outputKey() const
{
    const TextPhase &phase = m_model.phase();
    switch (phase.kind()) {
    case TextPhase::Kind::done: return QStringLiteral("done");
    case TextPhase::Kind::running: return QStringLiteral("running:") + phase.status();
    case TextPhase::Kind::failed: return QStringLiteral("failed:") + phase.message();
    case TextPhase::Kind::idle:
    case TextPhase::Kind::review: break;
    }
    return QStringLiteral("idle");
}

QWidget *TextResultStage::buildOutput(QWidget *parent)
{
    const TextPhase &phase = m_model.phase();
    switch (phase.kind()) {
    case TextPhase::Kind::done: return new DoneOutput(services(), m_model, m_words.doneTitle, parent);
    case TextPhase::Kind::running:
        return new OutputPlaceholder(m_words.symbol,
                                     phase.status().isEmpty() ? QStringLiteral("Working on your computer…") : phase.status(),
                                     QStringLiteral("Nothing leaves this computer."), true, {}, parent);
    case TextPhase::Kind::failed:
        return new OutputPlaceholder(QStringLiteral("exclamationmark.triangle"), QStringLiteral("That didn't work"),
                                     phase.message(), false,
                                     [this] { m_model.start(context().files()); }, parent);
    case TextPhase::Kind::idle:
    case TextPhase::Kind::review: break;
    }
    return new OutputPlaceholder(m_words.symbol, m_words.idleTitle, m_words.idleDetail, false, {}, parent);
}
