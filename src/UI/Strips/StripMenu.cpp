/*
 * Draws a glass button and opens a menu under it on a click. `popUp` makes a new `QMenu` for each
 * opening, has the caller's `fill` add the actions and forgets the menu as it hides, so no entries
 * carry over. Painting and hit testing share one rounded outline.
 */
#include "UI/Strips/StripMenu.h"

#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Shape.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

namespace {

constexpr double radius = 13;

} // namespace

StripMenu::StripMenu(const QString &title, std::function<void(QMenu &)> fill, QWidget *parent)
    : QAbstractButton(parent), m_fill(std::move(fill))
{
    setObjectName(QStringLiteral("stripMenu"));
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    m_title = new pv::Label(title, pv::TypeToken::bodyStrong, this);
    m_title->setObjectName(QStringLiteral("stripMenu.title"));
    m_title->setColor(Palette::fg);
    row->addWidget(m_title);
    auto *chevron = new pv::SymbolView(QStringLiteral("chevron.down"), 10, Palette::fg3, this);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    connect(this, &QAbstractButton::clicked, this, &StripMenu::popUp);
}

void StripMenu::setTitle(const QString &title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

QSize StripMenu::sizeHint() const { return {layout()->sizeHint().width(), 44}; }

void StripMenu::popUp()
{
    if (m_menu)
        return;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("stripMenu.menu"));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_fill)
        m_fill(*m_menu);
    // The menu deletes itself on close, so the pointer is dropped first; left set, it would dangle
    // and the check above would block the next opening.
    connect(m_menu, &QMenu::aboutToHide, this, [this] { m_menu = nullptr; });
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void StripMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    pv::paintInset(painter, this, pv::shape::rounded(QRectF(rect()), radius));
    if (hasFocus()) {
        // A 2 px pen reaches 1 px to each side of its path, so the path is moved in by 1 px and
        // its radius cut to 12, which keeps the ring inside the button.
        painter.setPen(QPen(Palette::accent, 2));
        painter.drawPath(pv::shape::rounded(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1));
    }
}

bool StripMenu::hitButton(const QPoint &pos) const
{
    // A press in the square corner outside the curve, such as (0, 0), misses.
    return pv::shape::rounded(QRectF(rect()), radius).contains(QPointF(pos));
}
