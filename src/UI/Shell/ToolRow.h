#pragma once

#include "DesignSystem/Kit/Button.h"
#include "Model/Tool.h"

#include <QString>

#include <optional>

class ShellContext;

namespace pv {
class Label;
class SymbolView;
}

/// One tool in the sidebar: its symbol, its title and, for a tool that cannot be opened, why ("Local model",
/// "Coming soon"). Clicking selects the tool; the row is disabled when the tool is not available or its
/// requirement is unmet. Follows the selection. GUI thread; the context must outlive the row.
class ToolRow final : public pv::Button {
    Q_OBJECT

public:
    enum class Inset { flush, nested };

    /// `title` replaces the tool's name when set.
    ToolRow(const Tool &tool, Inset inset, ShellContext &context, std::optional<QString> title = {},
            QWidget *parent = nullptr);

    /// The unmet requirement's badge, else "Coming soon" for a planned tool, else nothing.
    static std::optional<QString> trailing(const Tool &tool, bool supported);
    /// The title, then ", " and the trailing text when there is one.
    static QString accessibleLabel(const QString &title, const std::optional<QString> &trailing);

    const Tool &tool() const { return m_tool; }
    bool isSelected() const;

private:
    void refresh();

    Tool m_tool;
    ShellContext &m_context;
    pv::SymbolView *m_symbol;
    pv::Label *m_title;
    pv::Label *m_badge = nullptr;
    bool m_selectable;
};
