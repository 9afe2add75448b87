#pragma once

#include "UI/AI/LanguageToolStage.h"

class QPlainTextEdit;
class TextResultModel;

/// The stage of a tool whose result is text (summaries, meeting notes, chapters): the finished text is
/// editable (every edit goes into the model's result), with the sentence of a failed save under it. GUI
/// thread.
class TextResultStage : public LanguageToolStage {
    Q_OBJECT

protected:
    /// `doneTitle` heads the finished text.
    TextResultStage(const ToolStageInputs &inputs, AppServices &services, TextResultModel &model, Texts texts,
                    QString doneTitle, QWidget *parent);

    QWidget *buildResult(QWidget *parent) override;

private:
    TextResultModel &m_model;
    QString m_doneTitle;
};
