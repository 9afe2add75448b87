#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/Intelligence/IntelligenceGate.h"

#include <QObject>

#include <functional>

#include <mutex>
#include <optional>

class LanguageModel;
class QThreadPool;

/// The gate's answer from the application's language model. The model is asked on `pool` when this is made
/// (checking reads the file's header and vocabulary) and again at each `recheck`, which first looks for the
/// model file with `findModelFile`; until an answer arrives the last look stands in. `answered` tells when
/// the model's own answer is in, and again whenever a recheck changes it; a recheck overtaken by a newer one
/// answers nothing. GUI thread; `unavailable` and `modelFileFound` from any thread. The model and the pool (not
/// owned) must outlive this, and the model must outlive the checks still running on the pool.
class LanguageModelGateBackend final : public QObject, public IntelligenceGate::Backend {
    Q_OBJECT

public:
    LanguageModelGateBackend(const LanguageModel &model, std::function<bool()> findModelFile, QThreadPool &pool,
                             QObject *parent = nullptr);

    std::optional<IntelligenceGate::Unavailable> unavailable() const override;
    /// Whether the model's own answer has arrived.
    bool hasAnswer() const;
    /// Whether the last look found a model file (quick: never touches the disk).
    bool modelFileFound() const;
    /// Looks for the model file and asks the model again, on the pool (the user may have added or removed a
    /// file meanwhile); a changed answer is announced by `answered`.
    void recheck();

Q_SIGNALS:
    void answered();

private:
    struct Answer {
        bool found = false;
        std::optional<IntelligenceGate::Unavailable> unavailable;
    };
    void store(bool found, std::optional<IntelligenceGate::Unavailable> answer);

    const LanguageModel &m_model;
    std::function<bool()> m_findModelFile;
    BackgroundWork m_checks;
    mutable std::mutex m_mutex;
    std::optional<IntelligenceGate::Unavailable> m_answer;
    bool m_found = false;
    bool m_hasAnswer = false;
};
