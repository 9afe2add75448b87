#pragma once

#include "Model/Tool.h"
#include "UI/Stage/StageServices.h"

#include <QWidget>

class AppModel;
class LanguageModelGateBackend;
class IntelligenceGate;
class JobQueueModel;
class StageContext;
class TranslateModel;
struct ToolStageInputs;

namespace pv {
class SwapHost;
} // namespace pv

/// The translate screen: the drop prompt; for several documents the queue with "Documents", "Into" and
/// "Progress" (then "Done"); for one, its preview, then dimmed under the progress ring while it translates,
/// then the result (with the follow-up tools that take its kind) or the failure with "Try again". Without a
/// translation engine it says what it needs instead. The translation runs only while the screen is shown:
/// leaving it cancels the run, and the unfinished documents go back to waiting. Delete clears the list when
/// nothing runs. GUI thread; the models and the services outlive it.
class TranslateStage final : public QWidget {
    Q_OBJECT

public:
    /// `gateAnswers` (may be null) tells when the engine gate's answer changes.
    TranslateStage(const ToolStageInputs &inputs, AppModel &app, TranslateModel &translate, const IntelligenceGate &engine,
                   LanguageModelGateBackend *gateAnswers = nullptr, QWidget *parent = nullptr);
    ~TranslateStage() override;

    /// Which view shows: "unavailable", "empty", "queue", "result", "failed", "running", "file" or "nothing".
    QString stateKey() const;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    QWidget *build(const QString &key, QWidget *parent);
    void refreshQueue();
    void deleteCommand();

    Tool m_tool;
    StageContext &m_context;
    StageServices m_services;
    AppModel &m_app;
    TranslateModel &m_translate;
    const IntelligenceGate &m_engine;
    pv::SwapHost *m_host;
    JobQueueModel *m_queueRows;
};
