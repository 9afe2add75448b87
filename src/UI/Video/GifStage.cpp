/*
 * Builds the editor that the job stage shows for the GIF tool and describes that stage in a spec.
 * The editor's refresh reads the first listed file, has the model prepare for a new one, then
 * fills two swap hosts: one for the note, one for either the clip being read or the scrubber above
 * the preview card. The chosen range is kept in the model's options: a drag on the scrubber writes
 * there, and the options' change signal brings the range back to the scrubber. The two hosts have
 * to exist before the first refresh.
 */
#include "UI/Video/GifStage.h"

#include "UI/Components/VideoScrubber.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Video/GifPreviewPanel.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/ReadingClip.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/ToolModels/GifModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolIds.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The editor of the first listed clip: the one-clip note, then the scrubber and the preview card, or the clip
// being read. It follows the files and the options in place.
class GifEditor final : public QWidget {
public:
    // The hosts are made first because refresh fills them, and the subscription to files and
    // options comes last, once all that refresh touches is in place.
    GifEditor(AppModel &app, GifModel &gif, AppServices &services, StageServices stageServices, QWidget *parent)
        : QWidget(parent), m_app(app), m_gif(gif), m_services(services), m_stageServices(stageServices)
    {
        setObjectName(QStringLiteral("gifStage.editor"));
        VideoParts::editorColumn(this, QMargins(), 780, m_note, m_body);
        // Any change of the options, the range included, makes a preview on show outdated.
        connect(&gif, &BatchToolModel::optionsChanged, this, [this] {
            // The preview is dropped here for every options change, so code that sets options,
            // such as the scrubber's callback, need not do it itself.
            m_gif.invalidatePreview();
            showRange();
        });
        VideoParts::follow(this, app, gif, [this] { refresh(); });
    }

private:
    std::optional<FileItem> file() const
    {
        const QList<FileItem> &files = m_app.files();
        return files.isEmpty() ? std::nullopt : std::optional(files.first());
    }

    // Turns the options into the single segment the scrubber draws. An unset start counts as 0 and
    // an unset end as the clip's length: with only a start of 3 set on a 12 second clip, the
    // segment runs from 3 to 12. The segment carries the model's range id, the same one passed as
    // the active id, so the two match.
    QList<TrimSegment> range(double duration) const
    {
        const GifOptions &options = m_gif.options();
        return {TrimSegment{m_gif.rangeID(), options.rangeStart.value_or(0), options.rangeEnd.value_or(duration)}};
    }

    // Does nothing while the clip's length is unknown or the scrubber is gone. The guarded pointer
    // turns null when the scrubber is deleted along with the body's content, so an options change
    // arriving later finds null rather than a dead widget.
    void showRange()
    {
        if (m_scrubber && m_duration > 0)
            m_scrubber->setRanges(range(m_duration), m_gif.rangeID());
    }

