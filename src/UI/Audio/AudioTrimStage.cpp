#include "UI/Audio/AudioTrimStage.h"

#include "UI/Audio/AudioTexts.h"
#include "UI/Components/TrimRangeBinding.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/ToolModels/AudioTrimModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolIds.h"

#include <QPointer>

namespace {

// The editor of the first audio file: the one-file note, then the scrubber over its waveform, or its preview.
class AudioTrimEditor final : public QWidget {
public:
    AudioTrimEditor(AppModel &app, AudioTrimModel &trim, AppServices &services, StageServices stageServices,
                    QWidget *parent)
        : QWidget(parent), m_app(app), m_trim(trim), m_services(services), m_stageServices(stageServices)
    {
        setObjectName(QStringLiteral("audioTrimStage.editor"));
        VideoParts::editorColumn(this, QMargins(), 780, m_note, m_body);
        connect(&trim, &BatchToolModel::optionsChanged, this, [this] { showRanges(); });
        connect(&trim, &AudioTrimModel::activeSegmentIDChanged, this, [this] { showRanges(); });
        VideoParts::follow(this, app, trim, [this] { refresh(); });
    }

private:
    void showRanges()
    {
        if (m_scrubber)
            m_scrubber->setRanges(m_trim.options().segments, m_trim.activeSegmentID());
    }

    void refresh()
    {
        const std::optional<FileItem> found = AudioTexts::trimFile(m_app.files());
        if (!found) {
            // Nothing to trim: the first file as the stage would show it.
            if (m_app.files().isEmpty())
                return;
            const FileItem first = m_app.files().first();
            m_note->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
            m_body->show(first.id.toString(QUuid::WithoutBraces) + QStringLiteral("/other"), [this, first](QWidget *parent) {
                return new FilePreview(m_stageServices, {first, [this] { m_app.clearFiles(); }, false, {}}, parent);
            });
            return;
        }
        const FileItem file = *found;
        const double duration = file.durationSeconds.value_or(0);
        // Prepared when first shown, for another file, and when the probe brings the length.
        if (file.id != m_preparedId || duration != m_preparedDuration) {
            m_preparedId = file.id;
            m_preparedDuration = duration;
            m_trim.prepare(file);
        }
        const QString id = file.id.toString(QUuid::WithoutBraces);
        const bool several = m_app.files().size() >= 2;
        m_note->show(several ? id : QStringLiteral("none"), [file, several](QWidget *parent) -> QWidget * {
            if (!several)
                return new QWidget(parent);
            return new StageNote(AudioTexts::trimNote(file), QStringLiteral("info.circle"), parent);
        });
        const bool ready = duration > 0;
        m_body->show(id + (ready ? QStringLiteral("/ready") : QStringLiteral("/reading")),
                     [this, file, duration, ready](QWidget *parent) -> QWidget * {
                         const auto clear = [this] { m_app.clearFiles(); };
                         if (!ready)
                             return new FilePreview(m_stageServices, {file, clear, false, {}}, parent);
                         VideoScrubber::Spec spec;
                         spec.url = file.url;
                         spec.kind = FileKind::audio;
                         spec.duration = duration;
                         bindTrimRanges(spec, m_trim);
                         spec.onRemove = clear;
                         auto *scrubber = new VideoScrubber(
                             {m_services.thumbnails(), m_services.waveforms(), m_services.previewPool()}, spec, parent);
                         scrubber->setObjectName(QStringLiteral("audioTrimStage.scrubber"));
                         m_scrubber = scrubber;
                         return scrubber;
                     });
        showRanges();
    }

    AppModel &m_app;
    AudioTrimModel &m_trim;
    AppServices &m_services;
    StageServices m_stageServices;
    pv::SwapHost *m_note = nullptr;
    pv::SwapHost *m_body = nullptr;
    QPointer<VideoScrubber> m_scrubber;
    QUuid m_preparedId;
    double m_preparedDuration = -1;
};

JobStage::Spec spec(AppModel &app, AudioTrimModel &trim, AppServices &services, StageServices stageServices)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop audio to trim");
    spec.formats = QStringLiteral("M4A · MP3 · WAV · AIFF · CAF");
    spec.workingTitle = QStringLiteral("Trimming");
    spec.batches = false;
    spec.subjectOf = [&app] { return AudioTexts::trimFile(app.files()); };
    spec.keepGoing = {ToolIds::audioConvert, ToolIds::aiTranscribe};
    spec.editor = [&app, &trim, &services, stageServices](QWidget *parent) -> QWidget * {
        return new AudioTrimEditor(app, trim, services, stageServices, parent);
    };
    return spec;
}

} // namespace

AudioTrimStage::AudioTrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, AudioTrimModel &trim,
                               QWidget *parent)
    : JobToolStage(inputs, trim, spec(app, trim, services, inputs.services), parent)
{
    setObjectName(QStringLiteral("audioTrimStage"));
}
