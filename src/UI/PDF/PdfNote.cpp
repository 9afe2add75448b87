/*
 * Lays out a symbol beside a text label that is filled through the shared form-text helpers, and
 * paints the rounded card behind them in the widget's own paint event.
 */
#include "UI/PDF/PdfNote.h"

#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QPainter>

PdfNote::PdfNote(const QString &symbol, const pv::Dyn &color, const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(new pv::SymbolView(symbol, 14, color, this), 0, Qt::AlignTop);
    m_text = pv::formNote({}, objectName + QStringLiteral(".text"), this);
    row->addWidget(m_text, 1);
}

void PdfNote::setText(const QString &text)
{
    pv::setFormText(m_text, text);
}

QString PdfNote::text() const
{
    return m_text->text();
}

void PdfNote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the 1-point outline inside the widget: a pen is centred on its
    // path, so its outer half would otherwise fall beyond the border and be cut off.
    const QPainterPath card = pv::shape::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
    painter.fillPath(card, pv::color(this, Palette::groupedSurface));
    painter.setPen(QPen(pv::color(this, Palette::separator), 1));
    painter.drawPath(card);
}
