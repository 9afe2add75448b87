/*
 * Turns the model's spec into what the canvas shows, and manages the field in which the text is
 * typed. apply rebuilds both layer specs from scratch on each call; their draw functions capture
 * copies of what they need, so they can run later without the model. openTextField and
 * placeTextField put an editor over the text layer at the same relative centre, and commitText
 * takes the typed draft back to the model.
 */
#include "UI/Components/WatermarkLayers.h"

#include "UI/Components/WatermarkCanvas.h"

#include "App/ToolModels/WatermarkEditorModel.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Tools/Shared/WatermarkGraphics.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace WatermarkLayers {

QColor opaque(const RGBAColor &color)
{
    QColor shown = color.qColor();
    shown.setAlphaF(1);
    return shown;
}

void apply(WatermarkCanvas &canvas, const WatermarkEditorModel &watermark, bool showText)
{
    const WatermarkSpec &spec = watermark.spec();
    const QSizeF preview = canvas.size();
    const qreal ratio = canvas.devicePixelRatioF();

    // A logo that is on but has no picture is treated like one that is off.
    if (spec.logoEnabled && !watermark.logoImage().isNull()) {
        WatermarkLayerView::Spec logo;
        logo.placement = spec.logoPlacement;
        logo.minSize = WatermarkSpec::logoMinSize;
        logo.maxSize = WatermarkSpec::logoMaxSize;
        logo.reference = preview.width();
        // cacheKey identifies the picture's content, and the ratio is included because the picture
        // is scaled to device pixels: moving to a screen with another ratio must draw it anew.
        logo.contentKey = QString::number(watermark.logoImage().cacheKey()) + QLatin1Char('/') + QString::number(ratio);
        const QImage image = watermark.logoImage();
        // An aspect of 0.01 or less, or not a number, is taken as 0.01.
        const double aspect = std::isfinite(watermark.logoAspect()) ? std::max(watermark.logoAspect(), 0.01) : 0.01;
        logo.draw = [image, aspect, ratio](double s, const QSizeF &area) -> std::optional<QImage> {
            // The size is a fraction of the width and the height follows from the aspect: 0.25 on
            // a preview 400 wide with an aspect of 2 gives 100 × 50 points. At a ratio of 2 that
            // is scaled to 200 × 100 pixels, and setting the ratio on the image makes it cover 100
            // × 50 points again.
            const QSizeF frame(s * area.width(), s * area.width() / aspect);
            if (frame.width() < 1 || frame.height() < 1)
                return std::nullopt;
            QImage scaled = image.scaled((frame * ratio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(ratio);
            return scaled;
        };
        canvas.setLayer(WatermarkTarget::logo, logo);
    } else {
        // The canvas keeps its layers between calls, so a layer that is no longer shown has to be
        // taken away explicitly.
        canvas.setLayer(WatermarkTarget::logo, std::nullopt);
    }

    if (showText && spec.textEnabled && !spec.text.trimmed().isEmpty()) {
        WatermarkLayerView::Spec text;
        text.placement = spec.textPlacement;
        text.minSize = WatermarkSpec::textMinSize;
        text.maxSize = WatermarkSpec::textMaxSize;
        text.reference = preview.height();
        const QString shown = spec.trimmedText();
        const RGBAColor color = spec.textColor;
        const bool bold = spec.textBold;
        const bool italic = spec.textItalic;
        const WatermarkFontDesign design = spec.textDesign;
        // Whatever the draw function below uses apart from its arguments has to be part of this
        // key, or the layer would go on showing an old picture. The colour goes in without its
        // alpha.
        text.contentKey = shown + QLatin1Char('/') + opaque(color).name() + QLatin1Char('/') + QString::number(int(bold)) +
                          QString::number(int(italic)) + WatermarkFontDesigns::toString(design) + QLatin1Char('/') +
                          QString::number(ratio);
        // Drawn as the jobs draw it: the size a fraction of the height, wrapped at 0.9 of the width, over the
        // same soft shadow.
        text.draw = [shown, color, bold, italic, design, ratio](double s, const QSizeF &area) -> std::optional<QImage> {
            // Font size and wrapping width are both multiplied by the ratio, so lines break at the
            // same place on any screen. A size of 0.1 on a preview 300 high at a ratio of 2 is
            // drawn at 60 pixels.
            std::optional<QImage> image = WatermarkGraphics::textImage(shown, s * area.height() * ratio, color, bold, italic,
                                                                       design, WatermarkGraphics::textWidthLimit * area.width() * ratio);
            if (image)
                image->setDevicePixelRatio(ratio);
            return image;
        };
        canvas.setLayer(WatermarkTarget::text, text);
    } else {
        canvas.setLayer(WatermarkTarget::text, std::nullopt);
    }
    canvas.setSelected(watermark.selected());

    // Built from the layers the canvas holds after the calls above, so a layer hidden by
    // `showText` or lacking a picture is not read out.
    QStringList described;
    if (canvas.layer(WatermarkTarget::logo))
        described << QStringLiteral("Logo");
    if (canvas.layer(WatermarkTarget::text))
        described << spec.trimmedText();
    canvas.setDescription(described.join(QStringLiteral(", ")));
}

QLineEdit *openTextField(WatermarkCanvas &canvas, const WatermarkSpec &spec, const QString &name, double background)
{
    auto *field = new QLineEdit(spec.text, &canvas);
    field->setObjectName(name + QStringLiteral(".textField"));
    field->setPlaceholderText(QStringLiteral("Type your text"));
    field->setAccessibleName(QStringLiteral("Type your text"));
    field->setAlignment(Qt::AlignCenter);
    const double s = std::clamp(spec.textPlacement.sizeFraction, WatermarkSpec::textMinSize, WatermarkSpec::textMaxSize);
    QFont font = WatermarkGraphics::font(std::max(1.0, s * canvas.height()), spec.textBold, spec.textItalic, spec.textDesign);
    // Rounded to whole pixels with a floor of 1, because Qt does not accept a pixel size of 0,
    // which a very low canvas would otherwise give.
    font.setPixelSize(std::max(1, int(std::lround(s * canvas.height()))));
    field->setFont(font);
    // The style sheet takes alpha from 0 to 255, so a background of 0.4 becomes 102. The padding
    // of 6 is counted again in placeTextField and the two must change together.
    field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: rgba(0, 0, 0, %2); border: 1.5px solid %3; "
                                        "border-radius: 6px; padding: 6px; }")
                             .arg(opaque(spec.textColor).name())
                             .arg(int(std::lround(background * 255)))
                             .arg(Palette::accent.name()));
    placeTextField(*field, canvas, spec);
    return field;
}

