#include "UI/Video/TrimStage.h"

#include "UI/Components/TrimRangeBinding.h"
#include "UI/Components/VideoScrubber.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/ReadingClip.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/ToolModels/TrimModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolIds.h"

#include <QPointer>

namespace {

// The editor of the first listed clip: the one-clip note, then the scrubber, or the clip being read.
class TrimEditor final : public QWidget {
public:
    TrimEditor(AppModel &app, TrimModel &trim, AppServices &services, StageServices stageServices, QWidget *parent)
        : QWidget(parent), m_app(app), m_trim(trim), m_services(services), m_stageServices(stageServices)
    {
        setObjectName(QStringLiteral("trimStage.editor"));
        VideoParts::editorColumn(this, QMargins(), 780, m_note, m_body);
        // Every change of the ranges or the mode, from the scrubber, the strip or the panel, predicts anew; a
        // change of the active range alone is not an options change.
        connect(&trim, &BatchToolModel::optionsChanged, this, [this] {
            if (const std::optional<FileItem> first = file())
                m_trim.updateMode(*first);
            showRanges();
        });
        connect(&trim, &TrimModel::activeSegmentIDChanged, this, [this] { showRanges(); });
        VideoParts::follow(this, app, trim, [this] { refresh(); });
    }

private:
    std::optional<FileItem> file() const
    {
        const QList<FileItem> &files = m_app.files();
        return files.isEmpty() ? std::nullopt : std::optional(files.first());
    }

    void showRanges()
    {
        if (m_scrubber)
            m_scrubber->setRanges(m_trim.options().segments, m_trim.activeSegmentID());
    }

    void refresh()
    {
        const std::optional<FileItem> first = file();
        if (!first)
            return;
        const FileItem clip = *first;
        const double duration = clip.durationSeconds.value_or(0);
        // Prepared when first shown, for another first file, and when the probe brings the length.
        if (clip.id != m_preparedId || duration != m_preparedDuration) {
            m_preparedId = clip.id;
            m_preparedDuration = duration;
            m_trim.prepare(clip);
        }
        const QString id = clip.id.toString(QUuid::WithoutBraces);
        const bool several = m_app.files().size() >= 2;
        m_note->show(several ? id : QStringLiteral("none"), [clip, several](QWidget *parent) -> QWidget * {
            if (!several)
                return new QWidget(parent);
            return new StageNote(TrimStage::oneClipNote(clip), QStringLiteral("info.circle"), parent);
        });
        const bool ready = duration > 0;
        m_body->show(id + (ready ? QStringLiteral("/ready") : QStringLiteral("/reading")),
                     [this, clip, duration, ready](QWidget *parent) -> QWidget * {
                         const auto clear = [this] { m_app.clearFiles(); };
                         if (!ready)
                             return new ReadingClip(m_stageServices, clip, clear, parent);
                         VideoScrubber::Spec spec;
                         spec.url = clip.url;
                         spec.kind = FileKind::video;
                         spec.duration = duration;
                         spec.pixelSize = clip.pixelSize;
                         bindTrimRanges(spec, m_trim);
                         spec.onRemove = clear;
                         auto *scrubber = new VideoScrubber(
                             {m_services.thumbnails(), m_services.waveforms(), m_services.previewPool()}, spec, parent);
                         scrubber->setObjectName(QStringLiteral("trimStage.scrubber"));
                         m_scrubber = scrubber;
                         return scrubber;
                     });
        showRanges();
    }

    AppModel &m_app;
    TrimModel &m_trim;
    AppServices &m_services;
    StageServices m_stageServices;
    pv::SwapHost *m_note = nullptr;
    pv::SwapHost *m_body = nullptr;
    QPointer<VideoScrubber> m_scrubber;
    QUuid m_preparedId;
    double m_preparedDuration = -1;
};

JobStage::Spec spec(AppModel &app, TrimModel &trim, AppServices &services, StageServices stageServices)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop a video to trim");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = QStringLiteral("Trimming");
    spec.batches = false;
    spec.keepGoing = {ToolIds::videoCompress, ToolIds::videoGif, ToolIds::videoSubtitles};
    spec.editor = [&app, &trim, &services, stageServices](QWidget *parent) {
        return new TrimEditor(app, trim, services, stageServices, parent);
    };
    return spec;
}

} // namespace

QString TrimStage::oneClipNote(const FileItem &file)
{
    return QStringLiteral("Trim works on one clip at a time, using ") + file.displayName() + QLatin1Char('.');
}

TrimStage::TrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, TrimModel &trim, QWidget *parent)
    : JobToolStage(inputs, trim, spec(app, trim, services, inputs.services), parent)
{
    setObjectName(QStringLiteral("trimStage"));
}
