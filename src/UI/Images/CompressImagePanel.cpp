/*
 * Lets the user set the target size, output format and location removal for image compression.
 * Edits and display run in opposite directions: a control's signal changes a copy of the model's
 * options and stores it, while refresh, registered through VideoParts::follow, copies the model's
 * options back into the controls. The model holds the only lasting copy of the settings, so the
 * panel keeps nothing but widget pointers.
 */
#include "UI/Images/CompressImagePanel.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Images/ImagePanelParts.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/ImageCompressModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/Switch.h"
#include "Util/Format.h"

#include <QVBoxLayout>

// Keeps the order of the input and returns an empty list when nothing in it is lossy. From JPEG,
// PNG it returns JPEG alone.
QList<ImageFormat> CompressImageInspector::formats(const QList<ImageFormat> &writable)
{
    QList<ImageFormat> lossy;
    for (const ImageFormat format : writable)
        if (ImageFormats::isLossy(format))
            lossy.append(format);
    return lossy;
}

CompressImageInspector::CompressImageInspector(AppModel &app, ImageCompressModel &compress,
                                               const QList<ImageFormat> &writable, QWidget *parent)
    : QWidget(parent), m_compress(compress)
{
    setObjectName(QStringLiteral("compressImageInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("compressImageInspector.form"), this);
    layout->addWidget(form);
    const ImageCompressOptions &options = compress.options();

    QVBoxLayout *target = form->addSection(QStringLiteral("Target size"))->addRow();
    // The limits are in KB, like targetKB, while the value text is formatted from bytes. The two
    // end labels are fixed text for 50 and 5000 and have to change together with them.
    m_target = new LabeledSlider({QStringLiteral("Aim for"), Format::bytes(options.targetBytes()), options.targetKB, 50, 5000, 10,
                                  QStringLiteral("50 KB"), QStringLiteral("5 MB")},
                                 target->parentWidget());
    m_target->setObjectName(QStringLiteral("compressImageInspector.target"));
    target->addWidget(m_target);

    QVBoxLayout *output = form->addSection()->addRow();
    m_format = ImagePanelParts::formatPicker(formats(writable), QStringLiteral("compressImageInspector.format"), output);
    m_caption = pv::formNote({}, QStringLiteral("compressImageInspector.caption"), output->parentWidget());
    output->addWidget(m_caption);
    m_stripGPS = ImagePanelParts::locationToggle(output, QStringLiteral("compressImageInspector.stripGPS"));

    // Changes one field on a copy of the current options and stores the whole, so the other
    // settings survive. Each connection below keeps its own copy of this closure; the inner
    // lambdas may capture the signal's argument by reference because they run before edit returns.
    const auto edit = [this](const std::function<void(ImageCompressOptions &)> &change) {
        ImageCompressOptions next = m_compress.options();
        change(next);
        m_compress.setOptions(next);
    };
    connect(m_target, &LabeledSlider::edited, this, [edit](double v) { edit([&](ImageCompressOptions &o) { o.targetKB = v; }); });
    connect(m_format, &pv::Segmented::selected, this, [edit](const QString &id) {
        // An id that names no format falls back to JPEG.
        edit([&](ImageCompressOptions &o) { o.format = ImageFormats::fromString(id).value_or(ImageFormat::jpeg); });
    });
    // QAbstractButton emits clicked for the user's action but not when code sets the checked
    // state, so showing the stored value in refresh does not write it back through here.
    connect(m_stripGPS, &QAbstractButton::clicked, this, [edit](bool on) { edit([&](ImageCompressOptions &o) { o.stripGPS = on; }); });
    // Stays last: refresh dereferences all four control pointers, which have no value until the
    // lines above assign them.
    VideoParts::follow(this, app, compress, [this] { refresh(); });
}

void CompressImageInspector::refresh()
{
    const ImageCompressOptions &options = m_compress.options();
    m_target->setValue(options.targetKB);
    // The slider's text is separate from its position, so both are set from the same options.
    m_target->setValueText(Format::bytes(options.targetBytes()));
    m_format->setSelection(ImageFormats::toString(options.format));
    pv::setFormText(m_caption, ImageFormats::caption(options.format));
    ImagePanelParts::setChecked(m_stripGPS, options.stripGPS);
}
