/*
 * Builds a full-width button out of a plus symbol and a title laid out inside it, and runs the
 * caller's action on each click. The button's own text, tooltip and accessible name are set before
 * the children are made.
 */
#include "UI/Components/AddMoreRow.h"

#include "DesignSystem/KeyHint.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"

#include <QHBoxLayout>

AddMoreRow::AddMoreRow(std::function<void()> action, QWidget *parent) : pv::Button(parent)
{
    setObjectName(QStringLiteral("addMoreRow"));
    setText(QStringLiteral("Add more…"));
    setToolTip(pv::keyHintText(QStringLiteral("Add more files (⌘O)")));
    setAccessibleName(QStringLiteral("Add more files"));
    setRadius(10);
    setMinimumHeight(minimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // No value means no fill, so the row shows a background only under the pointer.
    setBackground([](const pv::Button &button) -> std::optional<pv::Dyn> {
        if (button.isHovered())
            return Palette::quaternary;
        return std::nullopt;
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    auto *plus = new pv::SymbolView(QStringLiteral("plus"), 16, Palette::secondaryLabel, this);
    plus->setFixedSize(72, 44);
    layout->addWidget(plus);
    // Reading the title from text() keeps the label and the button's own text the same.
    auto *title = new pv::Label(text(), pv::TypeToken::bodyEmphasis, this);
    title->setObjectName(QStringLiteral("addMoreRow.title"));
    title->setColor(Palette::secondaryLabel);
    layout->addWidget(title);
    layout->addStretch(1);

    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // The caller may pass an empty function, and calling one would throw.
        if (action)
            action();
    });
}
