#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class JobRunner;
class StripContext;

namespace pv {
class SwapHost;
}

/// The strips the tool families provide, by tool identifier. Filled once at start-up; read on the GUI thread.
class ToolStripRegistry {
public:
    /// Builds a tool's strip as a child of `parent`.
    using Factory = std::function<QWidget *(StripContext &context, QWidget *parent)>;

    /// Registers (or replaces) the strip of `toolId`.
    void add(const QString &toolId, Factory factory) { m_factories.insert(toolId, std::move(factory)); }
    /// The strip of `toolId`, or nothing.
    std::optional<Factory> factory(const QString &toolId) const;
    /// Every registered identifier, sorted.
    QStringList toolIds() const;

private:
    QHash<QString, Factory> m_factories;
};

/// The bottom strip of the main column: the selected tool's own strip from the registry.
/// A tool whose record says so (the subtitle tool, the page editor) shows the batch done face once its runner
/// has finished. Nothing is built for no tool, a planned tool, an unsupported tool or a tool without a strip. The main column asks
/// `isVisible` whether to show it at all. GUI thread; the context and the registry must outlive it.
class ToolStrip final : public QWidget {
    Q_OBJECT

public:
    /// What the visibility rule reads, gathered from the application.
    struct State {
        /// The selected tool's identifier; empty: none.
        QString toolId;
        bool isAvailable = false;
        bool isSupported = false;
        /// The tool's record gives it a control strip (the chat has none).
        bool hasStrip = true;
        bool needsLanguageModel = false;
        bool isLanguageModelReady = false;
        int fileCount = 0;
        struct Runner {
            bool isFinished = false;
            bool isRunning = false;
            int itemCount = 0;
        };
        /// The selected tool's runner; absent for a tool without one.
        std::optional<Runner> runner;
        /// The selected tool's translated item count once it finished (the translate tool only).
        std::optional<int> finishedTranslationCount;
        bool hasRemovedDuplicates = false;
    };

    /// Whether the main column shows the strip (pure).
    static bool isVisible(const State &state);
    /// The state of the application now.
    static State stateOf(const StripContext &context);
    static bool isVisible(const StripContext &context) { return isVisible(stateOf(context)); }

    ToolStrip(StripContext &context, const ToolStripRegistry &registry, QWidget *parent = nullptr);

    /// The strip shown now, or null.
    QWidget *currentStrip() const;

private:
    void refresh();
    void followRunner(JobRunner *runner);

    StripContext &m_context;
    const ToolStripRegistry &m_registry;
    pv::SwapHost *m_host;
    QPointer<JobRunner> m_followed;
};
