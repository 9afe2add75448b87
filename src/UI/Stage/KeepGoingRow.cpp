/*
 * Builds the whole row once in the constructor: a title, then a button per tool with its own small
 * layout of symbol and name. No state is kept afterwards; a button's click handler carries what it
 * needs.
 */
#include "UI/Stage/KeepGoingRow.h"

#include "DesignSystem/Kit/Button.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Symbols.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>

KeepGoingRow::KeepGoingRow(const QList<Tool> &tools, std::function<void(const Tool &)> onChoose, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keepGoing"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *title = new pv::Label(QStringLiteral("Keep going"), pv::TypeToken::small, this);
    title->setColor(Palette::fg3);
    layout->addWidget(title);
    for (const Tool &tool : tools) {
        auto *chip = new pv::Button(this);
        chip->setObjectName(QStringLiteral("keepGoing.") + tool.id);
        chip->setAccessibleName(tool.name);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setRadius(14);
        chip->setBackground([](const pv::Button &) { return std::optional<pv::Dyn>(Palette::glass2); });
        chip->setFixedHeight(28);
        auto *chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(12, 0, 12, 0);
        chipRow->setSpacing(6);
        // A tool whose symbol does not resolve gets a chip with its name alone, without an empty
        // slot before it.
        if (pv::resolvesBundled(tool.symbol))
            chipRow->addWidget(new pv::SymbolView(tool.symbol, 12, Palette::fg, chip));
        auto *name = new pv::Label(tool.name, pv::TypeToken::smallStrong, chip);
        name->setColor(Palette::fg);
        chipRow->addWidget(name);
        // The handler holds copies of callback and tool, since the constructor's arguments and the
        // loop's reference are gone when a click comes.
        connect(chip, &QAbstractButton::clicked, this, [onChoose, tool] {
            if (onChoose)
                onChoose(tool);
        });
        layout->addWidget(chip);
    }
}
