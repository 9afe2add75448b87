#pragma once

#include "Tools/Language/IntelligenceAvailability.h"

#include <optional>

/// What the screens ask before showing a language tool: whether the local language model can run now, and
/// why not. It answers from a backend the application installs (which checks the model off the GUI thread
/// and keeps its latest answer); without one nothing can run the model, so every answer is "unavailable" with
/// the sentence the tools show and no settings page to open. GUI thread; the backend (not owned) must outlive
/// this object.
class IntelligenceGate {
public:
    using Unavailable = IntelligenceAvailability::Unavailable;

    /// What runs the language model: it says whether it can run now, without blocking.
    class Backend {
    public:
        virtual ~Backend() = default;
        /// Nothing when the model can run now, else why not.
        virtual std::optional<Unavailable> unavailable() const = 0;
    };

    explicit IntelligenceGate(const Backend *backend = nullptr) : m_backend(backend) {}

    /// Nothing when the model can run now, else why not.
    std::optional<Unavailable> unavailable() const
    {
        if (!m_backend)
            return IntelligenceAvailability::missingModel();
        return m_backend->unavailable();
    }

private:
    const Backend *m_backend;
};