    // Runs again on later changes, so each step has to stand being repeated for the same clip.
    // With no files it returns early and leaves the hosts as they were.
    void refresh()
    {
        const std::optional<FileItem> first = file();
        if (!first)
            return;
        // Preparing belongs to a new first file only; repeating it for the same clip, for instance
        // when its length arrives, would throw away the range already chosen. The id is stored
        // before the call, so a refresh set off from inside it does not prepare again. All this
        // comes before the body is built, since the scrubber's spec reads the range from the
        // options.
        if (first->id != m_prepared) {
            m_prepared = first->id;
            m_gif.prepare(*first);
        }
        const FileItem clip = *first;
        const QString id = clip.id.toString(QUuid::WithoutBraces);
        const bool several = m_app.files().size() >= 2;
        // The key holds the clip's id because the note's text names the clip: another first file
        // needs another note. With a single file the key is fixed and the content is an empty
        // widget.
        m_note->show(several ? id : QStringLiteral("none"), [clip, several](QWidget *parent) -> QWidget * {
            if (!several)
                return new QWidget(parent);
            return new StageNote(GifStage::oneClipNote(clip), QStringLiteral("info.circle"), parent);
        });
        const double duration = clip.durationSeconds.value_or(0);
        const bool ready = duration > 0;
        // Zero stands for a length not known yet, which also keeps showRange from drawing a range.
        m_duration = ready ? duration : 0;
        // The key joins clip and phase, so the same clip moves from "/reading" to "/ready" once
        // its length is above zero, and a different clip gets a key of its own.
        m_body->show(id + (ready ? QStringLiteral("/ready") : QStringLiteral("/reading")),
                     [this, clip, id, duration, ready](QWidget *parent) -> QWidget * {
                         const auto clear = [this] { m_app.clearFiles(); };
                         if (!ready)
                             return new ReadingClip(m_stageServices, clip, clear, parent);
                         // The clip's preview while it was read has a player open on it already: the scrubber
                         // takes that one over rather than start a second.
                         HeroPlayerController *player = nullptr;
                         QVideoFrame shown;
                         // This relies on the host still holding the outgoing widget and its key
                         // while the new one is being built. The key is compared as well as the
                         // type, so a player opened on another clip is never handed to this
                         // scrubber.
                         if (auto *reading = qobject_cast<ReadingClip *>(m_body->current());
                             reading && m_body->key() == id + QStringLiteral("/reading")) {
                             // The frame is read while the preview still has its controller, then
                             // the controller is taken. Without a matching reading clip both stay
                             // empty and are passed on as such.
                             shown = reading->preview()->shownFrame();
                             player = reading->preview()->takeController();
                         }
                         auto *column = new QWidget(parent);
                         auto *layout = new QVBoxLayout(column);
                         layout->setContentsMargins(0, 0, 0, 0);
                         layout->setSpacing(14);
                         VideoScrubber::Spec spec;
                         spec.url = clip.url;
                         spec.kind = FileKind::video;
                         spec.duration = duration;
                         spec.pixelSize = clip.pixelSize;
                         spec.segments = range(duration);
                         spec.activeId = m_gif.rangeID();
                         // The options hold one start and one end, so the callback below reads
                         // only the first segment.
                         spec.allowsMultipleRanges = false;
                         spec.onRemove = clear;
                         spec.onRangesChanged = [this](const QList<TrimSegment> &segments, const std::optional<QUuid> &) {
                             if (segments.isEmpty())
                                 return;
                             // Two writes, the start first, as the range is told in two steps.
                             GifOptions options = m_gif.options();
                             // Both writes use the same copy, so the second carries the new start
                             // too. Going from 0–10 to 2–8, the model holds 2–10 and then 2–8.
                             options.rangeStart = segments.first().start;
                             m_gif.setOptions(options);
                             options.rangeEnd = segments.first().end;
                             m_gif.setOptions(options);
                         };
                         spec.minLength = 0.05;
                         spec.trackHeight = 44;
                         spec.handleWidth = 12;
                         auto *scrubber = new VideoScrubber(
                             {m_services.thumbnails(), m_services.waveforms(), m_services.previewPool()}, spec, column);
                         scrubber->setObjectName(QStringLiteral("gifStage.scrubber"));
                         scrubber->adoptPlayer(player, shown);
                         m_scrubber = scrubber;
                         layout->addWidget(scrubber);
                         layout->addWidget(new GifPreviewPanel(m_gif, clip, column));
                         return column;
                     });
        // Content that was kept has no new spec to bring it the current range, so the range is set
        // here as well.
        showRange();
    }

    AppModel &m_app;
    GifModel &m_gif;
    AppServices &m_services;
    StageServices m_stageServices;
    pv::SwapHost *m_note = nullptr;
    pv::SwapHost *m_body = nullptr;
    QPointer<VideoScrubber> m_scrubber;
    QUuid m_prepared;
    double m_duration = 0;
};

// The models and services are captured by reference and must outlive the stage. The stage services
// are captured by value, because here they are a parameter that ends with this call while the
// editor is made later.
JobStage::Spec spec(AppModel &app, GifModel &gif, AppServices &services, StageServices stageServices)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop a video to make a GIF");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = QStringLiteral("Making your GIF");
    spec.batches = false;
    spec.keepGoing = {ToolIds::imageCompress, ToolIds::videoTrim};
    spec.editor = [&app, &gif, &services, stageServices](QWidget *parent) {
        return new GifEditor(app, gif, services, stageServices, parent);
    };
    return spec;
}

} // namespace

QString GifStage::oneClipNote(const FileItem &file)
{
    return QStringLiteral("GIFs are made one clip at a time, using ") + file.displayName() + QLatin1Char('.');
}

// The spec comes from a free function because it is needed as an argument to the base constructor,
// before this object's own part exists.
GifStage::GifStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, GifModel &gif, QWidget *parent)
    : JobToolStage(inputs, gif, spec(app, gif, services, inputs.services), parent)
{
    setObjectName(QStringLiteral("gifStage"));
}
