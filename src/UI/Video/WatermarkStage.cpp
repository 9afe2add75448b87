/*
 * Builds the watermark tool's stage from a job spec and an editor area that follows the file list.
 * WatermarkStage::video() picks the clip for both the job's subject and the editor, so the two
 * agree on which video is meant. When the list or the model changes, refresh() picks the page
 * again and hands the current video to the live editor.
 */
#include "UI/Video/WatermarkStage.h"

#include "UI/Editors/WatermarkEditor.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/VideoParts.h"
#include "UI/Video/VideoSlot.h"
#include "UI/Video/VideoWatermarkEditor.h"

#include "App/AppModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolIds.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The slot while there is no video, else the editor of the first video.
class VideoWatermarkStageEditor final : public QWidget {
public:
    VideoWatermarkStageEditor(AppModel &app, WatermarkModel &watermark, StageServices services, QWidget *parent)
        : QWidget(parent), m_app(app), m_watermark(watermark), m_services(services)
    {
        setObjectName(QStringLiteral("watermarkStage.editor"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The host must exist before follow() is given its callback, since refresh() shows its
        // pages in it.
        m_host = new pv::SwapHost(this);
        layout->addWidget(m_host);
        VideoParts::follow(this, app, watermark, [this] { refresh(); });
    }

private:
    void refresh()
    {
        const std::optional<FileItem> video = WatermarkStage::video(m_app.files());
        // The page key depends only on whether there is a video, not on which one, so replacing
        // one video with another asks for the same page. The builders hold `video` by value and so
        // don't rely on this call's locals.
        m_host->show(video ? QStringLiteral("editor") : QStringLiteral("slot"), [this, video](QWidget *parent) -> QWidget * {
            if (!video)
                return new VideoSlot(m_app, m_services.thumbnails, parent);
            return new StageEditor([this, video](QWidget *frame) -> QWidget * {
                auto *editor = new WatermarkEditor(m_app, m_watermark, m_services.thumbnails, *video,
                                                   VideoWatermarkEditor::traits(), frame);
                m_editor = editor;
                return editor;
            }, 780, parent);
        });
        // An editor kept from an earlier call learns of the new or changed video here, as its
        // builder doesn't run again.
        if (video && m_editor)
            m_editor->setFile(*video);
    }

    AppModel &m_app;
    WatermarkModel &m_watermark;
    StageServices m_services;
    pv::SwapHost *m_host;
    // The editor belongs to its parent widget; this pointer turns null when the editor is deleted
    // with its page.
    QPointer<WatermarkEditor> m_editor;
};

// Runs while the base class is being initialised, so it is a free function that needs no stage
// object. The callbacks keep references to both models, which must outlive the stage.
JobStage::Spec spec(AppModel &app, WatermarkModel &watermark, StageServices services)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop a video to watermark");
    spec.formats = QStringLiteral("MP4 · MOV · M4V");
    spec.workingTitle = QStringLiteral("Adding your watermark");
    spec.batches = false;
    spec.subjectOf = [&app] { return WatermarkStage::video(app.files()); };
    spec.keepGoing = {ToolIds::videoCompress, ToolIds::videoSubtitles};
    spec.editor = [&app, &watermark, services](QWidget *parent) {
        return new VideoWatermarkStageEditor(app, watermark, services, parent);
    };
    return spec;
}

} // namespace

// Returns a copy, which stays valid when the list changes. For an image followed by videos A and
// B, the result is A.
std::optional<FileItem> WatermarkStage::video(const QList<FileItem> &files)
{
    for (const FileItem &file : files)
        if (file.kind == FileKind::video)
            return file;
    return std::nullopt;
}

WatermarkStage::WatermarkStage(const ToolStageInputs &inputs, AppModel &app, WatermarkModel &watermark, QWidget *parent)
    : JobToolStage(inputs, watermark, spec(app, watermark, inputs.services), parent)
{
    setObjectName(QStringLiteral("watermarkStage"));
}
