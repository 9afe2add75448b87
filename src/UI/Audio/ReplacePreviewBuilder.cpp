/*
 * Runs preview builds on a background queue and lets only the current one report. build() cancels
 * the old token, takes the next generation number and posts the work; the outcome returns through
 * deliverIfAlive to finished(), which drops it if the number has moved on. The token ends work
 * early, while the number decides which result counts.
 */
#include "UI/Audio/ReplacePreviewBuilder.h"

#include "App/Background/BackgroundWork.h"
#include "Engine/ToolError.h"
#include "Platform/Core/GuiDelivery.h"
#include "Platform/Core/Logging.h"
#include "Tools/Video/ReplaceAudio/ReplaceAudioPreview.h"

#include <QPointer>

// One build at a time: a newer one cancels the older, which then stops at once.
ReplacePreviewBuilder::ReplacePreviewBuilder(QObject *parent)
    : QObject(parent), m_builds(BackgroundWork::lane(BackgroundWork::Lane::lengthy))
{
}

ReplacePreviewBuilder::~ReplacePreviewBuilder()
{
    m_cancel.cancel();
}

void ReplacePreviewBuilder::cancel()
{
    m_cancel.cancel();
    ++m_generation; // whatever is still on its way belongs to no build now
    m_building = false;
}

void ReplacePreviewBuilder::build(const QString &videoPath, const QList<AudioClip> &clips)
{
    m_cancel.cancel();
    // A new token for each build, as the cancelled one would stop this build too.
    m_cancel = CancelToken();
    const int generation = ++m_generation;
    m_building = true;
    QPointer<ReplacePreviewBuilder> self(this);
    // The work holds its own copies and a QPointer, so it can outlast the builder.
    m_builds.post([self, generation, videoPath, clips, cancel = m_cancel] {
        std::shared_ptr<const ReplaceAudioPreview> preview;
        try {
            preview = std::make_shared<const ReplaceAudioPreview>(videoPath, clips, cancel);
        } catch (const Cancelled &) {
            return;
        } catch (const ToolError &error) {
            qCWarning(lcMedia) << "The replace-audio preview could not be made:" << error.userMessage() << error.what();
        } catch (const std::exception &error) {
            qCWarning(lcMedia) << "The replace-audio preview could not be made:" << error.what();
        }
        if (cancel.isCancelled())
            return; // a newer build reports; this file goes here, with `preview`
        deliverIfAlive(self, [generation, preview](ReplacePreviewBuilder &builder) {
            builder.finished(generation, preview);
        });
    });
}

void ReplacePreviewBuilder::finished(int generation, std::shared_ptr<const ReplaceAudioPreview> preview)
{
    // Catches a result already on its way when build() or cancel() raised the number: 3 arriving
    // at 4 is dropped.
    if (generation != m_generation)
        return;
    m_building = false;
    Q_EMIT built(std::move(preview));
}
