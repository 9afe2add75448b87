/*
 * Keeps a short row of chips in step with the context's recent results and opens the full list in
 * a popover on request. `refresh` rebuilds the chips from the context at construction and after
 * every change signal. A chip opens its result through the context directly, while the popover's
 * list first calls back here to be dismissed. `m_popover` is the only record of whether the full
 * list is open.
 */
#include "UI/Shell/RecentRow.h"

#include "UI/Shell/RecentChip.h"
#include "UI/Shell/RecentList.h"
#include "UI/Shell/ShellContext.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/EmptyLayout.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PopoverLayer.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RecentRow::RecentRow(ShellContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("recentRow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 4, 0);
    header->addWidget(new pv::Label(QStringLiteral("Recent"), pv::TypeToken::label, this));
    header->addStretch();
    auto *showAll = new pv::Button(this);
    showAll->setObjectName(QStringLiteral("recentRow.showAll"));
    showAll->setAccessibleName(QStringLiteral("Show all"));
    showAll->setCursor(Qt::PointingHandCursor);
    auto *showAllLayout = new QHBoxLayout(showAll);
    showAllLayout->setContentsMargins(0, 0, 0, 0);
    // 11-pt semibold capitals in fg3: the label token's look.
    showAllLayout->addWidget(new pv::Label(QStringLiteral("Show all"), pv::TypeToken::label, showAll));
    connect(showAll, &QAbstractButton::clicked, this, &RecentRow::showAll);
    header->addWidget(showAll);
    layout->addLayout(header);

    // A layout of its own, so that `refresh` can empty it without touching the header.
    m_chips = new QHBoxLayout;
    m_chips->setSpacing(10);
    layout->addLayout(m_chips);

    connect(&m_context, &ShellContext::recentsChanged, this, &RecentRow::refresh);
    refresh();
}

void RecentRow::refresh()
{
    pv::emptyLayout(*m_chips);
    // `mid` returns what there is when fewer than `chipCount` results exist, so a short or empty
    // list needs no check.
    const QList<ShellContext::Recent> recents = m_context.recents().mid(0, chipCount);
    for (const ShellContext::Recent &recent : recents)
        m_chips->addWidget(new RecentChip(recent, m_context.thumbnails(),
                                          [this, recent] { m_context.openRecent(recent); }, this),
                           1);
    // Clear places keep one or two chips at a third of the row each.
    for (int index = int(recents.size()); index < chipCount; ++index) {
        // Fills the row up to `chipCount` equal stretches: one result gives one chip and two
        // placeholders, three give none. With no results the row holds three placeholders.
        auto *placeholder = new QWidget(this);
        placeholder->setObjectName(QStringLiteral("recentRow.placeholder"));
        placeholder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // One pixel high, so the placeholders never decide the height of the row.
        placeholder->setFixedHeight(1);
        m_chips->addWidget(placeholder, 1);
    }
}

void RecentRow::showAll()
{
    // A click while the popover is open changes nothing, so there is never a second one.
    if (m_popover)
        return;
    auto *panel = new pv::GlassFrame({pv::GlassSpec::Shape::rounded, 14, true, true});
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(new RecentList(
        m_context,
        [this] {
            // Checked because the popover may already have closed, which leaves the pointer null.
            if (m_popover)
                m_popover->dismiss();
        },
        panel));
    panel->adjustSize();
    // The button is looked up by the object name set in the constructor to anchor the popover; the
    // two strings must stay equal.
    m_popover = pv::PopoverLayer::open(window(), panel, findChild<QWidget *>(QStringLiteral("recentRow.showAll")));
    // Clearing the pointer on the signal makes `showsAll` false and lets the next click open a new
    // popover.
    connect(m_popover, &pv::PopoverLayer::closed, this, [this] { m_popover = nullptr; });
}
