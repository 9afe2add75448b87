/*
 * Joins an editable text output to a TextResultModel. TextResultStage gives its base class the
 * action that starts the model, and its buildResult() makes a DoneOutput filled with the model's
 * current text and saved URL. From then on edits go to the model through setResult, while changes
 * of the text, the saved URL or the save error come back through the model's signals.
 */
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
        // The model expresses "not saved" as an empty URL, TextOutput as nullopt, so the value is
        // converted here and again in the savedURLChanged handler.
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
        // Deleting the old note also takes it out of the layout and sets the QPointer to null, so
        // returning early leaves no dangling pointer and the next delete does nothing.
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
                                 Texts texts, QString doneTitle, QWidget *parent)
    : LanguageToolStage(inputs, services, model, [&model](const QList<FileItem> &files) { model.start(files); },
                        std::move(texts), parent),
      m_model(model), m_doneTitle(std::move(doneTitle))
{
    // Runs once m_model and m_doneTitle are set, since buildResult() reads both. During the base
    // constructor a virtual call wouldn't reach this class's override.
    refresh();
}

QWidget *TextResultStage::buildResult(QWidget *parent)
{
    return new DoneOutput(services(), m_model, m_doneTitle, parent);
}
