/*
 * Builds the convert options panel and ties it to the convert model in both directions. Each
 * control writes its choice to the model, the codec through `setCodec` and the rest by replacing
 * the options with an edited copy. The model's `optionsChanged` then runs `refresh`, which sets
 * all controls and decides which notes and sections are visible. Changes made elsewhere, such as
 * on the strip's tiles, reach the panel the same way.
 */
#include "UI/Video/VideoConvertPanel.h"

#include "UI/Components/OptionRadioList.h"
#include "UI/Video/VideoParts.h"

#include "App/ToolModels/ConvertVideoModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Segmented.h"
#include "DesignSystem/Kit/Switch.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

VideoConvertInspector::VideoConvertInspector(ConvertVideoModel &convert, QWidget *parent)
    : QWidget(parent), m_convert(convert)
{
    setObjectName(QStringLiteral("videoConvertInspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pv::Form *form = VideoParts::inspectorForm(QStringLiteral("videoConvertInspector.form"), this);
    layout->addWidget(form);

    QVBoxLayout *format = form->addSection(QStringLiteral("Format"))->addRow();
    // The rows come from the codec list itself, with `toString` giving the ids that the selection
    // handler parses back.
    m_codec = new OptionRadioList(pv::choices(ConvertCodecs::allCases(), ConvertCodecs::toString, ConvertCodecs::title,
                                              ConvertCodecs::subtitle),
                                  format->parentWidget());
    m_codec->setAccessibleName(QStringLiteral("Format"));
    format->addWidget(m_codec);

    QVBoxLayout *container = form->addSection(QStringLiteral("Container"))->addRow();
    // Starts without a selection; `refresh` fills it in at the end of the constructor.
    m_container = new pv::Segmented(pv::choices(ConvertContainers::allCases(), ConvertContainers::toString,
                                                ConvertContainers::title, [](ConvertContainer) { return QString(); }),
                                    {}, pv::Segmented::formLook(), container->parentWidget());
    m_container->setObjectName(QStringLiteral("videoConvertInspector.container"));
    m_container->setAccessibleName(QStringLiteral("Container"));
    container->addWidget(m_container);
    // The text is fixed; `refresh` only shows or hides it, depending on whether the codec requires
    // MOV.
    m_movNote = pv::formNote(QStringLiteral("ProRes is always saved as MOV."), QStringLiteral("videoConvertInspector.movNote"),
                             container->parentWidget());
    container->addWidget(m_movNote);

    // The section is kept as a member so that `refresh` can hide its heading and row together.
    m_qualitySection = form->addSection(QStringLiteral("Quality"));
    m_qualitySection->setObjectName(QStringLiteral("videoConvertInspector.qualitySection"));
    QVBoxLayout *quality = m_qualitySection->addRow();
    m_quality = new OptionRadioList(pv::choices(ConvertQualities::allCases(), ConvertQualities::toString,
                                                ConvertQualities::title, ConvertQualities::subtitle),
                                    quality->parentWidget());
    m_quality->setAccessibleName(QStringLiteral("Quality"));
    quality->addWidget(m_quality);

    QVBoxLayout *audio = form->addSection(QStringLiteral("Audio"))->addRow();
    m_audio = pv::formToggle(audio, QStringLiteral("Keep audio"), QStringLiteral("videoConvertInspector.keepAudio"));
    m_audioNote = pv::formNote(QStringLiteral("The video is saved without its sound."),
                               QStringLiteral("videoConvertInspector.audioNote"), audio->parentWidget());
    audio->addWidget(m_audioNote);

    m_hdrSection = form->addSection(QStringLiteral("HDR"));
    m_hdrSection->setObjectName(QStringLiteral("videoConvertInspector.hdrSection"));
    QVBoxLayout *hdr = m_hdrSection->addRow();
    m_hdr = pv::formToggle(hdr, QStringLiteral("Keep HDR"), QStringLiteral("videoConvertInspector.keepHDR"));
    // Empty here because the wording depends on the Keep HDR switch; `refresh` sets it.
    m_hdrNote = pv::formNote({}, QStringLiteral("videoConvertInspector.hdrNote"), hdr->parentWidget());
    hdr->addWidget(m_hdrNote);

    // Reads the current options, lets `change` alter one field and writes the whole set back, so a
    // control never overwrites another's value with an old one. `change` runs before `edit`
    // returns, which is why the callers' inner lambdas may capture their arguments by reference.
    // The connections below each take their own copy of `edit`, as they outlive this constructor.
    const auto edit = [this](const std::function<void(ConvertVideoOptions &)> &change) {
        ConvertVideoOptions next = m_convert.options();
        change(next);
        m_convert.setOptions(next);
    };
    // Through the model's own choice, so ProRes also moves the container to MOV.
    connect(m_codec, &OptionRadioList::selectionChanged, this,
            [this](const QString &id) { m_convert.setCodec(ConvertCodecs::fromString(id).value_or(ConvertCodec::h264)); });
    // An id that does not parse gives MP4; the quality handler falls back to `balanced` in the
    // same way.
    connect(m_container, &pv::Segmented::selected, this, [edit](const QString &id) {
        edit([&](ConvertVideoOptions &o) { o.container = ConvertContainers::fromString(id).value_or(ConvertContainer::mp4); });
    });
    connect(m_quality, &OptionRadioList::selectionChanged, this, [edit](const QString &id) {
        edit([&](ConvertVideoOptions &o) { o.quality = ConvertQualities::fromString(id).value_or(ConvertQuality::balanced); });
    });
    // `toggled` also fires when code changes the checked state, not only on a click; `refresh` has
    // to allow for that.
    connect(m_audio, &QAbstractButton::toggled, this, [edit](bool on) { edit([&](ConvertVideoOptions &o) { o.keepAudio = on; }); });
    connect(m_hdr, &QAbstractButton::toggled, this, [edit](bool on) { edit([&](ConvertVideoOptions &o) { o.keepHDR = on; }); });
    // The options alone determine what this panel shows, so it connects to this one signal and
    // needs neither the file list nor the runner's state.
    connect(&convert, &BatchToolModel::optionsChanged, this, &VideoConvertInspector::refresh);
    // Gives the controls their first values, since no signal has arrived yet.
    refresh();
}

// Copies the model's state into the widgets. Controls in hidden sections are set too, so they show
// the right value when a codec change brings them back.
void VideoConvertInspector::refresh()
{
    const ConvertVideoOptions &options = m_convert.options();
    const bool movOnly = ConvertCodecs::requiresMOV(options.codec);
    m_codec->setSelection(ConvertCodecs::toString(options.codec));
    // Shows the container that will really be used, which the codec can force, rather than the
    // stored field.
    m_container->setSelection(ConvertContainers::toString(options.effectiveContainer()));
    m_container->setEnabled(!movOnly);
    m_movNote->setVisible(movOnly);
    m_qualitySection->setVisible(ConvertCodecs::usesBitrate(options.codec));
    m_quality->setSelection(ConvertQualities::toString(options.quality));
    {
        // Without the blockers, `setChecked` would emit `toggled` and write the options back to
        // the model in the middle of this refresh. They end with this block, so later clicks are
        // reported again.
        const QSignalBlocker blockAudio(m_audio);
        const QSignalBlocker blockHdr(m_hdr);
        m_audio->setChecked(options.keepAudio);
        m_hdr->setChecked(options.keepHDR);
    }
    m_audioNote->setVisible(!options.keepAudio);
    m_hdrSection->setVisible(ConvertCodecs::carriesHDR(options.codec));
    pv::setFormText(m_hdrNote, options.keepHDR ? QStringLiteral("HDR footage keeps its color; other clips are unaffected.")
                                               : QStringLiteral("HDR is tone-mapped to standard color (Rec.709)."));
}
