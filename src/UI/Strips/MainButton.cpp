/*
 * Paints a large rounded button around a title label and an optional key chip, and runs the spec's
 * action. Mouse, keyboard and shortcut all end in the clicked signal, so the action has one entry
 * point. Two kinds of compactness meet here: the spec's flag fixes a smaller, stretching button at
 * construction, while the strip's flag is read on polish and environment change and only hides the
 * chip.
 */
#include "UI/Strips/MainButton.h"

#include "UI/Components/KeyHint.h"
#include "UI/Strips/StripCompact.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>

namespace {

constexpr int padX = 24;

} // namespace

MainButton::Spec MainButton::cancel(std::function<void()> action)
{
    Spec spec;
    spec.title = tr("Cancel");
    // The style also decides the key: the constructor picks Ctrl+. because the button is ghost,
    // not because of the hint's text.
    spec.style = Style::ghost;
    spec.hint = QStringLiteral("⌘.");
    spec.action = std::move(action);
    return spec;
}

MainButton::MainButton(Spec spec, QWidget *parent) : QAbstractButton(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("mainButton"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(m_spec.compact ? 48 : 58);
    setSizePolicy(m_spec.compact ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(padX, 0, padX, 0);
    row->setSpacing(10);
    // The compact variant takes all the width offered; a stretch on each side keeps title and chip
    // in the middle.
    if (m_spec.compact)
        row->addStretch();
    // title2 is the type scale's 15-px bold step.
    m_title = new pv::Label(m_spec.title, pv::TypeToken::title2, this);
    m_title->setObjectName(QStringLiteral("mainButton.title"));
    m_title->setElide(Qt::ElideNone);
    m_title->setColor(m_spec.style == Style::primary ? pv::Dyn{Qt::white, Qt::white} : Palette::fg);
    row->addWidget(m_title);
    if (m_spec.hint) {
        m_hint = new KeyHint(*m_spec.hint, m_spec.style == Style::primary, this);
        row->addWidget(m_hint);
        const QKeySequence keys = m_spec.style == Style::primary ? QKeySequence(Qt::CTRL | Qt::Key_Return)
                                                                 : QKeySequence(Qt::CTRL | Qt::Key_Period);
        // A QShortcut works window-wide by default. If two visible, enabled buttons of one style
        // share a window, Qt reports the key as ambiguous and neither is clicked.
        m_shortcut = new QShortcut(keys, this);
        // The shortcut belongs to the button: it is silent while the button is hidden or disabled.
        connect(m_shortcut, &QShortcut::activated, this, &QAbstractButton::click);
    }
    if (m_spec.compact)
        row->addStretch();
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws; a button without an action just does nothing.
        if (m_spec.action)
            m_spec.action();
    });
    setEnabled(m_spec.isEnabled);
    // Comes after the chip is made, because the tooltip includes the chip's text.
    setTitle(m_spec.title);
}

void MainButton::setTitle(const QString &title)
{
    m_spec.title = title;
    setText(title);
    m_title->setText(title);
    // The label speaks the title only; the tooltip names the key.
    setAccessibleName(title);
    // A title of "Cancel" with the chip "⌘." gives "Cancel (⌘.)"; without a chip the tooltip is
    // the title alone.
    pv::setPlainToolTip(this, m_hint ? QStringLiteral("%1 (%2)").arg(title, m_hint->text()) : title);
    // The width hint depends on the title, so the surrounding layout has to ask for it again.
    updateGeometry();
}

QSize MainButton::sizeHint() const
{
    // The layout leaves out a hidden chip and its spacing, so the button narrows in a compact row.
    return {layout()->sizeHint().width(), m_spec.compact ? 48 : 58};
}

bool MainButton::event(QEvent *event)
{
    // Polish arrives before the first show, so the chip is already right when the button appears.
    if (event->type() == QEvent::Polish || event->type() == pv::env::changeEvent())
        readCompact();
    else if (event->type() == QEvent::EnabledChange)
        update();
    return QAbstractButton::event(event);
}

void MainButton::readCompact()
{
    if (!m_hint)
        return;
    // Only the chip goes in a compact row; the shortcut stays.
    m_hint->setVisible(!StripCompact::at(this));
}

void MainButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF box(rect());
    const QPainterPath outline = pv::shape::rounded(box, radius());
    if (m_spec.style == Style::primary) {
        painter.fillPath(outline, Palette::emberGradient(box));
        // Only the top rim is lit.
        QLinearGradient rim(box.topLeft(), QPointF(box.left(), box.top() + 0.12 * box.height()));
        rim.setColorAt(0, pv::white(0.3));
        rim.setColorAt(1, pv::white(0));
        painter.setPen(QPen(QBrush(rim), 1));
        // A 1 px pen lies half on each side of its path. Moving the path in by 0.5 and cutting the
        // radius by as much keeps the line whole inside the widget.
        painter.drawPath(pv::shape::rounded(box.adjusted(0.5, 0.5, -0.5, -0.5), radius() - 0.5));
    } else {
        painter.fillPath(outline, pv::color(this, Palette::glass2));
        painter.setPen(QPen(pv::color(this, Palette::glassLine), 0.5));
        painter.drawPath(pv::shape::rounded(box.adjusted(0.25, 0.25, -0.25, -0.25), radius() - 0.25));
    }
    if (hasFocus()) {
        painter.setOpacity(1);
        painter.setPen(QPen(m_spec.style == Style::primary ? QColor(Qt::white) : Palette::accent, 2));
        painter.drawPath(pv::shape::rounded(box.adjusted(2, 2, -2, -2), radius() - 2));
    }
}

bool MainButton::hitButton(const QPoint &pos) const
{
    // The corners outside the rounded outline do not take clicks, though they belong to the
    // widget's rectangle.
    return pv::shape::rounded(QRectF(rect()), radius()).contains(QPointF(pos));
}
