/*
 * Builds a centred column once, in the constructor, from the parts its spec asks for: optional
 * callbacks and texts decide which rows exist. Two paths lead to `onChoose`: the link's own click,
 * and a press and release on the bare area, which the mouse handlers pair through `m_pressed`. The
 * folder button has a separate callback. After construction only the symbol's colour changes,
 * through setDropTarget().
 */
#include "UI/Components/ToolEmptyState.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/KeyHint.h"
#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Symbols.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "Choose files…": a borderless link in the primary text colour, underlined while hovered.
class EmptyStateLink final : public pv::Button {
public:
    EmptyStateLink(const QString &title, std::function<void()> action, QWidget *parent) : pv::Button(parent)
    {
        setObjectName(QStringLiteral("toolEmptyState.choose"));
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_label = new pv::Label(title, pv::TypeToken::secondary, this);
        m_label->setColor(Palette::fg);
        layout->addWidget(m_label);
        // The link keeps its own copy of the callback and calls it unchecked, so it must only be
        // built with a callback that is set, as the constructor below does.
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        m_label->setUnderline(true);
        pv::Button::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        m_label->setUnderline(false);
        pv::Button::leaveEvent(event);
    }

private:
    pv::Label *m_label;
};

} // namespace

ToolEmptyState::ToolEmptyState(Spec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("toolEmptyState"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin, margin, margin, margin);

    auto *column = new QWidget(this);
    column->setMaximumWidth(maxContentWidth);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(24);

    m_icon = new pv::SymbolView(m_spec.tool.symbol, 40, Palette::secondaryLabel, column);
    m_icon->setObjectName(QStringLiteral("toolEmptyState.icon"));
    stack->addWidget(m_icon, 0, Qt::AlignHCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto *prompt = new pv::Label(m_spec.prompt, pv::TypeToken::display, column);
    prompt->setObjectName(QStringLiteral("toolEmptyState.prompt"));
    prompt->setMaxLines(0);
    texts->addWidget(prompt, 0, Qt::AlignHCenter);

    auto *second = new QHBoxLayout;
    second->setSpacing(4);
    if (m_spec.onChoose) {
        second->addWidget(new EmptyStateLink(QStringLiteral("Choose files…"), m_spec.onChoose, column));
        auto *rest = new pv::Label(pv::keyHintText(QStringLiteral("or drop them here. ⌘O")),
                                   pv::TypeToken::secondary, column);
        rest->setObjectName(QStringLiteral("toolEmptyState.hint"));
        second->addWidget(rest);
    } else {
        auto *hint = new pv::Label(pv::keyHintText(QStringLiteral("Drop here, or add with ⌘O")),
                                   pv::TypeToken::secondary, column);
        hint->setObjectName(QStringLiteral("toolEmptyState.hint"));
        second->addWidget(hint);
    }
    texts->addLayout(second);
    // QBoxLayout::addLayout takes no alignment, and setAlignment finds only a layout that has
    // already been added, so this has to follow the line above.
    texts->setAlignment(second, Qt::AlignHCenter);
    stack->addLayout(texts);

    if (m_spec.formats) {
        auto *formats = new pv::Label(*m_spec.formats, pv::TypeToken::secondary, column);
        formats->setObjectName(QStringLiteral("toolEmptyState.formats"));
        formats->setColor(Palette::tertiaryLabel);
        stack->addWidget(formats, 0, Qt::AlignHCenter);
    }
    if (m_spec.onChooseFolder) {
        auto *folder = new QPushButton(pv::symbol(QStringLiteral("folder")), QStringLiteral("Choose a folder…"), column);
        folder->setObjectName(QStringLiteral("toolEmptyState.chooseFolder"));
        folder->setProperty("pvKind", QStringLiteral("bordered"));
        folder->setProperty("pvSize", QStringLiteral("large"));
        // Inside a dialog, an auto-default button could be pressed by Return; this one answers
        // only to being used itself.
        folder->setAutoDefault(false);
        connect(folder, &QPushButton::clicked, this, [this] { m_spec.onChooseFolder(); });
        stack->addWidget(folder, 0, Qt::AlignHCenter);
    }
    // With an alignment the column keeps its preferred size in the middle of the area instead of
    // being stretched over it, up to the maximum width set above.
    outer->addWidget(column, 0, Qt::AlignCenter);
}

void ToolEmptyState::setDropTarget(bool isDropTarget)
{
    if (isDropTarget == m_dropTarget)
        return;
    m_dropTarget = isDropTarget;
    // Both values of the pair are the accent, so the drop look is the same whichever of them is in
    // use.
    m_icon->setColor(isDropTarget ? pv::Dyn{Palette::accent, Palette::accent} : Palette::secondaryLabel);
}

void ToolEmptyState::mousePressEvent(QMouseEvent *event)
{
    // Only a left press with a callback present arms the click. Any other press disarms it, so
    // pressing a second button during a left press cancels that click.
    m_pressed = m_spec.onChoose && event->button() == Qt::LeftButton;
    // An ignored press travels on to the parent widget, so without `onChoose` the area does not
    // swallow clicks.
    event->setAccepted(m_pressed);
}

void ToolEmptyState::mouseReleaseEvent(QMouseEvent *event)
{
    // As with a button, letting go outside the area cancels: the position is in this widget's
    // coordinates, like rect().
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the callback runs, so an event loop nested in it, as a modal panel has, finds
    // no press still pending.
    m_pressed = false;
    if (click)
        m_spec.onChoose();
}
