/*
 * Builds the values that fit the shared watermark editor to PDFs; nothing is stored between calls,
 * so each caller gets its own copy to hand on.
 */
#include "UI/PDF/PdfWatermarkEditor.h"

#include "UI/Editors/WatermarkStageEditor.h"
#include "UI/Images/ImageTexts.h"

namespace PdfWatermarkEditor {

WatermarkEditorTraits traits()
{
    WatermarkEditorTraits traits;
    traits.name = QStringLiteral("pdfWatermarkEditor");
    traits.kind = FileKind::pdf;
    traits.maxPreviewHeight = 360;
    // Width over height: about 0.773, a page taller than wide.
    traits.defaultAspect = 8.5 / 11.0;
    traits.removeToolTip = QStringLiteral("Remove this PDF");
    traits.fieldBackground = 0.08;
    traits.unconvertibleColor = Qt::black;
    // Counts after filtering, so three files of which two are PDFs give 2.
    traits.hint = [](const WatermarkSpec &spec, const QList<FileItem> &files) {
        return ImageTexts::pdfHint(spec, int(WatermarkStageEditor::filesOf(files, FileKind::pdf).size()));
    };
    traits.backdrop = WatermarkBackdrop::Source::pdfFirstPage;
    return traits;
}

} // namespace PdfWatermarkEditor
