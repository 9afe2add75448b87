#pragma once

#include "Model/Tool.h"
#include "Model/ToolCategory.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QVBoxLayout;
class ShellContext;

namespace pv {
class Button;
class SymbolView;
}

/// One collapsible tool group of the sidebar: a header (tile, name, the number of available tools, chevron)
/// that toggles the group, and while open the listed tools and a "<n> more" row for the ones left out.
/// Follows the context's sidebar state and selection. GUI thread; the context must outlive the group.
class SidebarCategory final : public QWidget {
    Q_OBJECT

public:
    SidebarCategory(ToolCategory category, ShellContext &context, QWidget *parent = nullptr);

    /// The header's number: the category's available tools.
    static int builtCount(ToolCategory category);

private:
    /// What the open group lists: rebuilding the rows is skipped while it stays the same, as it does for most
    /// selections and file changes (each row follows the selection itself).
    struct Listing {
        bool expanded = false;
        QList<std::pair<QString, bool>> tools; // id, requirement met
        int hidden = 0;
        bool operator==(const Listing &) const = default;
    };

    void refresh();
    void rebuildRows(const QList<Tool> &tools);

    ToolCategory m_category;
    ShellContext &m_context;
    pv::Button *m_header;
    pv::SymbolView *m_chevron;
    QWidget *m_body;
    QVBoxLayout *m_rows;
    std::optional<Listing> m_listed;
};
