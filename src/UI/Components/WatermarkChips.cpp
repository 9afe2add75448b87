/*
 * Builds a row of two chips bound to a watermark model. The text chip is made once and later only
 * has its on state changed, while the logo chip is handed to a swap host as a title and a factory,
 * since its title and state are passed in when it is constructed. One refresh lambda serves both:
 * it runs once by hand for the first state, then on each specChanged.
 */
#include "UI/Components/WatermarkChips.h"

#include "UI/Strips/StripChip.h"

#include "App/ToolModels/WatermarkEditorModel.h"
#include "DesignSystem/Kit/SwapHost.h"

#include <QHBoxLayout>

namespace WatermarkChips {

QWidget *make(WatermarkEditorModel &watermark, const QString &name, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *logo = new pv::SwapHost(row);
    layout->addWidget(logo, 0, Qt::AlignVCenter);
    auto *text = new StripChip(QStringLiteral("Text"), QStringLiteral("textformat"), watermark.spec().textEnabled, [&watermark] {
        // The spec is read at click time, so text that is already on is left alone and the click
        // only selects it.
        if (!watermark.spec().textEnabled)
            watermark.addText();
        if (watermark.selected() != WatermarkTarget::text)
            watermark.setSelected(WatermarkTarget::text);
    }, row);
    text->setObjectName(name + QStringLiteral(".text"));
    layout->addWidget(text, 0, Qt::AlignVCenter);
    const auto refresh = [logo, text, name, &watermark] {
        const bool on = watermark.spec().logoEnabled;
        const QString title = on ? QStringLiteral("Replace logo") : QStringLiteral("Logo");
        logo->show(title, [&watermark, title, name, on](QWidget *p) -> QWidget * {
            auto *chip = new StripChip(title, QStringLiteral("photo"), on, [&watermark] { watermark.pickLogo(); }, p);
            chip->setObjectName(name + QStringLiteral(".logo"));
            return chip;
        });
        text->setOn(watermark.spec().textEnabled);
    };
    // The row is the context object, so the connection ends with it and refresh cannot reach
    // deleted chips.
    QObject::connect(&watermark, &WatermarkEditorModel::specChanged, row, refresh);
    refresh();
    return row;
}

} // namespace WatermarkChips
