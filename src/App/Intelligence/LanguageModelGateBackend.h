#pragma once

#include "App/Intelligence/IntelligenceGate.h"

#include <QObject>

#include <mutex>
#include <optional>

class LanguageModel;
class QThreadPool;

/// The gate's answer from the application's language model. The model is asked once, on `pool`, when this
/// is made (checking reads the file's header and vocabulary); until its answer arrives the start-up look
/// stands in: whether a model file was found. `answered` tells when the model's own answer is in. GUI
/// thread; `unavailable` from any thread. The model and the pool (not owned) must outlive this, and the pool
/// must finish its work before this goes.
class LanguageModelGateBackend final : public QObject, public IntelligenceGate::Backend {
    Q_OBJECT

public:
    LanguageModelGateBackend(const LanguageModel &model, bool modelFileFound, QThreadPool &pool,
                             QObject *parent = nullptr);

    std::optional<IntelligenceGate::Unavailable> unavailable() const override;
    /// Whether the model's own answer has arrived.
    bool hasAnswer() const;

Q_SIGNALS:
    void answered();

private:
    void store(std::optional<IntelligenceGate::Unavailable> answer);

    mutable std::mutex m_mutex;
    std::optional<IntelligenceGate::Unavailable> m_answer;
    bool m_hasAnswer = false;
};
