/*
 * Builds the sidebar once, as a search button above a scrolling column that holds a suggestions
 * block and then one group per tool category. After construction this code rebuilds the
 * suggestions block alone: a change of the context's files leads to refreshSuggestions(), which
 * works out the rows and compares them with those last shown before it touches any widget. The
 * search button and the rows all work through the same context.
 */
#include "UI/Shell/FloatingSidebar.h"

#include "UI/Shell/Padded.h"
#include "UI/Shell/ShellContext.h"
#include "UI/Shell/SidebarCategory.h"
#include "UI/Shell/SidebarSearch.h"
#include "UI/Shell/ToolRow.h"

#include "DesignSystem/Kit/EmptyLayout.h"
#include "DesignSystem/Kit/Label.h"
#include "Model/ToolCatalog.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Returns the padded holder, not the label itself; the holder owns the label and is what the
// caller adds to its layout.
QWidget *sectionLabel(const QString &text, QWidget *parent)
{
    auto *label = new pv::Label(text, pv::TypeToken::label);
    label->setObjectName(QStringLiteral("sidebar.section"));
    label->setAccessibleDescription(QStringLiteral("Header"));
    return padded(label, {8, 14, 8, 6}, parent);
}

} // namespace

FloatingSidebar::FloatingSidebar(ShellContext &context, QWidget *parent)
    : pv::GlassFrame({pv::GlassSpec::Shape::rounded, 20, true, false}, parent), m_context(context)
{
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(QStringLiteral("Tools"));
    setFixedWidth(panelWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 14, 10, 10);
    layout->setSpacing(0);
    layout->addSpacing(16);
    auto *search = new SidebarSearch(int(ToolCatalog::builtTools().size()), [this] {
        // The panel always opens empty.
        m_context.setSearchQuery(QString());
        m_context.setSearchPresented(true);
    }, this);
    // The search button is not in the layout yet, so this gap adds to the one before it: 14 of
    // margin plus 16 plus 16 puts the search row 46 below the panel's top edge.
    layout->addSpacing(16);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(2, 0, 2, 6);
    searchRow->addWidget(search);
    layout->addLayout(searchRow);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebar.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both bars are hidden, but the wheel still scrolls the column vertically.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and its content must stay unfilled for the panel's glass to show through behind
    // the rows.
    scroll->viewport()->setAutoFillBackground(false);
    auto *sections = new QWidget(scroll);
    sections->setAutoFillBackground(false);
    auto *sectionsLayout = new QVBoxLayout(sections);
    sectionsLayout->setContentsMargins(0, 0, 0, 8);
    sectionsLayout->setSpacing(0);

    // The suggestions have a container and layout of their own, so they can be emptied and hidden
    // without disturbing the categories below.
    m_suggestions = new QWidget(sections);
    m_suggestionRows = new QVBoxLayout(m_suggestions);
    m_suggestionRows->setContentsMargins(0, 0, 0, 0);
    m_suggestionRows->setSpacing(0);
    sectionsLayout->addWidget(m_suggestions);

    sectionsLayout->addWidget(sectionLabel(QStringLiteral("All tools"), sections));
    for (const ToolCategory category : ToolCategories::allCases())
        sectionsLayout->addWidget(new SidebarCategory(category, m_context, sections));
    sectionsLayout->addStretch();
    scroll->setWidget(sections);
    sections->setAutoFillBackground(false); // setWidget turned it on
    layout->addWidget(scroll, 1);

    connect(&m_context, &ShellContext::filesChanged, this, &FloatingSidebar::refreshSuggestions);
    // The signal reports later changes only, so the state at construction is read here.
    refreshSuggestions();
}

// The first file's kind picks the tools, while all the files go into each title.
void FloatingSidebar::refreshSuggestions()
{
    const QList<FileItem> files = m_context.files();
    const QList<Tool> suggested = files.isEmpty() ? QList<Tool>{} : ToolCatalog::suggested(files.first().kind);
    Suggestions shown;
    for (const Tool &tool : suggested)
        shown.append({tool.id, ToolCatalog::contextualName(tool, files), m_context.isSupported(tool)});
    // An unset optional differs even from an empty list, so the first call always gets past this
    // test and hides the block when there are no files.
    if (shown == m_suggested)
        return;
    m_suggested = std::move(shown);

    pv::emptyLayout(*m_suggestionRows);
    m_suggestions->setVisible(!suggested.isEmpty());
    if (suggested.isEmpty())
        return;
    m_suggestionRows->addWidget(sectionLabel(QStringLiteral("For this file"), m_suggestions));
    for (qsizetype i = 0; i < suggested.size(); ++i) {
        // The stored rows were built from `suggested` in the same order, so one index serves both.
        // Titles come from the member because `shown` has been moved from.
        const QString &title = std::get<1>(m_suggested->at(i));
        m_suggestionRows->addWidget(new ToolRow(suggested[i], ToolRow::Inset::flush, m_context, title, m_suggestions));
    }
}
