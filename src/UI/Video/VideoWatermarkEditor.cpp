/*
 * Builds the set of values and callbacks that adapts the shared watermark editor to video. The
 * callbacks run later, whenever the editor needs a hint, an aspect or a player, so they capture
 * nothing from this function.
 */
#include "UI/Video/VideoWatermarkEditor.h"

#include "UI/Components/PlayerSurface.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Video/EditorTexts.h"
#include "UI/Video/WatermarkPlayback.h"

namespace VideoWatermarkEditor {

WatermarkEditorTraits traits()
{
    WatermarkEditorTraits traits;
    traits.name = QStringLiteral("watermarkEditor");
    traits.kind = FileKind::video;
    traits.thumbnailMode = MediaThumbnail::ContentMode::fill;
    traits.maxPreviewHeight = 300;
    traits.defaultAspect = 16.0 / 9.0;
    traits.removeToolTip = QStringLiteral("Remove the video");
    traits.removePart = QStringLiteral("removeVideo");
    traits.escapeCommits = true;
    traits.hint = [](const WatermarkSpec &spec, const QList<FileItem> &) { return EditorTexts::watermarkHint(spec); };
    // An unknown size gives no value instead of a guess, which leaves `defaultAspect` to apply
    // until the size is there.
    traits.knownAspect = [](const FileItem &video) -> std::optional<double> {
        if (const std::optional<QSizeF> size = EditorTexts::displaySize(video.pixelSize))
            return size->width() / size->height();
        return std::nullopt;
    };
    traits.player = [](QWidget *preview, QWidget *editor) {
        // The player's picture takes no clicks: they reach the layers' canvas above it.
        auto *surface = new PlayerSurface(preview);
        surface->setCornerRadius(WatermarkEditor::cornerRadius);
        surface->hide();
        surface->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The picture belongs to the preview and the playback to the editor. The returned callback
        // passes on each video, with 0 standing for a length not known yet.
        auto *playback = new WatermarkPlayback(surface, editor);
        return WatermarkEditorPlayer{surface, playback, [playback](const FileItem &video) {
                                         playback->setVideo(video.url, video.durationSeconds.value_or(0));
                                     }};
    };
    return traits;
}

} // namespace VideoWatermarkEditor
