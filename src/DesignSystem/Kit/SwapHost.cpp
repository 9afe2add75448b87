/*
 * Keeps one child filling a zero-margin layout and swaps it by key.
 */
#include "DesignSystem/Kit/SwapHost.h"

#include <QVBoxLayout>

namespace pv {

SwapHost::SwapHost(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void SwapHost::show(const QString &key, const Factory &factory)
{
    // A child deleted elsewhere leaves the pointer null, so the same key then builds a new one.
    if (m_current && key == m_key)
        return;
    QWidget *next = factory(this);
    QWidget *old = m_current;
    m_key = key;
    m_current = next;
    layout()->addWidget(next);
    if (old) {
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

} // namespace pv
