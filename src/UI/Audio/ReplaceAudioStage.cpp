/*
 * Fills the replace-audio stage by handing the job stage a spec whose functions read the models
 * when called. Its editor widget runs refresh() on what VideoParts::follow reports: the audio
 * files go to the model as clips, then the swap host is asked for the page of the current key, and
 * an editor still there takes the video's newest facts. The clips are synced before the page is
 * shown, so a new editor starts from the current list.
 */
#include "UI/Audio/ReplaceAudioStage.h"

#include "UI/Audio/AudioTexts.h"
#include "UI/Audio/ReplaceAudioEditor.h"
#include "UI/Shell/ToolStageRegistry.h"
#include "UI/Stage/StageEditor.h"
#include "UI/Video/VideoParts.h"
#include "UI/Video/VideoSlot.h"

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolIds.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// The slot while there is no video, else the editor of the first video, whose clips follow the audio files.
class ReplaceAudioStageEditor final : public QWidget {
public:
    ReplaceAudioStageEditor(AppModel &app, ReplaceAudioModel &replace, AppServices &services, QWidget *parent)
        : QWidget(parent), m_app(app), m_replace(replace), m_services(services)
    {
        setObjectName(QStringLiteral("replaceAudioStage.editor"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_host = new pv::SwapHost(this);
        layout->addWidget(m_host);
        // Comes after m_host is made, since refresh() uses it.
        VideoParts::follow(this, app, replace, [this] { refresh(); });
    }

private:
    void refresh()
    {
        const QList<FileItem> &files = m_app.files();
        const std::optional<FileItem> video = AudioTexts::replaceVideo(files);
        if (video) {
            QList<FileItem> audios;
            for (const FileItem &file : files)
                if (file.kind == FileKind::audio)
                    audios << file;
            // Runs only with a video listed, so taking the video away leaves the clips as they
            // were. A video without audio files passes an empty list.
            m_replace.sync(audios);
        }
        // The key names the page: another video has another id and so another key, while newer
        // facts of the same video keep the key.
        const QString key = video ? video->id.toString(QUuid::WithoutBraces) : QStringLiteral("slot");
        // The page function captures `video` by value, so it doesn't depend on this call's local
        // variable.
        m_host->show(key, [this, video](QWidget *parent) -> QWidget * {
            if (!video) {
                // The slot keeps its own height at the top; the room below stays empty.
                auto *column = new QWidget(parent);
                auto *layout = new QVBoxLayout(column);
                layout->setContentsMargins(0, 6, 0, 6);
                layout->addWidget(new VideoSlot(m_app, m_services.thumbnails(), column));
                layout->addStretch(1);
                return column;
            }
            return new StageEditor([this, video](QWidget *frame) -> QWidget * {
                auto *editor = new ReplaceAudioEditor(m_app, m_replace, *video, m_services.thumbnails(),
                                                      m_services.previewPool(), frame);
                // A QPointer, so it turns null when the editor is deleted with its page and
                // refresh() doesn't call into a dead widget.
                m_editor = editor;
                return editor;
            }, 780, parent);
        });
        // An editor kept under the same key was made with older facts, such as a length not yet
        // probed, so it is handed the newer ones here.
        if (video && m_editor)
            m_editor->setVideo(*video);
    }

    AppModel &m_app;
    ReplaceAudioModel &m_replace;
    AppServices &m_services;
    pv::SwapHost *m_host;
    QPointer<ReplaceAudioEditor> m_editor;
};

// The functions stored in the spec hold references to the models and services, not copies, so
// these must outlive the stage. The subject is chosen by the same AudioTexts::replaceVideo that
// refresh() uses, which keeps stage and editor on one video.
JobStage::Spec spec(AppModel &app, ReplaceAudioModel &replace, AppServices &services)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop a video and the new audio");
    spec.formats = QStringLiteral("MP4 · MOV · M4V, then M4A · MP3 · WAV");
    spec.workingTitle = QStringLiteral("Replacing the sound");
    spec.batches = false;
    spec.subjectOf = [&app] { return AudioTexts::replaceVideo(app.files()); };
    spec.keepGoing = {ToolIds::videoCompress, ToolIds::videoSubtitles};
    spec.editor = [&app, &replace, &services](QWidget *parent) {
        return new ReplaceAudioStageEditor(app, replace, services, parent);
    };
    return spec;
}

} // namespace

ReplaceAudioStage::ReplaceAudioStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services,
                                     ReplaceAudioModel &replace, QWidget *parent)
    : JobToolStage(inputs, replace, spec(app, replace, services), parent)
{
    setObjectName(QStringLiteral("replaceAudioStage"));
}
