/*
 * Draws a toggle chip and reports clicks without toggling itself: the header leaves
 * `nextCheckState` empty, so a click keeps the checked flag as it is. The click runs the action,
 * and the owner answers through `setOn`, which sets the flag, recolours the symbol and repaints.
 * Painting and hit testing use the same rounded outline.
 */
#include "UI/Strips/StripChip.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr double radius = 13;

} // namespace

StripChip::StripChip(const QString &title, const QString &symbol, bool isOn, std::function<void()> action,
                     QWidget *parent)
    : pv::Button(parent), m_action(std::move(action))
{
    setObjectName(QStringLiteral("stripChip"));
    // `setOn` keeps its state in the checked flag, which Qt changes only on a checkable button.
    setCheckable(true);
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    m_symbol = new pv::SymbolView(symbol, 15, Palette::fg2, this);
    row->addWidget(m_symbol);
    auto *label = new pv::Label(title, pv::TypeToken::smallStrong, this);
    label->setObjectName(QStringLiteral("stripChip.title"));
    label->setColor(Palette::fg);
    row->addWidget(label);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty `std::function` would throw, so a chip without an action ignores the
        // click.
        if (m_action)
            m_action();
    });
    setOn(isOn);
}

void StripChip::setOn(bool on)
{
    setChecked(on);
    m_symbol->setColor(on ? Palette::ember : Palette::fg2);
    update();
}

QSize StripChip::sizeHint() const { return {layout()->sizeHint().width(), 44}; }

void StripChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const bool on = isChecked();
    painter.fillPath(pv::shape::rounded(box, radius), pv::color(this, on ? Palette::emberFill : Palette::glass2));
    const double width = on ? 1.5 : 0.5;
    painter.setPen(QPen(pv::color(this, on ? Palette::ember : Palette::glassLine), width));
    // A pen is centred on its path, so the path moves in by half the pen's width (0.75 px on, 0.25
    // px off) to keep the border inside the box.
    const double inset = width / 2;
    painter.drawPath(pv::shape::rounded(box.adjusted(inset, inset, -inset, -inset), radius - inset));
    if (hasFocus()) {
        painter.setPen(QPen(Palette::accent, 2));
        painter.drawPath(pv::shape::rounded(box.adjusted(2, 2, -2, -2), radius - 2));
    }
}

bool StripChip::hitButton(const QPoint &pos) const
{
    // The corners outside the rounding do not take clicks.
    return pv::shape::rounded(QRectF(rect()), radius).contains(QPointF(pos));
}
