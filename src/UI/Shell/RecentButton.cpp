#include "UI/Shell/RecentButton.h"

#include "UI/Shell/RecentList.h"
#include "UI/Shell/ShellContext.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/PopoverLayer.h"

#include <QVBoxLayout>

RecentButton::RecentButton(ShellContext &context, QWidget *parent)
    : CapsuleButton(QStringLiteral("Recent"), QStringLiteral("clock"), {}, parent), m_context(context)
{
    setObjectName(QStringLiteral("recentButton"));
    setToolTip(QStringLiteral("Recent files"));
    connect(this, &QAbstractButton::clicked, this, &RecentButton::toggle);
}

RecentButton::~RecentButton()
{
    // The popover lives in the window, not in the button: it must not outlive the button it belongs to.
    dismiss();
}

bool RecentButton::isPresented() const { return m_popover != nullptr; }

void RecentButton::toggle()
{
    if (m_popover) {
        dismiss();
        return;
    }
    auto *panel = new pv::GlassFrame({pv::GlassSpec::Shape::rounded, 14, true, true});
    panel->setObjectName(QStringLiteral("recentButton.popover"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RecentList(m_context, [this] { dismiss(); }, panel));
    panel->adjustSize();
    m_popover = pv::PopoverLayer::open(window(), panel, this);
    // Closed by a click outside or Escape as much as by the button: it is gone once it says so.
    connect(m_popover, &pv::PopoverLayer::closed, this, [this] { m_popover = nullptr; });
}

void RecentButton::dismiss()
{
    if (m_popover)
        m_popover->dismiss();
}
