/*
 * Builds the compress options form and keeps it in step with CompressModel. Data runs in a circle:
 * a control's signal goes through the constructor's edit helper, which writes the changed options
 * to the model, and the model's optionsChanged brings refresh(), which sets the controls from the
 * model. The panel keeps no option values of its own, so changes made elsewhere show here too.
 */
#include "UI/Video/CompressOptionsPanel.h"

#include "UI/Components/LabeledSlider.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/CompressModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Quality is stored as a share of 1, so 0.75 reads "75%".
QString qualityText(double quality) { return QString::number(LabeledSlider::wholePart(quality * 100)) + QLatin1Char('%'); }
QString sizeText(double megabytes) { return QString::number(LabeledSlider::wholePart(megabytes)) + QStringLiteral(" MB"); }

} // namespace

CompressOptionsPanel::CompressOptionsPanel(CompressModel &compress, QWidget *parent) : QWidget(parent), m_compress(compress)
{
    setObjectName(QStringLiteral("compressOptionsPanel"));
    setFixedHeight(panelHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("compressOptionsPanel.form"), this);
    layout->addWidget(form);
    const CompressOptions &options = compress.options();

    m_custom = form->addSection(QStringLiteral("Custom"));
    m_custom->setObjectName(QStringLiteral("compressOptionsPanel.custom"));
    QVBoxLayout *custom = m_custom->addRow();
    // The segment ids are the aims' toString() values; the selected handler and refresh() depend
    // on that same mapping.
    m_aim = new pv::Segmented(pv::choices(CustomAims::allCases(), CustomAims::toString, CustomAims::title,
                                          [](CustomAim) { return QString(); }),
                              {}, pv::Segmented::formLook(), custom->parentWidget());
    m_aim->setObjectName(QStringLiteral("compressOptionsPanel.aim"));
    m_aim->setAccessibleName(QStringLiteral("Aim for"));
    custom->addWidget(m_aim);
    m_quality = new LabeledSlider({QStringLiteral("Quality"), qualityText(options.quality), options.quality, 0.1, 1.0,
                                   std::nullopt, QStringLiteral("Smaller file"), QStringLiteral("Better quality")},
                                  custom->parentWidget());
    m_quality->setObjectName(QStringLiteral("compressOptionsPanel.quality"));
    custom->addWidget(m_quality);
    m_size = new LabeledSlider({QStringLiteral("Target size"), sizeText(options.customTargetMB), options.customTargetMB, 1,
                                200, 1, QStringLiteral("1 MB"), QStringLiteral("200 MB")},
                               custom->parentWidget());
    m_size->setObjectName(QStringLiteral("compressOptionsPanel.size"));
    custom->addWidget(m_size);

    QVBoxLayout *format = form->addSection(QStringLiteral("Format"))->addRow();
    m_codec = new QComboBox(format->parentWidget());
    m_codec->setObjectName(QStringLiteral("compressOptionsPanel.codec"));
    m_codec->setAccessibleName(QStringLiteral("Format"));
    // The codec's string goes in as item data, which refresh() searches with findData() and the
    // activated handler turns back into a codec.
    for (const Compress::VideoCodec codec : Compress::allCodecs())
        m_codec->addItem(Compress::title(codec), Compress::toString(codec));
    format->addWidget(m_codec);
    m_codecNote = pv::formText({}, pv::TypeToken::caption, QStringLiteral("compressOptionsPanel.codecNote"), format->parentWidget());
    m_codecNote->setMaxLines(0);
    format->addWidget(m_codecNote);

    // Changes one field in a copy of the current options and writes the whole set back, so the
    // other fields keep their values. The connections below capture this helper by value, since it
    // is a local of the constructor and they outlive it.
    const auto edit = [this](const std::function<void(CompressOptions &)> &change) {
        CompressOptions next = m_compress.options();
        change(next);
        m_compress.setOptions(next);
    };
    connect(m_aim, &pv::Segmented::selected, this, [edit](const QString &id) {
        // An id that matches no aim falls back to a target size.
        edit([&](CompressOptions &o) { o.customAim = CustomAims::fromString(id).value_or(CustomAim::size); });
    });
    connect(m_quality, &LabeledSlider::edited, this, [edit](double v) { edit([&](CompressOptions &o) { o.quality = v; }); });
    connect(m_size, &LabeledSlider::edited, this, [edit](double v) { edit([&](CompressOptions &o) { o.customTargetMB = v; }); });
    // QComboBox emits activated for the user's choice and not for setCurrentIndex(), so refresh()
    // cannot write the codec back.
    connect(m_codec, &QComboBox::activated, this, [this, edit](int index) {
        const QString id = m_codec->itemData(index).toString();
        edit([&](CompressOptions &o) { o.codec = Compress::videoCodecFromString(id).value_or(Compress::VideoCodec::h264); });
    });
    connect(&compress, &BatchToolModel::optionsChanged, this, &CompressOptionsPanel::refresh);
    // The first call sets what construction left open: the aim, the codec with its note, and which
    // slider shows.
    refresh();
}

void CompressOptionsPanel::refresh()
{
    const CompressOptions &options = m_compress.options();
    const bool byQuality = options.customAim == CustomAim::quality;
    // Another destination disables the section but leaves its values in place.
    m_custom->setEnabled(options.preset == CompressPreset::custom);
    m_aim->setSelection(CustomAims::toString(options.customAim));
    // The two sliders take turns by aim, yet both get their values, so switching the aim shows the
    // stored number at once.
    m_quality->setVisible(byQuality);
    m_quality->setValue(options.quality);
    m_quality->setValueText(qualityText(options.quality));
    m_size->setVisible(!byQuality);
    m_size->setValue(options.customTargetMB);
    m_size->setValueText(sizeText(options.customTargetMB));
    // Blocks the box's signals, currentIndexChanged among them, while the index is set from the
    // model.
    const QSignalBlocker blocker(m_codec);
    m_codec->setCurrentIndex(m_codec->findData(Compress::toString(options.codec)));
    pv::setFormText(m_codecNote, Compress::caption(options.codec));
}
