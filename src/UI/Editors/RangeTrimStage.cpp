/*
 * Builds a job stage whose editor lets the user mark time ranges on the scrubber of a single file.
 * The stage hands its base a spec whose editor factory makes a `TrimEditor`, which keeps its own
 * copies of `Ranges` and `Config`. Changes in the app and the model lead to `refresh`, which picks
 * the file, prepares the model and chooses what the note and body hosts show. Range changes go the
 * lighter way through `showRanges`, which only updates the scrubber already there.
 */
#include "UI/Editors/RangeTrimStage.h"

#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/FilePreview.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/ReadingClip.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/ToolModels/BatchToolModel.h"
#include "DesignSystem/Kit/SwapHost.h"

#include <QPointer>

namespace {

// The editor of the tool's file: the one-file note, then the scrubber over the file, or the file while its length
// is being read.
class TrimEditor final : public QWidget {
public:
    TrimEditor(AppModel &app, const RangeTrimStage::Ranges &ranges, const RangeTrimStage::Config &config,
               AppServices &services, StageServices stageServices, QWidget *parent)
        : QWidget(parent), m_app(app), m_ranges(ranges), m_config(config), m_services(services),
          m_stageServices(stageServices)
    {
        setObjectName(config.name + QStringLiteral(".editor"));
        // Fills in `m_note` and `m_body`, so it has to come before `follow`, whose callback uses
        // both.
        VideoParts::editorColumn(this, QMargins(), 780, m_note, m_body);
        // The config's callback runs first and the scrubber is updated after it, so the scrubber
        // shows the options as the callback left them. The file is looked up anew each time, and
        // with nothing to trim the callback is skipped.
        connect(&ranges.model, &BatchToolModel::optionsChanged, this, [this] {
            if (m_config.optionsChanged)
                if (const std::optional<FileItem> file = m_config.fileOf(m_app.files()))
                    m_config.optionsChanged(*file);
            showRanges();
        });
        // A change of the active range alone is not a change of options, so it needs a connection
        // of its own.
        ranges.followActive(this, [this] { showRanges(); });
        VideoParts::follow(this, app, ranges.model, [this] { refresh(); });
    }

private:
    // Does nothing while the file's preview stands in for the scrubber, as there is nothing to
    // show ranges on yet.
    void showRanges()
    {
        if (m_scrubber)
            m_ranges.show(*m_scrubber);
    }

    // The file itself, removable (which empties the list), with the chip "Reading the clip…" when `chip` holds.
    QWidget *preview(const FileItem &file, bool chip, QWidget *parent) const
    {
        const auto clear = [this] { m_app.clearFiles(); };
        if (chip)
            return new ReadingClip(m_stageServices, file, clear, parent);
        return new FilePreview(m_stageServices, {file, clear, false, {}}, parent);
    }

    // Brings both hosts in line with the file list. It may run any number of times: the model is
    // prepared again only for another file or length, and the hosts are given keys that tell one
    // content from another.
    void refresh()
    {
        const std::optional<FileItem> found = m_config.fileOf(m_app.files());
        if (!found) {
            // Nothing to trim: the first file as the stage would show it.
            if (m_app.files().isEmpty())
                return;
            const FileItem first = m_app.files().first();
            m_note->show(QStringLiteral("none"), [](QWidget *parent) { return new QWidget(parent); });
            m_body->show(first.id.toString(QUuid::WithoutBraces) + QStringLiteral("/other"),
                         [this, first](QWidget *parent) { return preview(first, false, parent); });
            return;
        }
        const FileItem file = *found;
        // An unknown length counts as 0, which is also what keeps the scrubber away further down.
        const double duration = file.durationSeconds.value_or(0);
        // Prepared when first shown, for another file, and when the probe brings the length.
        if (file.id != m_preparedId || duration != m_preparedDuration) {
            // Both values are stored before the call, so a refresh set off from inside `prepare`
            // finds them equal and does not prepare again. For a clip still being read, 0 differs
            // from the initial -1 and the model is prepared; when 12.5 arrives it is prepared once
            // more, and later refreshes with 12.5 skip this.
            m_preparedId = file.id;
            m_preparedDuration = duration;
            m_ranges.prepare(file);
        }
        const QString id = file.id.toString(QUuid::WithoutBraces);
        const bool several = m_app.files().size() >= 2;
        // With two files or more the key is the file's id, so the note changes with the file it
        // names; a single file gets an empty widget.
        m_note->show(several ? id : QStringLiteral("none"), [this, file, several](QWidget *parent) -> QWidget * {
            if (!several)
                return new QWidget(parent);
            return new StageNote(m_config.note(file), QStringLiteral("info.circle"), parent);
        });
        const bool ready = duration > 0;
        // The suffix makes the key change when the length arrives, from "/reading" to "/ready" for
        // the same id, which is what replaces the preview with the scrubber.
        m_body->show(id + (ready ? QStringLiteral("/ready") : QStringLiteral("/reading")),
                     [this, file, duration, ready](QWidget *parent) -> QWidget * {
                         if (!ready)
                             return preview(file, m_config.readingChip, parent);
                         VideoScrubber::Spec spec;
                         spec.url = file.url;
                         spec.kind = m_config.kind;
                         spec.duration = duration;
                         if (m_config.kind == FileKind::video)
                             spec.pixelSize = file.pixelSize;
                         // Called once the file's facts are in the spec; `onRemove` is assigned
                         // afterwards and so wins over anything `bind` may have put there.
                         m_ranges.bind(spec);
                         spec.onRemove = [this] { m_app.clearFiles(); };
                         auto *scrubber = new VideoScrubber(
                             {m_services.thumbnails(), m_services.waveforms(), m_services.previewPool()}, spec, parent);
                         scrubber->setObjectName(m_config.name + QStringLiteral(".scrubber"));
                         m_scrubber = scrubber;
                         return scrubber;
                     });
        showRanges();
    }

    AppModel &m_app;
    const RangeTrimStage::Ranges m_ranges;
    const RangeTrimStage::Config m_config;
    AppServices &m_services;
    StageServices m_stageServices;
    pv::SwapHost *m_note = nullptr;
    pv::SwapHost *m_body = nullptr;
    // The host's content owns the scrubber, so this turns null by itself when the scrubber is
    // deleted.
    QPointer<VideoScrubber> m_scrubber;
    QUuid m_preparedId;
    double m_preparedDuration = -1;
};

// The editor factory is called after this function has returned, so it copies `ranges` and
// `config`, while `app` and `services` are held by reference and must outlive the stage.
JobStage::Spec spec(AppModel &app, AppServices &services, StageServices stageServices,
                    const RangeTrimStage::Ranges &ranges, const RangeTrimStage::Config &config)
{
    JobStage::Spec spec;
    spec.emptyPrompt = config.emptyPrompt;
    spec.formats = config.formats;
    spec.workingTitle = QStringLiteral("Trimming");
    spec.batches = false;
    spec.subjectOf = [&app, fileOf = config.fileOf] { return fileOf(app.files()); };
    spec.keepGoing = config.keepGoing;
    spec.editor = [&app, ranges, config, &services, stageServices](QWidget *parent) -> QWidget * {
        return new TrimEditor(app, ranges, config, services, stageServices, parent);
    };
    return spec;
}

} // namespace

// `spec` takes `ranges` and `config` by reference and copies what it keeps, so `config.name` is
// still intact in the body.
RangeTrimStage::RangeTrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, Ranges ranges,
                               Config config, QWidget *parent)
    : JobToolStage(inputs, ranges.model, spec(app, services, inputs.services, ranges, config), parent)
{
    setObjectName(config.name);
}
