/*
 * Turns a press and a long enough move into a system drag that carries the file's URL. The press
 * handler records the button and position, the move handler measures from there, and mimeData
 * builds the payload.
 */
#include "UI/Components/DragHandle.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

DragHandle::DragHandle(QUrl file, QWidget *parent) : QWidget(parent), m_file(std::move(file))
{
    setObjectName(QStringLiteral("resultCard.drag"));
    setToolTip(QStringLiteral("Drag the result into another app"));
    setCursor(Qt::OpenHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    auto *symbol = new pv::SymbolView(QStringLiteral("square.and.arrow.up"), 13, Palette::secondaryLabel, this);
    auto *label = new pv::Label(QStringLiteral("Drag out"), pv::TypeToken::secondary, this);
    label->setElide(Qt::ElideNone);
    for (QWidget *part : std::initializer_list<QWidget *>{symbol, label}) {
        // The symbol and label let mouse events through, so a press on either reaches the handle
        // itself.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(part);
    }
}

QMimeData *DragHandle::mimeData(const QUrl &file)
{
    auto *data = new QMimeData;
    data->setUrls({file});
    return data;
}

void DragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(pv::shape::rounded(rect(), 6), pv::color(this, Palette::accentSubtle));
}

void DragHandle::mousePressEvent(QMouseEvent *event)
{
    // Each press overwrites the flag, so pressing another button before the threshold is passed
    // stops a left-button drag from starting.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPosition = event->position().toPoint();
}

void DragHandle::mouseMoveEvent(QMouseEvent *event)
{
    // Small movements don't count as a drag. The distance is the sum of both axes: 6 right and 4
    // down make 10.
    if (!m_pressed || (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which does not return until the drag ends, so one press starts at most
    // one drag.
    m_pressed = false;
    auto *drag = new QDrag(this);
    // The drag takes ownership of the mime data, and Qt disposes of the drag object afterwards.
    drag->setMimeData(mimeData(m_file));
    // Only copying is offered, so a target is not invited to move the result away.
    drag->exec(Qt::CopyAction);
}
