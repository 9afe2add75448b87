#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/FileItem.h"
#include "Model/Tool.h"

#include <QString>
#include <QWidget>

#include <functional>

class AppServices;
class LanguageRunModel;
class StageContext;
class TwoPanelStage;
struct ToolStageInputs;

/// What the stages of the language tools share (summaries, notes, chapters, receipts): the two-panel stage
/// over the tool's model, with the unavailable notice while the language model cannot run (asked again each
/// time the gate answers), the drop prompt while the model is idle and no file is listed, and otherwise the
/// source beside the output for the model's phase: the spinner with the step being done, the failure with
/// "Try again" (a new run over the listed files), the idle notice, or the result the subclass builds. The output is rebuilt only when its
/// key changes, so an edited result keeps its cursor. GUI thread; the models and services outlive the stage.
class LanguageToolStage : public QWidget {
    Q_OBJECT

public:
    TwoPanelStage *twoPanelStage() const { return m_stage; }

protected:
    struct Texts {
        QString emptyPrompt;
        QString formats;
        /// The placeholder's symbol while idle and while working.
        QString symbol;
        /// The working title while the model gives no status.
        QString workingFallback;
        QString idleTitle;
        QString idleDetail;
    };

    /// `start` runs the tool over the listed files again ("Try again").
    LanguageToolStage(const ToolStageInputs &inputs, AppServices &services, LanguageRunModel &model,
                      std::function<void(const QList<FileItem> &)> start, Texts texts, QWidget *parent);

    /// The finished result (a text, or the receipts' review), shown in the done or review phase.
    virtual QWidget *buildResult(QWidget *parent) = 0;
    /// Reads the models again; subclasses call it once they are built.
    void refresh();

    StageContext &context() const { return m_context; }
    StageServices services() const { return m_services; }

private:
    /// What the output shows now ("result", "running:<status>", "failed:<message>", "idle"); a change
    /// rebuilds it.
    QString outputKey() const;
    QWidget *buildOutput(QWidget *parent);

    StageContext &m_context;
    StageServices m_services;
    LanguageRunModel &m_model;
    std::function<void(const QList<FileItem> &)> m_start;
    Texts m_texts;
    TwoPanelStage *m_stage;
};
