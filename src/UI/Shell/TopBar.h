#pragma once

#include "UI/Stage/StageServices.h"

#include "Model/Tool.h"

#include <QString>
#include <QWidget>

#include <optional>

class ShellContext;
class TopBarLeading;

namespace pv {
class SwapHost;
} // namespace pv

/// The bar above the tool area, 62 high: what is loaded on the leading side (`TopBarLeading`) and the actions
/// that fit the moment on the trailing side (recent results and "Open files" at home, the local-model badge,
/// "New file(s)" after a finished run, else Sort and Add). Follows the context's signals; each side is rebuilt
/// only when what it shows changes. The window's title bar is the system's, so nothing is reserved for window
/// buttons. GUI thread; the context and the services must outlive the bar.
class TopBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 62;

    /// What the trailing side depends on.
    struct State {
        /// The selected tool, or nothing on the home view.
        std::optional<Tool> tool;
        int fileCount = 0;
        bool showsFinishedRun = false;
        bool isAnyRunActive = false;
        bool isLanguageModelReady = false;
    };

    /// The trailing actions, by the first row that applies.
    enum class Row {
        /// No tool selected: Recent, then "Open files".
        home,
        /// A tool that needs the local language model while it can run: the badge and no button.
        languageModelBadge,
        /// The selected tool's batch has finished: "New file" or "New files".
        startAgain,
        /// Otherwise: Sort when it applies, then the add button.
        add,
    };

    struct Trailing {
        Row row = Row::home;
        /// Sort shows before the add button (compress, two files or more, no run active).
        bool showsSort = false;
        /// The capsule button's title and help text; empty for the badge.
        QString title;
        QString help;

        bool operator==(const Trailing &) const = default;
    };

    TopBar(ShellContext &context, StageServices services, QWidget *parent = nullptr);

    static Trailing trailing(const State &state);
    /// "Add PDFs" for a tool that takes PDFs only, else "Add files" (also with no tool).
    static QString addTitle(const std::optional<Tool> &tool);
    /// The badge's words.
    static QString badgeText();

private:
    void refreshTrailing();
    State state() const;
    QWidget *trailingRow(const Trailing &trailing, QWidget *parent);

    ShellContext &m_context;
    TopBarLeading *m_leading;
    pv::SwapHost *m_trailing;
};
