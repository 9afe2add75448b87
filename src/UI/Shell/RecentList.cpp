/*
 * Shows the context's recent results as a fixed-width column of clickable rows. `refresh` builds
 * the whole column from the context, both at construction and on each change signal, so no row is
 * ever updated in place.
 */
#include "UI/Shell/RecentList.h"

#include "UI/Shell/Padded.h"
#include "UI/Shell/ShellContext.h"

#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/EmptyLayout.h"
#include "DesignSystem/Kit/Label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RecentList::RecentList(ShellContext &context, std::function<void()> onPick, QWidget *parent)
    : QWidget(parent), m_context(context), m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("recentList"));
    setFixedWidth(300);
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(8, 8, 8, 8);
    m_rows->setSpacing(4);
    connect(&m_context, &ShellContext::recentsChanged, this, &RecentList::refresh);
    refresh();
}

void RecentList::refresh()
{
    // Clears the old rows, or the empty message, before anything is added; otherwise each refresh
    // would append a second copy.
    pv::emptyLayout(*m_rows);
    const QList<ShellContext::Recent> recents = m_context.recents();
    if (recents.isEmpty()) {
        auto *empty = new pv::Label(QStringLiteral("Files you finish show up here."), pv::TypeToken::caption);
        empty->setObjectName(QStringLiteral("recentList.empty"));
        m_rows->addWidget(padded(empty, {12, 12, 12, 12}, this));
    }
    for (const ShellContext::Recent &recent : recents) {
        auto *row = new pv::Button(this);
        row->setObjectName(QStringLiteral("recentList.row"));
        row->setRadius(8);
        row->setAccessibleName(recent.sourceName + QStringLiteral(", ") + recent.summary);
        auto *texts = new QVBoxLayout(row);
        texts->setContentsMargins(10, 6, 10, 6);
        texts->setSpacing(1);
        auto *name = new pv::Label(recent.sourceName, pv::TypeToken::bodyStrong, row);
        name->setObjectName(QStringLiteral("recentList.name"));
        name->setElide(Qt::ElideMiddle);
        // Ignoring the width hint keeps a long name from demanding more than the fixed 300 px; the
        // label elides instead.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        texts->addWidget(new pv::Label(recent.summary, pv::TypeToken::caption, row));
        // `recent` is captured by value, because the list it comes from is local to `refresh` and
        // gone by the time of a click.
        connect(row, &QAbstractButton::clicked, this, [this, recent] {
            // The popover closes before the file is opened.
            if (m_onPick)
                m_onPick();
            m_context.openRecent(recent);
        });
        m_rows->addWidget(row);
    }
    // Fits the list's height to the new number of rows, since a rebuild can happen while it is on
    // screen.
    adjustSize();
}
