#pragma once

#include "Platform/Language/LlamaLanguageModel.h"

#include <QObject>

#include <chrono>

class QTimer;

/// The application's one language model, shared by every language tool: llama.cpp over the file its path
/// source names. The weights are read by the first session, on that session's worker, and kept for the
/// sessions that follow; after `idleRelease` without a new session they are released, and sessions still
/// open keep their copy until they end. `availability` and `makeSession` may be called from any thread; the
/// object itself (its timer) lives on the GUI thread.
class ResidentLanguageModel final : public QObject, public LanguageModel {
    Q_OBJECT

public:
    /// Five minutes.
    static std::chrono::milliseconds defaultIdleRelease();

    explicit ResidentLanguageModel(LlamaLanguageModel::PathSource modelPath,
                                   std::chrono::milliseconds idleRelease = defaultIdleRelease(),
                                   LlamaLanguageModel::Limits limits = LlamaLanguageModel::defaultLimits(),
                                   QObject *parent = nullptr);

    LanguageModelAvailability availability() const override;
    /// A session of the underlying model (loading the weights when none are held); restarts the idle wait.
    std::unique_ptr<LanguageSession> makeSession(const QString &instructions) override;

    bool hasWeights() const { return m_model.hasWeights(); }
    int weightLoads() const { return m_model.weightLoads(); }

Q_SIGNALS:
    /// The weights were released after the idle wait.
    void weightsReleased();

private:
    LlamaLanguageModel m_model;
    QTimer *m_idle;
};