void placeTextField(QLineEdit &field, const WatermarkCanvas &canvas, const WatermarkSpec &spec)
{
    const WatermarkPlacement &placement = spec.textPlacement;
    const QFontMetrics metrics(field.font());
    // An empty field is measured by its placeholder, so the hint stays readable.
    const QString shown = field.text().isEmpty() ? field.placeholderText() : field.text();
    // Text 100 wide gives 100 + 12 of padding + 16 spare = 128, but never more than the canvas
    // width.
    const int w = std::min(canvas.width(), metrics.horizontalAdvance(shown) + 2 * 6 + 16);
    const int h = metrics.height() + 2 * 6 + 4;
    const QPointF centre(placement.centerX * canvas.width(), placement.centerY * canvas.height());
    field.setGeometry(int(std::lround(centre.x() - w / 2.0)), int(std::lround(centre.y() - h / 2.0)), w, h);
}

void commitText(WatermarkEditorModel &watermark, const QString &draft)
{
    // Trimming serves only for this test; a draft with visible text is stored with its outer
    // spaces.
    if (draft.trimmed().isEmpty()) {
        watermark.removeText();
        return;
    }
    WatermarkSpec spec = watermark.spec();
    spec.text = draft;
    spec.textEnabled = true;
    watermark.setSpec(spec);
}

} // namespace WatermarkLayers
