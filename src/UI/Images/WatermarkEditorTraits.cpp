/*
 * Fills in the watermark editor's values for photos. photo() leaves showsFile and readFrame at
 * their defaults, so the preview's base is the decoded picture and there is no frame reader.
 */
#include "UI/Images/WatermarkEditorTraits.h"

#include "UI/Images/ImageTexts.h"

WatermarkEditorTraits WatermarkEditorTraits::photo()
{
    WatermarkEditorTraits traits;
    traits.name = QStringLiteral("imageWatermarkEditor");
    traits.kind = FileKind::image;
    traits.maxPreviewHeight = 340;
    traits.defaultAspect = 4.0 / 3.0;
    traits.removeToolTip = QStringLiteral("Remove this photo");
    traits.fieldBackground = 0.4;
    traits.unconvertibleColor = Qt::white;
    traits.backdrop = WatermarkBackdrop::Source::photo;
    traits.hint = [](const WatermarkSpec &spec, const QList<FileItem> &files) {
        return ImageTexts::photoHint(spec, int(files.size()));
    };
    traits.knownAspect = [](const FileItem &file) -> std::optional<double> {
        // A size with a zero or negative side counts as unknown, which also rules out a division
        // by zero.
        if (file.pixelSize && file.pixelSize->width() > 0 && file.pixelSize->height() > 0)
            return file.pixelSize->width() / file.pixelSize->height();
        return std::nullopt;
    };
    return traits;
}
