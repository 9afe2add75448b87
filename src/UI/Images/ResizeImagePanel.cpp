/*
 * Builds the inspector for resizing images and keeps it in step with the resize model. The
 * constructor lays out the controls and wires user edits to the model; refresh() goes the other
 * way and writes the model's options into the controls. The model holds the settings, so a new
 * option needs both an edit handler and a line in refresh(). The mode decides whether the longest
 * side row or the scale slider is shown.
 */
#include "UI/Images/ResizeImagePanel.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Images/ImagePanelParts.h"
#include "UI/Images/ImageTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ImageResizeModel.h"
#include "DesignSystem/Kit/Choice.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PaintedText.h"
#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/Switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

ResizeImageInspector::ResizeImageInspector(AppModel &app, ImageResizeModel &resize, QWidget *parent)
    : QWidget(parent), m_app(app), m_resize(resize)
{
    setObjectName(QStringLiteral("resizeImageInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("resizeImageInspector.form"), this);
    layout->addWidget(form);
    const ImageResizeOptions &options = resize.options();

    QVBoxLayout *to = form->addSection(QStringLiteral("Resize to"))->addRow();
    m_mode = new pv::Segmented(pv::choices(ImageResizeModes::allCases(), ImageResizeModes::toString, ImageResizeModes::title,
                                           [](ImageResizeMode) { return QString(); }),
                               {}, pv::Segmented::formLook(), to->parentWidget());
    m_mode->setObjectName(QStringLiteral("resizeImageInspector.mode"));
    m_mode->setAccessibleName(QStringLiteral("Method"));
    to->addWidget(m_mode);
    // The title and the box share this parent so that refresh() can show or hide them together.
    m_sideRow = new QWidget(to->parentWidget());
    auto *sideLine = new QHBoxLayout(m_sideRow);
    sideLine->setContentsMargins(0, 0, 0, 0);
    sideLine->addWidget(pv::formText(QStringLiteral("Longest side"), pv::TypeToken::body,
                                     QStringLiteral("resizeImageInspector.sideTitle"), m_sideRow));
    sideLine->addStretch(1);
    // Left without rows here; refresh() fills it from the current options.
    m_side = new QComboBox(m_sideRow);
    m_side->setObjectName(QStringLiteral("resizeImageInspector.side"));
    m_side->setAccessibleName(QStringLiteral("Longest side"));
    sideLine->addWidget(m_side);
    to->addWidget(m_sideRow);
    // The slider works in percent, from 10 to 100 in steps of 5, while its text is made from a
    // fraction: 45 becomes 0.45 before it reaches qualityText().
    m_scale = new LabeledSlider({QStringLiteral("Scale"), VideoTexts::qualityText(options.percentage / 100), options.percentage, 10, 100,
                                 5, QStringLiteral("10%"), QStringLiteral("100%")},
                                to->parentWidget());
    m_scale->setObjectName(QStringLiteral("resizeImageInspector.scale"));
    to->addWidget(m_scale);
    m_note = pv::formNote({}, QStringLiteral("resizeImageInspector.note"), to->parentWidget());
    m_note->setMonoDigits(true);
    to->addWidget(m_note);

    QVBoxLayout *output = form->addSection()->addRow();
    m_dontEnlarge = pv::formToggle(output, QStringLiteral("Don't enlarge"), QStringLiteral("resizeImageInspector.dontEnlarge"));
    pv::setPlainToolTip(m_dontEnlarge, QStringLiteral("Never scale a photo up past its original size."));
    // Quality is already a fraction from 0.1 to 1.0, so it goes to the text undivided, unlike the
    // scale.
    m_quality = new LabeledSlider({QStringLiteral("Quality"), VideoTexts::qualityText(options.quality), options.quality, 0.1, 1.0, 0.05,
                                   QStringLiteral("Smaller file"), QStringLiteral("Better quality")},
                                  output->parentWidget());
    m_quality->setObjectName(QStringLiteral("resizeImageInspector.quality"));
    output->addWidget(m_quality);
    output->addWidget(pv::formNote(QStringLiteral("Quality applies when re-encoding JPEG and HEIC photos."),
                                   QStringLiteral("resizeImageInspector.qualityNote"), output->parentWidget()));

    // The handlers copy this lambda, since the local is gone when the constructor returns.
    // Changing a fresh copy of the current options leaves the other fields as they are: an edit of
    // the quality keeps the mode and the longest side.
    const auto edit = [this](const std::function<void(ImageResizeOptions &)> &change) {
        ImageResizeOptions next = m_resize.options();
        change(next);
        m_resize.setOptions(next);
    };
    connect(m_mode, &pv::Segmented::selected, this, [edit](const QString &id) {
        // An id that names no mode falls back to the longest side.
        edit([&](ImageResizeOptions &o) { o.mode = ImageResizeModes::fromString(id).value_or(ImageResizeMode::longestSide); });
    });
    connect(m_side, &QComboBox::activated, this, [this, edit](int index) {
        // The side travels as item data, so the label with its " px" never has to be parsed.
        const int side = m_side->itemData(index).toInt();
        edit([&](ImageResizeOptions &o) { o.longestSide = side; });
    });
    connect(m_scale, &LabeledSlider::edited, this, [edit](double v) { edit([&](ImageResizeOptions &o) { o.percentage = v; }); });
    connect(m_dontEnlarge, &QAbstractButton::clicked, this, [edit](bool on) { edit([&](ImageResizeOptions &o) { o.dontEnlarge = on; }); });
    connect(m_quality, &LabeledSlider::edited, this, [edit](double v) { edit([&](ImageResizeOptions &o) { o.quality = v; }); });
    // Hooked up last, once the widgets that refresh() touches exist.
    VideoParts::follow(this, app, resize, [this] { refresh(); });
}

void ResizeImageInspector::refresh()
{
    const ImageResizeOptions &options = m_resize.options();
    const bool bySide = options.mode == ImageResizeMode::longestSide;
    m_mode->setSelection(ImageResizeModes::toString(options.mode));
    m_sideRow->setVisible(bySide);
    {
        // Clearing and refilling the box moves its current index; the blocker keeps listeners from
        // taking that for a new choice.
        const QSignalBlocker quiet(m_side);
        m_side->clear();
        for (const int side : ImageTexts::longestSideRows(options.longestSide))
            m_side->addItem(QString::number(side) + QStringLiteral(" px"), side);
        // findData() gives -1 for a side that is not among the rows, which leaves the box with
        // nothing selected.
        m_side->setCurrentIndex(m_side->findData(options.longestSide));
    }
    m_scale->setVisible(!bySide);
    m_scale->setValue(options.percentage);
    m_scale->setValueText(VideoTexts::qualityText(options.percentage / 100));
    const std::optional<QString> note = ImageTexts::sizeNote(m_app.files(), options);
    // Without a note the label is emptied as well as hidden, so no text from earlier options stays
    // in it.
    pv::setFormText(m_note, note.value_or(QString()));
    m_note->setVisible(note.has_value());
    ImagePanelParts::setChecked(m_dontEnlarge, options.dontEnlarge);
    m_quality->setValue(options.quality);
    m_quality->setValueText(VideoTexts::qualityText(options.quality));
}
