/*
 * Builds the same row twice, full and compact, and shows the one that fits. `fit` makes the choice
 * after each resize and whenever either row requests a new layout. Both rows are given the same
 * rectangle, so a switch only changes which one is visible.
 */
#include "UI/Strips/StripFrame.h"

#include "UI/Strips/StripCompact.h"

#include <QEvent>

namespace {

pv::GlassSpec stripGlass()
{
    pv::GlassSpec spec;
    spec.radius = 24;
    spec.shadow = true;
    return spec;
}

} // namespace

StripFrame::StripFrame(const pv::Factory &row, QWidget *parent) : pv::GlassFrame(stripGlass(), parent)
{
    setObjectName(QStringLiteral("stripFrame"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setContentsMargins(leadingInset, 0, trailingInset, 0);
    m_full = row(this);
    m_full->setObjectName(QStringLiteral("stripFrame.full"));
    m_compactRow = row(this);
    m_compactRow->setObjectName(QStringLiteral("stripFrame.compact"));
    for (QWidget *variant : {m_full.data(), m_compactRow.data()}) {
        variant->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // A row whose content changes asks for a new layout: fit again.
        variant->installEventFilter(this);
    }
    pv::env::set(m_full, StripCompact::key, false);
    pv::env::set(m_compactRow, StripCompact::key, true);
    fit();
}

QWidget *StripFrame::shownRow() const { return m_compact ? m_compactRow : m_full; }

QSize StripFrame::sizeHint() const
{
    // Measured on the full row even while the compact one shows, so the frame keeps asking for the
    // width that would bring the full row back.
    const int row = m_full ? m_full->sizeHint().width() : 0;
    return {row + leadingInset + trailingInset, barHeight};
}

QSize StripFrame::minimumSizeHint() const { return {leadingInset + trailingInset, barHeight}; }

void StripFrame::resizeEvent(QResizeEvent *event)
{
    pv::GlassFrame::resizeEvent(event);
    fit();
}

bool StripFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && (watched == m_full || watched == m_compactRow))
        fit();
    return pv::GlassFrame::eventFilter(watched, event);
}

void StripFrame::fit()
{
    // A resize can arrive while a row does not exist.
    if (!m_full || !m_compactRow)
        return;
    const QRect area = contentsRect();
    // Judged by the full row alone, so the outcome does not depend on which row is showing. A full
    // row of 500 px stays in a 500-px area and gives way at 499.
    m_compact = m_full->sizeHint().width() > area.width();
    for (QWidget *variant : {m_full.data(), m_compactRow.data()}) {
        if (variant->geometry() != area)
            variant->setGeometry(area);
    }
    m_full->setVisible(!m_compact);
    m_compactRow->setVisible(m_compact);
}
