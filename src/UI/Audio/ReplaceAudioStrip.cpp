/*
 * Puts together the replace-audio strip from functions that read the models afresh at each call.
 * main() gives the button's title, enabled state and working detail; spec() gives the start
 * action, the add chip and the result figure. After that, clipsChanged drives three separate
 * updates: the chip, the figure and the main button.
 */
#include "UI/Audio/ReplaceAudioStrip.h"

#include "UI/Audio/AudioTexts.h"
#include "UI/Audio/ReplaceAudioEditor.h"
#include "UI/Strips/StripChip.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripGroup.h"
#include "UI/Video/VideoParts.h"

#include "App/AppModel.h"
#include "App/ToolModels/ReplaceAudioModel.h"
#include "DesignSystem/Kit/SwapHost.h"

namespace {

// The button needs both parts: a video without clips gives false, and so do clips without a video.
// The detail is asked for even without a video, so it is handed the optional itself.
ToolJobStrip::Main main(const AppModel &app, const ReplaceAudioModel &replace)
{
    const std::optional<FileItem> video = AudioTexts::replaceVideo(app.files());
    return {QStringLiteral("Replace audio"), video && !replace.clips().isEmpty(), AudioTexts::replaceDetail(video)};
}

QString chipTitle(const ReplaceAudioModel &replace)
{
    return replace.clips().isEmpty() ? QStringLiteral("Add audio") : QStringLiteral("Add another");
}

JobStrip::Spec spec(AppModel &app, ReplaceAudioModel &replace)
{
    JobStrip::Spec spec;
    // Looks the video up when the start runs, not when the spec is made, so it follows the list as
    // it stands then. Without a video nothing starts.
    spec.start = [&app, &replace] {
        if (const std::optional<FileItem> video = AudioTexts::replaceVideo(app.files()))
            replace.start(*video);
    };
    spec.leading = [&app, &replace](QWidget *parent) -> QWidget * {
        return new StripGroup(QStringLiteral("New sound"), [&](QWidget *groupParent) {
            // The chip's title follows the clips: another chip for another title.
            auto *host = new pv::SwapHost(groupParent);
            const auto refresh = [host, &app, &replace] {
                // The title is also the swap host's key. Going from no clip to one changes it to
                // "Add another"; going from one to two leaves it alone.
                const QString title = chipTitle(replace);
                host->show(title, [&app, title](QWidget *p) -> QWidget * {
                    auto *chip = new StripChip(title, QStringLiteral("plus"), false,
                                               [&app] { ReplaceAudioEditor::pickAudios(app); }, p);
                    chip->setObjectName(QStringLiteral("replaceAudioStrip.add"));
                    return chip;
                });
            };
            // With `host` as the context object the connection ends when it is deleted, so the raw
            // pointer in `refresh` isn't used afterwards.
            QObject::connect(&replace, &ReplaceAudioModel::clipsChanged, host, refresh);
            // The signal tells only of later changes, so the first chip is made here.
            refresh();
            return host;
        }, parent);
    };
    spec.result = [&app, &replace](QWidget *parent) -> QWidget * {
        const auto text = [&app, &replace] {
            return AudioTexts::clipsFigure(replace.clips(), AudioTexts::replaceVideo(app.files()));
        };
        const FigureText now = text();
        auto *figure = new StripFigure(QStringLiteral("Result"), now.value, now.caption, parent);
        // Captures `text` by value because this function outlives the call that made it.
        const auto refresh = [figure, text] {
            const FigureText next = text();
            figure->setValue(next.value, next.caption);
        };
        VideoParts::follow(figure, app, replace, refresh);
        // The figure depends on the clips as well as the video, so it listens to the clip signal
        // too.
        QObject::connect(&replace, &ReplaceAudioModel::clipsChanged, figure, refresh);
        return figure;
    };
    return spec;
}

} // namespace

ReplaceAudioStrip::ReplaceAudioStrip(StripContext &context, AppModel &app, ReplaceAudioModel &replace, QWidget *parent)
    : ToolJobStrip(context, app, replace, spec(app, replace), [&app, &replace] { return main(app, replace); }, parent)
{
    setObjectName(QStringLiteral("replaceAudioStrip"));
    // Pushes the new state into the job strip: with a video listed, the first clip turns isEnabled
    // from false to true, and removing the last one turns it back.
    connect(&replace, &ReplaceAudioModel::clipsChanged, this, [this, &app, &replace] {
        const Main now = main(app, replace);
        jobStrip()->setMain(now.title, now.isEnabled);
        jobStrip()->setWorkingDetail(now.workingDetail);
    });
}
