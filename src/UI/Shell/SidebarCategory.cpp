/*
 * Shows one collapsible group of the sidebar: a header with the category's name, tool count and
 * chevron, over a body of tool rows. Clicks on the header or the “more” button change nothing
 * here; they ask the ShellContext, and its signals bring refresh(). That updates the header, boils
 * the rows down to a Listing and calls rebuildRows() only if the Listing differs from m_listed,
 * the one last built.
 */
#include "UI/Shell/SidebarCategory.h"

#include "UI/Components/CategoryTile.h"
#include "UI/Shell/ShellContext.h"
#include "UI/Shell/ToolRow.h"

#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/EmptyLayout.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "Model/ToolCatalog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SidebarCategory::SidebarCategory(ToolCategory category, ShellContext &context, QWidget *parent)
    : QWidget(parent), m_category(category), m_context(context)
{
    const QString name = ToolCategories::displayName(category);
    setObjectName(QStringLiteral("sidebarCategory.") + ToolCategories::toString(category));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(0);

    m_header = new pv::Button(this);
    m_header->setObjectName(QStringLiteral("sidebarCategory.header"));
    m_header->setAccessibleName(QStringLiteral("%1, %2 tools").arg(name).arg(builtCount(category)));
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(8, 6, 8, 6);
    header->setSpacing(8);
    header->addWidget(new CategoryTile(category, 22, m_header));
    auto *title = new pv::Label(name, pv::TypeToken::smallStrong, m_header);
    title->setColor(Palette::fg);
    header->addWidget(title);
    header->addStretch();
    header->addSpacing(4);
    auto *count = new pv::Label(QString::number(builtCount(category)), pv::TypeToken::caption, m_header);
    count->setObjectName(QStringLiteral("sidebarCategory.count"));
    count->setColor(Palette::fg3);
    count->setMonoDigits(true);
    header->addWidget(count);
    m_chevron = new pv::SymbolView(QStringLiteral("chevron.right"), 10, Palette::fg3, m_header);
    m_chevron->setFixedWidth(13);
    header->addWidget(m_chevron);
    connect(m_header, &QAbstractButton::clicked, this, [this] { m_context.toggleSidebarCategory(m_category); });
    layout->addWidget(m_header);

    m_body = new QWidget(this);
    m_rows = new QVBoxLayout(m_body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    layout->addWidget(m_body);

    connect(&m_context, &ShellContext::sidebarChanged, this, &SidebarCategory::refresh);
    connect(&m_context, &ShellContext::selectionChanged, this, &SidebarCategory::refresh);
    connect(&m_context, &ShellContext::filesChanged, this, &SidebarCategory::refresh);
    refresh();
}

// Counts what the catalogue lists for the category, not the rows on show, so the number is the
// same whether the group is open or closed and can be larger than the rows below it. The
// constructor reads it for the header; refresh() does not update it.
int SidebarCategory::builtCount(ToolCategory category)
{
    return int(ToolCatalog::listed(category, ToolCatalog::listsPlannedTools).size());
}

void SidebarCategory::refresh()
{
    const bool expanded = m_context.isSidebarExpanded(m_category);
    m_chevron->setName(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    m_header->setAccessibleDescription(expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));

    // A closed group counts as no tools and nothing hidden, so changes to its tools compare equal
    // and cause no rebuild until it is opened.
    const QList<Tool> tools = expanded ? m_context.sidebarTools(m_category) : QList<Tool>{};
    Listing listing;
    listing.expanded = expanded;
    // Support is part of the comparison, so a tool whose requirement has come to be met, or no
    // longer is, gets its row rebuilt even if the same tools are listed.
    for (const Tool &tool : tools)
        listing.tools.append({tool.id, m_context.isSupported(tool)});
    listing.hidden = expanded ? m_context.sidebarHiddenCount(m_category) : 0;
    if (listing == m_listed)
        return;
    // This has to come before rebuildRows(), which reads the open state and the hidden count from
    // m_listed.
    m_listed = std::move(listing);
    rebuildRows(tools);
}

void SidebarCategory::rebuildRows(const QList<Tool> &tools)
{
    pv::emptyLayout(*m_rows);
    // A hidden body takes no room in the layout, so a closed group is only as tall as its header
    // and the 3-point top margin.
    m_body->setVisible(m_listed->expanded);
    if (!m_listed->expanded)
        return;
    for (const Tool &tool : tools)
        m_rows->addWidget(new ToolRow(tool, ToolRow::Inset::nested, m_context, std::nullopt, m_body));
    // With 3 tools left out, the last row reads “3 more”. Its accessible name adds the category,
    // which the short text leaves to the header above.
    const int hidden = m_listed->hidden;
    if (hidden >= 1) {
        auto *more = new pv::Button(m_body);
        more->setObjectName(QStringLiteral("sidebarCategory.more"));
        more->setFixedHeight(27);
        more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        more->setAccessibleName(
            QStringLiteral("Show %1 more %2 tools").arg(hidden).arg(ToolCategories::displayName(m_category)));
        auto *moreLayout = new QHBoxLayout(more);
        moreLayout->setContentsMargins(39, 0, 8, 0);
        auto *text = new pv::Label(QStringLiteral("%1 more").arg(hidden), pv::TypeToken::body, more);
        text->setObjectName(QStringLiteral("sidebarCategory.moreText"));
        text->setColor(Palette::fg3);
        moreLayout->addWidget(text);
        moreLayout->addStretch();
        connect(more, &QAbstractButton::clicked, this, [this] { m_context.showAllTools(m_category); });
        m_rows->addWidget(more);
    }
}
