#pragma once

#include <QString>
#include <QUrl>

#include <optional>

/// Whether the local language model can run now, and why not. Without a backend nothing can run it, so every
/// answer is "unavailable" with the sentence the tools show and no settings page to open. Evaluate it when
/// drawing, never cache the answer. GUI thread; the backend (not owned) must outlive this object.
class IntelligenceAvailability {
public:
    struct Unavailable {
        QString message;
        /// The desktop settings page that can fix it, when there is one.
        std::optional<QUrl> settingsURL;
        bool operator==(const Unavailable &) const = default;
    };

    /// What runs the language model: it says whether it can run now.
    class Backend {
    public:
        virtual ~Backend() = default;
        /// Nothing when the model can run now, else why not.
        virtual std::optional<Unavailable> unavailable() const = 0;
    };

    /// The sentence shown while no language model is present.
    static QString missingModelMessage() { return QStringLiteral("Needs a local language model."); }

    explicit IntelligenceAvailability(const Backend *backend = nullptr) : m_backend(backend) {}

    /// Nothing when the model can run now, else why not.
    std::optional<Unavailable> unavailable() const
    {
        if (!m_backend)
            return Unavailable{missingModelMessage(), std::nullopt};
        return m_backend->unavailable();
    }

private:
    const Backend *m_backend;
};
