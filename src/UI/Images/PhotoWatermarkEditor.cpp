/*
 * Fills in the traits that fit the shared watermark editor to photos; the callbacks keep no state
 * and work from their arguments alone.
 */
#include "UI/Images/PhotoWatermarkEditor.h"

#include "UI/Images/ImageTexts.h"

namespace PhotoWatermarkEditor {

WatermarkEditorTraits traits()
{
    WatermarkEditorTraits traits;
    traits.name = QStringLiteral("imageWatermarkEditor");
    traits.removeToolTip = QStringLiteral("Remove this photo");
    traits.backdrop = WatermarkBackdrop::Source::photo;
    traits.hint = [](const WatermarkSpec &spec, const QList<FileItem> &files) {
        return ImageTexts::photoHint(spec, int(files.size()));
    };
    traits.knownAspect = [](const FileItem &file) -> std::optional<double> {
        // Both sides must be positive, as a zero height would be divided by; a file without a size
        // gives no aspect.
        if (file.pixelSize && file.pixelSize->width() > 0 && file.pixelSize->height() > 0)
            return file.pixelSize->width() / file.pixelSize->height();
        return std::nullopt;
    };
    return traits;
}

} // namespace PhotoWatermarkEditor
