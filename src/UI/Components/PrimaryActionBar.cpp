/*
 * Lays out a status line over one action button and keeps both in step with the spec and the
 * placement. Changes of parent or environment go through readPlacement, which calls build to
 * create or drop the button and then refresh to apply visibility, text and enabled state. The
 * setters only change the spec and call refresh, so they also work while no button exists.
 */
#include "UI/Components/PrimaryActionBar.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Env.h"
#include "DesignSystem/Kit/Label.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

PrimaryActionBar::PrimaryActionBar(Spec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("primaryActionBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);
    m_subtitle = new pv::Label({}, pv::TypeToken::secondary, this);
    m_subtitle->setObjectName(QStringLiteral("primaryActionBar.subtitle"));
    m_subtitle->setMonoDigits(true);
    // The text's width is ignored by the layout, so a long status cannot widen the panel.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(m_subtitle);
    // A parent given now already carries its subtree's placement.
    m_placement = placementHere();
    // build comes first because refresh sets the enabled state of the button it makes.
    build();
    refresh();
}

void PrimaryActionBar::setSubtitle(const std::optional<QString> &subtitle)
{
    m_spec.subtitle = subtitle;
    refresh();
}

void PrimaryActionBar::setActionEnabled(bool isEnabled)
{
    m_spec.isEnabled = isEnabled;
    refresh();
}

bool PrimaryActionBar::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == pv::env::changeEvent())
        readPlacement();
    return QWidget::event(event);
}

ActionPlacement PrimaryActionBar::placementHere() const
{
    // Without a container's value the bar counts as inline_.
    return static_cast<ActionPlacement>(
        pv::env::get<int>(this, pv::env::actionPlacement, static_cast<int>(ActionPlacement::inline_)));
}

void PrimaryActionBar::readPlacement()
{
    const ActionPlacement placement = placementHere();
    if (placement == m_placement)
        return;
    m_placement = placement;
    build();
    refresh();
}

void PrimaryActionBar::build()
{
    if (m_placement == ActionPlacement::suppressed) {
        if (m_button) {
            // Its slot may be on the stack: hide it now (which also silences its shortcut), delete it later.
            layout()->removeWidget(m_button);
            m_button->hide();
            m_button->deleteLater();
            // Cleared now because the QPointer would stay set until the deferred deletion:
            // button() would return the dying button, and a return to inline_ before then would
            // not build a new one.
            m_button = nullptr;
        }
        return;
    }
    if (m_button)
        return;
    const bool prominent = m_spec.kind == Kind::prominent;
    m_button = new QPushButton(m_spec.title, this);
    m_button->setObjectName(QStringLiteral("primaryActionBar.button"));
    m_button->setProperty("pvKind", prominent ? QStringLiteral("prominent") : QStringLiteral("bordered"));
    m_button->setProperty("pvSize", QStringLiteral("large"));
    // Keeps a plain Return in a dialog from pressing the button.
    m_button->setAutoDefault(false);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QKeySequence keys = prominent ? QKeySequence(Qt::CTRL | Qt::Key_Return) : QKeySequence(Qt::CTRL | Qt::Key_Period);
    // As a child of the button the shortcut is deleted with it, and since it goes through click()
    // it does nothing while the button is disabled.
    auto *shortcut = new QShortcut(keys, m_button);
    connect(shortcut, &QShortcut::activated, m_button, &QAbstractButton::click);
    // The action is looked up at click time and may be empty.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_spec.action)
            m_spec.action();
    });
    layout()->addWidget(m_button);
}

void PrimaryActionBar::refresh()
{
    // The flag remembers that suppression hid the bar. Without it, each refresh, such as one from
    // a new subtitle, would show a bar that its owner had hidden.
    if (m_placement == ActionPlacement::suppressed) {
        m_hiddenBySuppression = true;
        hide();
    } else if (m_hiddenBySuppression) {
        m_hiddenBySuppression = false;
        show();
    }
    m_subtitle->setText(m_spec.subtitle.value_or(QString()));
    // Only a missing subtitle hides the line; an empty string keeps the label visible.
    m_subtitle->setVisible(m_spec.subtitle.has_value());
    if (m_button)
        m_button->setEnabled(m_spec.kind == Kind::cancel || m_spec.isEnabled);
}

void PrimaryActionBar::paintEvent(QPaintEvent *)
{
    // The bar material: the flat glass fill with a hairline along the top edge.
    QPainter painter(this);
    painter.fillRect(rect(), pv::color(this, Palette::glassFlat));
    painter.fillRect(QRect(0, 0, width(), 1), pv::color(this, Palette::hair));
}
