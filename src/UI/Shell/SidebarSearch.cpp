/*
 * Lays out and paints the sidebar's search control. The constructor builds the icon, the text and
 * the key chip as child widgets and ties the click to the given action. paintEvent draws only the
 * capsule behind them, because child widgets paint themselves after their parent.
 */
#include "UI/Shell/SidebarSearch.h"

#include "UI/Components/KeyHint.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Surface.h"

#include <QHBoxLayout>
#include <QPainter>

SidebarSearch::SidebarSearch(int count, std::function<void()> action, QWidget *parent) : pv::Button(parent)
{
    setObjectName(QStringLiteral("sidebarSearch"));
    setFixedHeight(32);
    setRadius(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    const QString text = QStringLiteral("Search %1 tools").arg(count);
    setAccessibleName(text);
    setToolTip(QStringLiteral("Search tools (Ctrl+K)"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(6);
    row->addWidget(new pv::SymbolView(QStringLiteral("magnifyingglass"), 13, Palette::fg3, this));
    auto *label = new pv::Label(text, pv::TypeToken::body, this);
    label->setObjectName(QStringLiteral("sidebarSearch.text"));
    label->setColor(Palette::fg3);
    row->addWidget(label);
    row->addStretch();
    row->addSpacing(4);
    row->addWidget(new KeyHint(QStringLiteral("⌘K"), false, this));

    // The connection owns the moved action for as long as the button lives. An empty std::function
    // is skipped, since calling one throws std::bad_function_call.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void SidebarSearch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    pv::surface::fill(painter, this, pv::shape::capsule(bounds), pv::color(this, Palette::chip));
    painter.setPen(QPen(pv::color(this, Palette::glassLine), 0.5));
    // A stroke is centred on its path, so the inset of 0.25, half the pen's 0.5, keeps the whole
    // line inside the widget instead of clipping its outer half.
    painter.drawPath(pv::shape::capsule(bounds.adjusted(0.25, 0.25, -0.25, -0.25)));
}
