/*
 * Turns the phase of a language run into what a two-panel stage shows. Phase and file-list changes
 * both call refresh, which sets the empty and working states and hands the panel a key with a
 * builder. outputKey and buildOutput switch over the same phases and must be changed together, or
 * a new phase would show stale or wrong output.
 */
#include "UI/AI/LanguageToolStage.h"

#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/StageContext.h"
#include "UI/Stage/TwoPanelStage.h"

#include "App/AI/LanguageRunModel.h"
#include "App/AppServices.h"

#include <QVBoxLayout>

// Does not call refresh: that can reach buildResult, which is pure virtual and has no override to
// run until the subclass is constructed.
LanguageToolStage::LanguageToolStage(const ToolStageInputs &inputs, AppServices &services, LanguageRunModel &model,
                                     std::function<void(const QList<FileItem> &)> start, Texts texts, QWidget *parent)
    : QWidget(parent), m_context(inputs.context), m_services(inputs.services), m_model(model),
      m_start(std::move(start)), m_texts(texts)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TwoPanelStage::Spec spec;
    spec.tool = inputs.tool;
    spec.emptyPrompt = texts.emptyPrompt;
    spec.formats = texts.formats;
    m_stage = new TwoPanelStage(inputs.context, inputs.services, services.intelligence(), spec, this);
    layout->addWidget(m_stage);
    connect(&model, &LanguageRunModel::phaseChanged, this, &LanguageToolStage::refresh);
    connect(&inputs.context, &StageContext::filesChanged, this, &LanguageToolStage::refresh);
    // A model file added or removed while the program runs: the gate's new answer shows at once.
    connect(&services.intelligenceBackend(), &LanguageModelGateBackend::answered, m_stage, &TwoPanelStage::refresh);
}

void LanguageToolStage::refresh()
{
    // Both conditions are needed: clearing the files after a run must not hide its result or its
    // failure behind the drop prompt.
    m_stage->setEmpty(m_model.phase().kind() == TextPhase::Kind::idle && m_context.files().isEmpty());
    m_stage->setWorking(m_model.isRunning());
    m_stage->showOutput(outputKey(), [this](QWidget *parent) { return buildOutput(parent); });
}

QString LanguageToolStage::outputKey() const
{
    const TextPhase &phase = m_model.phase();
    switch (phase.kind()) {
    case TextPhase::Kind::done:
    // Done and review share a key, so going from one to the other keeps the widget already built,
    // with its edits.
    case TextPhase::Kind::review: return QStringLiteral("result");
    // The status is part of the key, so each new step's text replaces the one before.
    case TextPhase::Kind::running: return QStringLiteral("running:") + phase.status();
    case TextPhase::Kind::failed: return QStringLiteral("failed:") + phase.message();
    case TextPhase::Kind::idle: break;
    }
    return QStringLiteral("idle");
}

QWidget *LanguageToolStage::buildOutput(QWidget *parent)
{
    const TextPhase &phase = m_model.phase();
    switch (phase.kind()) {
    case TextPhase::Kind::done:
    case TextPhase::Kind::review: return buildResult(parent);
    case TextPhase::Kind::running:
        return new OutputPlaceholder(m_texts.symbol, phase.status().isEmpty() ? m_texts.workingFallback : phase.status(),
                                     QStringLiteral("Nothing leaves this computer."), true, {}, parent);
    case TextPhase::Kind::failed:
        // Trying again reads the files listed at the click, which may differ from those of the
        // failed run.
        return new OutputPlaceholder(QStringLiteral("exclamationmark.triangle"), QStringLiteral("That didn't work"),
                                     phase.message(), false, [this] { m_start(m_context.files()); }, parent);
    case TextPhase::Kind::idle: break;
    }
    return new OutputPlaceholder(m_texts.symbol, m_texts.idleTitle, m_texts.idleDetail, false, {}, parent);
}
