#pragma once

#include "UI/AI/LanguageToolStage.h"

class QPlainTextEdit;
class TextResultModel;

/// The stage of a tool whose result is text (summaries, meeting notes, chapters): the output follows the
/// model's phase: the spinner with the step being done, the failure with "Try again", the idle notice, or
/// the finished text, editable (every edit goes into the model's result), with the sentence of a failed save
/// under it. GUI thread.
class TextResultStage : public LanguageToolStage {
    Q_OBJECT

protected:
    struct Words {
        Texts texts;
        QString symbol;
        QString doneTitle;
        QString idleTitle;
        QString idleDetail;
    };

    TextResultStage(const ToolStageInputs &inputs, AppServices &services, TextResultModel &model, Words words,
                    QWidget *parent);

    QString outputKey() const override;
    QWidget *buildOutput(QWidget *parent) override;

private:
    TextResultModel &m_model;
    Words m_words;
};
