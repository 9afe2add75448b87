/*
 * Draws glass capsules of one fixed height whose width follows the row layout inside them. The
 * pill and the button share the same painting and size calculation. The button fills its row in
 * its constructor, while the pill leaves that to the code that builds on it. The row must be added
 * before the symbol and title, which are placed in whatever horizontal layout the owner already
 * has.
 */
#include "UI/Shell/CapsuleButton.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace Capsule {

QHBoxLayout *addRow(QWidget *owner)
{
    // Constructing the layout with the owner installs it there, which is how the other functions
    // find it through layout().
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(padding, 0, padding, 0);
    row->setSpacing(spacing);
    return row;
}

void addSymbolAndTitle(QWidget *owner, const std::optional<QString> &symbol, int px, const QString &title,
                       const QString &titleName)
{
    auto *row = qobject_cast<QHBoxLayout *>(owner->layout());
    Q_ASSERT(row);
    // Without a symbol the title becomes the first item, so no gap is left before it.
    if (symbol)
        row->addWidget(new pv::SymbolView(*symbol, px, Palette::fg, owner), 0, Qt::AlignVCenter);
    auto *label = new pv::Label(title, pv::TypeToken::smallStrong, owner);
    label->setObjectName(titleName);
    label->setColor(Palette::fg);
    row->addWidget(label, 0, Qt::AlignVCenter);
}

void paint(QWidget *owner)
{
    QPainter painter(owner);
    pv::paintGlass(painter, owner, owner->rect(), pv::GlassSpec{pv::GlassSpec::Shape::capsule, 0, false, false});
}

} // namespace Capsule

namespace {

// The height is constant whatever the row holds. With no row yet, the width is just the two side
// paddings; otherwise it is the row's minimum or preferred width.
QSize capsuleSize(const QWidget *owner, bool minimum)
{
    const QLayout *row = owner->layout();
    if (!row)
        return {2 * Capsule::padding, Capsule::height};
    return {minimum ? row->minimumSize().width() : row->sizeHint().width(), Capsule::height};
}

} // namespace

// --- CapsulePill ---------------------------------------------------------------------------------------------

CapsulePill::CapsulePill(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(Capsule::height);
    // The width may shrink to the row's minimum when space is short; the height may not change.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize CapsulePill::sizeHint() const { return capsuleSize(this, false); }

QSize CapsulePill::minimumSizeHint() const { return capsuleSize(this, true); }

void CapsulePill::paintEvent(QPaintEvent *) { Capsule::paint(this); }

// --- CapsuleButton -------------------------------------------------------------------------------------------

CapsuleButton::CapsuleButton(const QString &title, const std::optional<QString> &symbol, std::function<void()> action,
                             QWidget *parent)
    : QAbstractButton(parent)
{
    // The label child shows the title; the button's own text is not painted, since paintEvent
    // draws only the glass.
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(Capsule::height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Capsule::addRow(this);
    // Its symbol and label take no clicks: the whole capsule is the button.
    Capsule::addSymbolAndTitle(this, symbol, 13, title, QStringLiteral("capsuleButton.title"));
    // The connection keeps the action alive as long as the button; an empty action makes a click
    // do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QSize CapsuleButton::sizeHint() const { return capsuleSize(this, false); }

// Uses the preferred width as the minimum too, so a layout does not squeeze the title.
QSize CapsuleButton::minimumSizeHint() const { return capsuleSize(this, false); }

void CapsuleButton::paintEvent(QPaintEvent *) { Capsule::paint(this); }

// Clicks in the corners of the rectangle, outside the rounded ends, do not count.
bool CapsuleButton::hitButton(const QPoint &pos) const { return pv::shape::capsule(rect()).contains(pos); }
