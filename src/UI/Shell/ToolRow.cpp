/*
 * Builds a sidebar row once and restyles it whenever the selection moves. The constructor fixes
 * the title, the badge and whether the row is enabled; refresh changes only colours, weight, the
 * accessible description and the background. Support is read once, so a row has to be built anew
 * to reflect a requirement that is met later.
 */
#include "UI/Shell/ToolRow.h"

#include "UI/Shell/ShellContext.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/SymbolView.h"

#include <QHBoxLayout>

namespace {

/// The badge on the selection: the selected title's ink at 60 %, which reads on the near-white selection.
const QColor selectedBadge = pv::ink(0.60);

} // namespace

ToolRow::ToolRow(const Tool &tool, Inset inset, ShellContext &context, std::optional<QString> title, QWidget *parent)
    : pv::Button(parent), m_tool(tool), m_context(context)
{
    setObjectName(QStringLiteral("toolRow.") + tool.id);
    setRadius(9);
    setFixedHeight(27);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Asks for the selection at each call instead of storing it, which is why refresh ends with
    // refreshBackground().
    setBackground([this](const pv::Button &) -> std::optional<pv::Dyn> {
        if (isSelected())
            return Palette::sel;
        return std::nullopt;
    });

    const bool supported = m_context.isSupported(tool);
    // Must be set before refresh() runs at the end of the constructor, which reads it to pick the
    // title's ink.
    m_selectable = tool.isAvailable && supported;
    const QString shown = title.value_or(tool.name);
    const std::optional<QString> trailingText = trailing(tool, supported);
    setEnabled(m_selectable);
    pv::setPlainToolTip(this, tool.summary);
    setAccessibleName(accessibleLabel(shown, trailingText));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(inset == Inset::flush ? 10 : 39, 0, 8, 0);
    row->setSpacing(8);
    m_symbol = new pv::SymbolView(tool.symbol, 14, Palette::fg2, this);
    m_symbol->setFixedWidth(16);
    row->addWidget(m_symbol);
    m_title = new pv::Label(shown, pv::TypeToken::body, this);
    m_title->setObjectName(QStringLiteral("toolRow.title"));
    // Ignored drops the title's own width from the layout, so a long name cannot widen the
    // sidebar; the stretch of 1 then gives it the room the symbol and the badge leave.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    if (trailingText) {
        m_badge = new pv::Label(*trailingText, pv::TypeToken::caption, this);
        m_badge->setObjectName(QStringLiteral("toolRow.trailing"));
        row->addWidget(m_badge);
    }

    connect(this, &QAbstractButton::clicked, this, [this] { m_context.select(m_tool); });
    connect(&m_context, &ShellContext::selectionChanged, this, &ToolRow::refresh);
    refresh();
}

// The requirement is tested first, so a planned tool whose requirement is also unmet shows the
// requirement's badge. When that requirement has no badge, the test falls through: a planned tool
// gives "Coming soon", an available one gives nothing.
std::optional<QString> ToolRow::trailing(const Tool &tool, bool supported)
{
    if (!supported) {
        if (const auto badge = ToolRequirements::badge(tool.requirement))
            return badge;
    }
    if (!tool.isAvailable)
        return QStringLiteral("Coming soon");
    return std::nullopt;
}

QString ToolRow::accessibleLabel(const QString &title, const std::optional<QString> &trailing)
{
    return trailing ? title + QStringLiteral(", ") + *trailing : title;
}

bool ToolRow::isSelected() const
{
    return m_context.selectedToolId() == m_tool.id;
}

void ToolRow::refresh()
{
    const bool selected = isSelected();
    m_symbol->setColor(selected ? pv::Dyn{Palette::emberBottom, Palette::emberBottom} : Palette::fg2);
    m_title->setToken(selected ? pv::TypeToken::bodyStrong : pv::TypeToken::body);
    // Selection outranks availability: a selected row takes the selected ink even when it cannot
    // be clicked. Giving the same colour twice keeps it equal in both appearances.
    const pv::Dyn ink = selected ? pv::Dyn{Palette::selFg, Palette::selFg} : m_selectable ? Palette::fg : Palette::fg3;
    m_title->setColor(ink);
    // The selection is near-white in both appearances: the badge takes the selected ink, softened.
    if (m_badge)
        m_badge->setColor(selected ? pv::Dyn{selectedBadge, selectedBadge} : Palette::fg3);
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    refreshBackground();
}
