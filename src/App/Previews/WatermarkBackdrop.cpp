/*
 * Fills just one field of the result for each source, so the other keeps its empty default.
 */
#include "App/Previews/WatermarkBackdrop.h"

#include "Util/PdfProbe.h"
#include "Util/Thumbnailer.h"

#include <QUrl>

namespace WatermarkBackdrop {

Backdrop read(const QString &path, Source source, int maxPixelSide, const CancelToken &cancel)
{
    // The page size probe takes no token, so this check covers the PDF source.
    cancel.throwIfCancelled();
    Backdrop backdrop;
    switch (source) {
    case Source::photo:
        backdrop.picture = Thumbnailer::thumbnail(path, maxPixelSide, cancel).value_or(QImage());
        break;
    case Source::pdfFirstPage:
        backdrop.frameSize = PdfProbe::firstPageSize(QUrl::fromLocalFile(path));
        break;
    }
    return backdrop;
}

} // namespace WatermarkBackdrop
