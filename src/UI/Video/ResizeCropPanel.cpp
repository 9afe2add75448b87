/*
 * Edits the crop shape and the output size of the resize-and-crop tool. Each control changes a
 * copy of the model's options and stores it, and refresh() brings the model's state back into the
 * controls, whichever side made the change. Two guards keep that round trip from disturbing the
 * user: the switch is set with its signals blocked, and a field is rewritten only when its text
 * stands for another number. The size fields use one parser, typedSide(), for both directions.
 */
#include "UI/Video/ResizeCropPanel.h"

#include "UI/Components/CropShapePicker.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ResizeCropModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Switch.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// None without files, since first() must not be called on an empty list.
std::optional<QSizeF> firstDisplaySize(const AppModel &app)
{
    return app.files().isEmpty() ? std::nullopt : EditorTexts::displaySize(app.files().first().pixelSize);
}

} // namespace

std::optional<int> ResizeCropInspector::typedSide(const QString &text)
{
    bool ok = false;
    const qlonglong value = QLocale().toLongLong(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    // Clamped as a 64-bit value before narrowing to int, so a huge entry can't wrap: 9000 gives
    // 8192 and -5 gives 0.
    return int(std::clamp<qlonglong>(value, 0, ResizeCropOptions::maxSide));
}

ResizeCropInspector::ResizeCropInspector(AppModel &app, ResizeCropModel &resize, QWidget *parent)
    : QWidget(parent), m_app(app), m_resize(resize)
{
    setObjectName(QStringLiteral("resizeCropInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("resizeCropInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *aspect = form->addSection(QStringLiteral("Aspect"))->addRow();
    m_picker = new CropAspectPicker(resize.options().aspect, aspect->parentWidget());
    aspect->addWidget(m_picker);
    m_hint = pv::formNote(QStringLiteral("Drag the box to move it; drag a corner to resize."),
                          QStringLiteral("resizeCropInspector.hint"), aspect->parentWidget());
    aspect->addWidget(m_hint);

    QVBoxLayout *output = form->addSection()->addRow();
    m_resizeOn = pv::formToggle(output, QStringLiteral("Resize output"), QStringLiteral("resizeCropInspector.resize"));
    // Created before the two fields, since dimensionField() makes them its children.
    m_sizeRow = new QWidget(output->parentWidget());
    auto *row = new QHBoxLayout(m_sizeRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_width = dimensionField(QStringLiteral("Width"), QStringLiteral("resizeCropInspector.width"), [this](int value) {
        ResizeCropOptions options = m_resize.options();
        options.outputWidth = value;
        m_resize.setOptions(options);
    });
    row->addWidget(m_width, 1);
    auto *times = new pv::Label(QStringLiteral("×"), pv::TypeToken::body, m_sizeRow);
    times->setColor(Palette::secondaryLabel);
    row->addWidget(times);
    m_height = dimensionField(QStringLiteral("Height"), QStringLiteral("resizeCropInspector.height"), [this](int value) {
        ResizeCropOptions options = m_resize.options();
        options.outputHeight = value;
        m_resize.setOptions(options);
    });
    row->addWidget(m_height, 1);
    output->addWidget(m_sizeRow);

    connect(m_picker, &CropAspectPicker::chosen, this, [this](CropAspect chosen) {
        // Without a file or its picture size, the shape is passed on with no size to fit a box to.
        m_resize.setAspect(chosen, firstDisplaySize(m_app));
    });
    connect(m_resizeOn, &QAbstractButton::toggled, this, [this](bool on) {
        ResizeCropOptions options = m_resize.options();
        options.resizeEnabled = on;
        m_resize.setOptions(options);
        // Switched on: both sides start from the crop's own size.
        if (const std::optional<QSizeF> size = firstDisplaySize(m_app); on && size) {
            const QSizeF crop = options.cropPixelSize(*size);
            // int() drops any fraction, so a crop 607.5 wide would be stored as 607.
            options.outputWidth = int(crop.width());
            m_resize.setOptions(options);
            options.outputHeight = int(crop.height());
            m_resize.setOptions(options);
        }
    });
    VideoParts::follow(this, app, resize, [this] { refresh(); });
}

QLineEdit *ResizeCropInspector::dimensionField(const QString &title, const QString &objectName, std::function<void(int)> store)
{
    auto *field = new QLineEdit(m_sizeRow);
    field->setObjectName(objectName);
    field->setAccessibleName(title);
    field->setPlaceholderText(title);
    // textEdited fires for typing but not for setText(), so values written by refresh() are not
    // stored back. Text that isn't a whole number, such as a field just emptied, leaves the stored
    // side alone.
    connect(field, &QLineEdit::textEdited, field, [field, store](const QString &text) {
        const std::optional<int> value = typedSide(text);
        if (!value)
            return;
        store(*value);
    });
    // Once typing ends the field reads what is stored: a size past the cap reads as the cap.
    connect(field, &QLineEdit::editingFinished, field, [this, field] {
        // One handler serves both fields; m_width is compared when editing ends, by which time the
        // constructor has assigned it.
        const ResizeCropOptions &options = m_resize.options();
        field->setText(QLocale().toString(field == m_width ? options.outputWidth : options.outputHeight));
    });
    return field;
}

void ResizeCropInspector::refresh()
{
    const ResizeCropOptions &options = m_resize.options();
    m_picker->setAspect(options.aspect);
    m_hint->setVisible(options.aspect != CropAspect::original);
    {
        // Unblocked, a change coming from the model would emit toggled, and its handler would
        // overwrite the stored width and height with the crop's size.
        const QSignalBlocker blocker(m_resizeOn);
        m_resizeOn->setChecked(options.resizeEnabled);
    }
    m_sizeRow->setVisible(options.resizeEnabled);
    // With 9000 typed and 8192 stored the parser gives 8192 too, so the text and cursor stay put
    // until editing ends.
    const auto show = [](QLineEdit *field, int value) {
        // A field whose text already gives the stored number is left as typed.
        if (typedSide(field->text()) != value)
            field->setText(QLocale().toString(value));
    };
    show(m_width, options.outputWidth);
    show(m_height, options.outputHeight);
}
