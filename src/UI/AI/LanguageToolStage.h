#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/Tool.h"

#include <QString>
#include <QWidget>

class AppServices;
class LanguageRunModel;
class StageContext;
class TwoPanelStage;
struct ToolStageInputs;

/// What the stages of the language tools share (summaries, notes, chapters, receipts): the two-panel stage
/// over the tool's model, with the unavailable notice while the language model cannot run (asked again each
/// time the gate answers), the drop prompt while the model is idle and no file is listed, and otherwise the
/// source beside the output the subclass builds for the model's phase. The output is rebuilt only when its
/// key changes, so an edited result keeps its cursor. GUI thread; the models and services outlive the stage.
class LanguageToolStage : public QWidget {
    Q_OBJECT

public:
    TwoPanelStage *twoPanelStage() const { return m_stage; }

protected:
    struct Texts {
        QString emptyPrompt;
        QString formats;
    };

    LanguageToolStage(const ToolStageInputs &inputs, AppServices &services, LanguageRunModel &model, Texts texts,
                      QWidget *parent);

    /// What the output shows now; a change rebuilds it.
    virtual QString outputKey() const = 0;
    virtual QWidget *buildOutput(QWidget *parent) = 0;
    /// Reads the models again; subclasses call it once they are built, and on their own model's signals.
    void refresh();

    StageContext &context() const { return m_context; }
    StageServices services() const { return m_services; }

private:
    StageContext &m_context;
    StageServices m_services;
    LanguageRunModel &m_model;
    TwoPanelStage *m_stage;
};
