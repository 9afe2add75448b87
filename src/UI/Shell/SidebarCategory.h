#pragma once

#include "Model/ToolCategory.h"

#include <QWidget>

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
    void refresh();

    ToolCategory m_category;
    ShellContext &m_context;
    pv::Button *m_header;
    pv::SymbolView *m_chevron;
    QWidget *m_body;
    QVBoxLayout *m_rows;
};
