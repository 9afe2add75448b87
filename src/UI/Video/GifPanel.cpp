/*
 * Builds the GIF options form and mirrors the model in it. Handlers copy the options, change one
 * field and set them again; optionsChanged then runs refresh, which updates every control. Two
 * groups of controls sit in holder widgets, so that the custom sliders and the target size
 * settings can each be shown or hidden with a single call.
 */
#include "UI/Video/GifPanel.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Video/GifPresetPicker.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/GifModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Switch.h"

#include <QVBoxLayout>

namespace {

// A column inside a form row that can be shown and hidden as one.
QWidget *block(QVBoxLayout *row)
{
    // A plain layout can't be hidden, so the column gets a widget of its own. Callers add children
    // through that widget's layout.
    auto *holder = new QWidget(row->parentWidget());
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    row->addWidget(holder);
    return holder;
}

// These three texts are used both when the sliders are created and in refresh, so a value reads
// the same in either case. All of them show whole numbers only.
QString pixels(double width) { return QString::number(LabeledSlider::wholePart(width)) + QStringLiteral(" px"); }
QString rate(double fps) { return QString::number(LabeledSlider::wholePart(fps)) + QStringLiteral(" fps"); }
QString megabytes(double mb) { return QString::number(LabeledSlider::wholePart(mb)) + QStringLiteral(" MB"); }

} // namespace

GifInspector::GifInspector(GifModel &gif, QWidget *parent) : QWidget(parent), m_gif(gif)
{
    setObjectName(QStringLiteral("gifInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("gifInspector.form"), this);
    layout->addWidget(form);
    const GifOptions &options = gif.options();

    QVBoxLayout *size = form->addSection(QStringLiteral("Size & speed"))->addRow();
    m_presets = new GifPresetPicker(options.preset, size->parentWidget());
    size->addWidget(m_presets);
    m_custom = block(size);
    // Width moves in steps of 20 from 240 to 1280, which gives 53 positions.
    m_width = new LabeledSlider({QStringLiteral("Width"), pixels(options.customWidth), options.customWidth, 240, 1280, 20,
                                 QStringLiteral("240 px"), QStringLiteral("1280 px")},
                                m_custom);
    m_width->setObjectName(QStringLiteral("gifInspector.width"));
    m_fps = new LabeledSlider({QStringLiteral("Frame rate"), rate(options.customFPS), options.customFPS, 5, 30, 1,
                               QStringLiteral("Smaller file"), QStringLiteral("Smoother")},
                              m_custom);
    m_fps->setObjectName(QStringLiteral("gifInspector.fps"));
    m_custom->layout()->addWidget(m_width);
    m_custom->layout()->addWidget(m_fps);

    QVBoxLayout *target = form->addSection()->addRow();
    m_fit = pv::formToggle(target, QStringLiteral("Fit under a size"), QStringLiteral("gifInspector.fit"));
    m_target = block(target);
    m_targetMB = new LabeledSlider({QStringLiteral("Target size"), megabytes(options.targetMB), options.targetMB, 1, 50, 1,
                                    QStringLiteral("1 MB"), QStringLiteral("50 MB")},
                                   m_target);
    m_targetMB->setObjectName(QStringLiteral("gifInspector.target"));
    m_target->layout()->addWidget(m_targetMB);
    // The note is placed in the same holder as the slider, so it disappears with it when the
    // switch is off.
    m_target->layout()->addWidget(pv::formNote(QStringLiteral("Lowers the frame rate, then the width, to fit."),
                                               QStringLiteral("gifInspector.targetNote"), m_target));

    // Rewrites the full options with one field changed, leaving the rest as they were. Handlers
    // keep their own copy of this helper, because the local one ends with the constructor.
    const auto edit = [this](const std::function<void(GifOptions &)> &change) {
        GifOptions next = m_gif.options();
        change(next);
        m_gif.setOptions(next);
    };
    connect(m_presets, &GifPresetPicker::chosen, this, [edit](GifPreset preset) { edit([&](GifOptions &o) { o.preset = preset; }); });
    connect(m_width, &LabeledSlider::edited, this, [edit](double v) { edit([&](GifOptions &o) { o.customWidth = v; }); });
    connect(m_fps, &LabeledSlider::edited, this, [edit](double v) { edit([&](GifOptions &o) { o.customFPS = v; }); });
    // toggled is emitted for changes made in code as well as by the user, which is why refresh
    // blocks the switch's signals.
    connect(m_fit, &QAbstractButton::toggled, this, [edit](bool on) { edit([&](GifOptions &o) { o.targetSizeEnabled = on; }); });
    connect(m_targetMB, &LabeledSlider::edited, this, [edit](double v) { edit([&](GifOptions &o) { o.targetMB = v; }); });
    connect(&gif, &BatchToolModel::optionsChanged, this, &GifInspector::refresh);
    // Sets the visibility of both holders for the first time, so it must follow the creation of
    // all controls.
    refresh();
}

void GifInspector::refresh()
{
    const GifOptions &options = m_gif.options();
    m_presets->setPreset(options.preset);
    // Width and frame rate are shown for the custom preset alone. Their values stay in the options
    // while another preset is chosen.
    m_custom->setVisible(options.preset == GifPreset::custom);
    m_width->setValue(options.customWidth);
    m_width->setValueText(pixels(options.customWidth));
    m_fps->setValue(options.customFPS);
    m_fps->setValueText(rate(options.customFPS));
    {
        // Without the blocker, a model change that flips the switch would emit toggled and write
        // to the model again in the middle of this refresh. The inner scope ends the blocking
        // right after the switch is set.
        const QSignalBlocker blocker(m_fit);
        m_fit->setChecked(options.targetSizeEnabled);
    }
    // Switching the limit off hides the slider but keeps the target, so switching it on again
    // brings back the same size.
    m_target->setVisible(options.targetSizeEnabled);
    m_targetMB->setValue(options.targetMB);
    m_targetMB->setValueText(megabytes(options.targetMB));
}
