/*
 * Builds the frame options form and mirrors the model in it. Every handler goes through one local
 * helper that copies the options, changes a field and sets them again. The refresh method does the
 * reverse, pushing the options into the controls and showing only the ones that apply to the
 * current choice. It also needs the file list, because the note under the sliders depends on the
 * files as well as on the options.
 */
#include "UI/Video/ExtractFramesPanel.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Components/RadioRowList.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ExtractFramesModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QVBoxLayout>

#include <cmath>

ExtractFramesInspector::ExtractFramesInspector(AppModel &app, ExtractFramesModel &frames, QWidget *parent)
    : QWidget(parent), m_app(app), m_frames(frames)
{
    setObjectName(QStringLiteral("extractFramesInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("extractFramesInspector.form"), this);
    layout->addWidget(form);
    // Supplies the sliders' starting values and texts; later values come through refresh.
    const ExtractFramesOptions &options = frames.options();

    QVBoxLayout *how = form->addSection(QStringLiteral("Frames"))->addRow();
    m_selection = new RadioRowList(pv::choices(FrameSelections::all(), FrameSelections::toString, FrameSelections::title,
                                               [](FrameSelection) { return QString(); }),
                                   how->parentWidget(), QStringLiteral("extractFramesInspector.selection"));
    m_selection->setAccessibleName(QStringLiteral("How many"));
    how->addWidget(m_selection);
    // Both sliders are created in the same row, and refresh shows just one of them, depending on
    // the selection.
    m_count = new LabeledSlider({QStringLiteral("Number of frames"), QString::number(options.frameCount), double(options.frameCount),
                                 1, 100, 1, QStringLiteral("1"), QStringLiteral("100")},
                                how->parentWidget());
    m_count->setObjectName(QStringLiteral("extractFramesInspector.count"));
    how->addWidget(m_count);
    // Runs from 0.5 to 30 seconds in steps of 0.5, which gives 60 possible positions.
    m_interval = new LabeledSlider({QStringLiteral("One frame every"), VideoTexts::intervalText(options.intervalSeconds),
                                    options.intervalSeconds, 0.5, 30, 0.5, QStringLiteral("0.5s"), QStringLiteral("30s")},
                                   how->parentWidget());
    m_interval->setObjectName(QStringLiteral("extractFramesInspector.interval"));
    how->addWidget(m_interval);
    m_note = pv::formNote({}, QStringLiteral("extractFramesInspector.note"), how->parentWidget());
    how->addWidget(m_note);

    QVBoxLayout *format = form->addSection(QStringLiteral("Format"))->addRow();
    m_format = new pv::Segmented(pv::choices(FrameImageFormats::all(), FrameImageFormats::toString, FrameImageFormats::title,
                                             [](FrameImageFormat) { return QString(); }),
                                 {}, pv::Segmented::formLook(), format->parentWidget());
    m_format->setObjectName(QStringLiteral("extractFramesInspector.format"));
    m_format->setAccessibleName(QStringLiteral("Format"));
    format->addWidget(m_format);
    // Quality runs from 0.5 to 1.0 in steps of 0.05, so there are eleven positions: 0.5, 0.55 and
    // so on up to 1.0.
    m_quality = new LabeledSlider({QStringLiteral("Quality"), VideoTexts::qualityText(options.jpegQuality), options.jpegQuality,
                                   0.5, 1.0, 0.05, QStringLiteral("Smaller"), QStringLiteral("Best")},
                                  format->parentWidget());
    m_quality->setObjectName(QStringLiteral("extractFramesInspector.quality"));
    format->addWidget(m_quality);
    m_caption = pv::formNote({}, QStringLiteral("extractFramesInspector.caption"), format->parentWidget());
    format->addWidget(m_caption);

    // Copies the current options, lets the caller change one field and writes the whole set back,
    // so the other fields survive. The handlers below capture this helper by value because the
    // local variable is gone once the constructor returns. The inner lambdas may capture by
    // reference, since the helper calls them before it returns.
    const auto edit = [this](const std::function<void(ExtractFramesOptions &)> &change) {
        ExtractFramesOptions next = m_frames.options();
        change(next);
        m_frames.setOptions(next);
    };
    // An id that doesn't parse selects the interval mode.
    connect(m_selection, &RadioRowList::picked, this, [edit](const QString &id) {
        edit([&](ExtractFramesOptions &o) { o.selection = FrameSelections::fromString(id).value_or(FrameSelection::interval); });
    });
    // The count is whole: the nearest whole number, halves away from zero.
    connect(m_count, &LabeledSlider::edited, this,
            [edit](double v) { edit([&](ExtractFramesOptions &o) { o.frameCount = int(std::lround(v)); }); });
    // Unlike the count, the interval is stored as the slider reports it, with no rounding here,
    // since halves are valid values.
    connect(m_interval, &LabeledSlider::edited, this, [edit](double v) { edit([&](ExtractFramesOptions &o) { o.intervalSeconds = v; }); });
    // An id that doesn't parse selects PNG.
    connect(m_format, &pv::Segmented::selected, this, [edit](const QString &id) {
        edit([&](ExtractFramesOptions &o) { o.format = FrameImageFormats::fromString(id).value_or(FrameImageFormat::png); });
    });
    connect(m_quality, &LabeledSlider::edited, this, [edit](double v) { edit([&](ExtractFramesOptions &o) { o.jpegQuality = v; }); });
    // Registers refresh with both the app and the tool's model, since a change in either can alter
    // what the form shows.
    VideoParts::follow(this, app, frames, [this] { refresh(); });
}

void ExtractFramesInspector::refresh()
{
    const ExtractFramesOptions &options = m_frames.options();
    // Any selection other than count is treated as interval, so exactly one of the two sliders is
    // shown.
    const bool byCount = options.selection == FrameSelection::count;
    m_selection->setSelection(FrameSelections::toString(options.selection));
    m_count->setVisible(byCount);
    // Values are set on hidden sliders too, so a slider is already right when it appears. The text
    // beside a slider is set separately from its position; for a count of 12 the calls pass 12 and
    // "12".
    m_count->setValue(options.frameCount);
    m_count->setValueText(QString::number(options.frameCount));
    m_interval->setVisible(!byCount);
    m_interval->setValue(options.intervalSeconds);
    m_interval->setValueText(VideoTexts::intervalText(options.intervalSeconds));
    // With no note to give, the label is emptied and hidden, so it takes no room in the column.
    const std::optional<QString> note = VideoTexts::countNote(m_app.files(), options);
    pv::setFormText(m_note, note.value_or(QString()));
    m_note->setVisible(note.has_value());

    m_format->setSelection(FrameImageFormats::toString(options.format));
    // Only JPEG has a quality setting here; for PNG the slider is hidden but its value stays in
    // the options.
    m_quality->setVisible(options.format == FrameImageFormat::jpeg);
    m_quality->setValue(options.jpegQuality);
    m_quality->setValueText(VideoTexts::qualityText(options.jpegQuality));
    pv::setFormText(m_caption, FrameImageFormats::caption(options.format));
}
