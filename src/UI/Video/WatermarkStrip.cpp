#include "UI/Video/WatermarkStrip.h"

#include "UI/Strips/StripChip.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/VideoParts.h"
#include "UI/Video/WatermarkStage.h"

#include "App/AppModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "DesignSystem/Kit/SwapHost.h"

#include <QHBoxLayout>

namespace {

// The logo and text chips, following the watermark.
QWidget *chips(WatermarkModel &watermark, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *logo = new pv::SwapHost(row);
    layout->addWidget(logo, 0, Qt::AlignVCenter);
    auto *text = new StripChip(QStringLiteral("Text"), QStringLiteral("textformat"), watermark.spec().textEnabled, [&watermark] {
        if (!watermark.spec().textEnabled)
            watermark.addText();
        if (watermark.selected() != WatermarkTarget::text)
            watermark.setSelected(WatermarkTarget::text);
    }, row);
    text->setObjectName(QStringLiteral("watermarkStrip.text"));
    layout->addWidget(text, 0, Qt::AlignVCenter);
    const auto refresh = [logo, text, &watermark] {
        const bool on = watermark.spec().logoEnabled;
        const QString title = on ? QStringLiteral("Replace logo") : QStringLiteral("Logo");
        logo->show(title, [&watermark, title, on](QWidget *p) -> QWidget * {
            auto *chip = new StripChip(title, QStringLiteral("photo"), on, [&watermark] { watermark.pickLogo(); }, p);
            chip->setObjectName(QStringLiteral("watermarkStrip.logo"));
            return chip;
        });
        text->setOn(watermark.spec().textEnabled);
    };
    QObject::connect(&watermark, &WatermarkEditorModel::specChanged, row, refresh);
    refresh();
    return row;
}

JobStrip::Spec spec(AppModel &app, WatermarkModel &watermark)
{
    JobStrip::Spec spec;
    spec.start = [&app, &watermark] {
        if (const std::optional<FileItem> video = WatermarkStage::video(app.files()))
            watermark.start(*video);
    };
    spec.leading = [&watermark](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("Add"), [&](QWidget *groupParent) { return chips(watermark, groupParent); }, parent);
    };
    spec.result = VideoParts::figure(app, watermark, [&watermark] { return EditorTexts::watermarkFigure(watermark.spec()); });
    return spec;
}

} // namespace

WatermarkStrip::WatermarkStrip(StripContext &context, AppModel &app, WatermarkModel &watermark, QWidget *parent)
    : ToolJobStrip(context, app, watermark, spec(app, watermark),
                   [&app, &watermark] {
                       const bool ready = WatermarkStage::video(app.files()).has_value() && watermark.spec().hasAnything();
                       return Main{QStringLiteral("Add watermark"), ready, std::nullopt};
                   },
                   parent)
{
    setObjectName(QStringLiteral("watermarkStrip"));
}
