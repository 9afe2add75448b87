/*
 * Lets the user choose the output format, quality and location removal for image conversion. A
 * control's signal stores an edited copy of the options in the model; refresh, registered through
 * VideoParts::follow, brings the controls in line with the model. The chosen format also decides
 * the caption and whether the quality slider is visible.
 */
#include "UI/Images/ConvertPanel.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Images/ImagePanelParts.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/ImageConvertModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/Switch.h"

#include <QVBoxLayout>

ConvertInspector::ConvertInspector(AppModel &app, ImageConvertModel &convert, const QList<ImageFormat> &formats, QWidget *parent)
    : QWidget(parent), m_convert(convert)
{
    setObjectName(QStringLiteral("convertInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("convertInspector.form"), this);
    layout->addWidget(form);
    const ImageConvertOptions &options = convert.options();

    QVBoxLayout *format = form->addSection(QStringLiteral("Format"))->addRow();
    m_format = ImagePanelParts::formatPicker(formats, QStringLiteral("convertInspector.format"), format);
    // Starts empty; refresh fills in the text for the chosen format.
    m_caption = pv::formNote({}, QStringLiteral("convertInspector.caption"), format->parentWidget());
    format->addWidget(m_caption);

    QVBoxLayout *output = form->addSection()->addRow();
    // Quality is a fraction from 0.1 to 1.0, so zero cannot be picked. The empty optional stands
    // where the compress panel's slider passes its step of 10.
    m_quality = new LabeledSlider({QStringLiteral("Quality"), VideoTexts::qualityText(options.quality), options.quality, 0.1, 1.0,
                                   std::nullopt, QStringLiteral("Smaller file"), QStringLiteral("Better quality")},
                                  output->parentWidget());
    m_quality->setObjectName(QStringLiteral("convertInspector.quality"));
    output->addWidget(m_quality);
    m_stripGPS = ImagePanelParts::locationToggle(output, QStringLiteral("convertInspector.stripGPS"));

    // Starts from the model's current options so that a change to one field leaves the others as
    // they are. Changing the format, for instance, keeps the stored quality.
    const auto edit = [this](const std::function<void(ImageConvertOptions &)> &change) {
        ImageConvertOptions next = m_convert.options();
        change(next);
        m_convert.setOptions(next);
    };
    connect(m_format, &pv::Segmented::selected, this, [edit](const QString &id) {
        // An id that names no format falls back to JPEG.
        edit([&](ImageConvertOptions &o) { o.format = ImageFormats::fromString(id).value_or(ImageFormat::jpeg); });
    });
    connect(m_quality, &LabeledSlider::edited, this, [edit](double v) { edit([&](ImageConvertOptions &o) { o.quality = v; }); });
    connect(m_stripGPS, &QAbstractButton::clicked, this, [edit](bool on) { edit([&](ImageConvertOptions &o) { o.stripGPS = on; }); });
    // Stays last, since refresh uses every control pointer assigned above.
    VideoParts::follow(this, app, convert, [this] { refresh(); });
}

void ConvertInspector::refresh()
{
    const ImageConvertOptions &options = m_convert.options();
    m_format->setSelection(ImageFormats::toString(options.format));
    pv::setFormText(m_caption, ImageFormats::caption(options.format));
    // Hides the slider for lossless formats such as PNG. Its value is still updated below, so it
    // shows the stored quality as soon as a lossy format is chosen again.
    m_quality->setVisible(ImageFormats::isLossy(options.format));
    m_quality->setValue(options.quality);
    m_quality->setValueText(VideoTexts::qualityText(options.quality));
    ImagePanelParts::setChecked(m_stripGPS, options.stripGPS);
}
