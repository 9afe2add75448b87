/*
 * Carries a drag across two borders by copying values: the window's classification becomes the
 * model's DragInfo, and that becomes the overlay's Drag. Neither function keeps state.
 */
#include "UI/Bindings/DragBinding.h"

namespace DragBinding {

DragInfo dragInfo(const DragClassification &summary, const QList<QUrl> &previewUrls)
{
    DragInfo info;
    for (const auto &[kind, count] : summary.counts)
        info.counts.insert(kind, count);
    info.unknownAcceptable = summary.unknownAcceptable;
    info.unsupportedExtension = summary.unsupportedExtension;
    info.previewURLs = previewUrls;
    return info;
}

DropOverlay::Drag overlayDrag(const DragInfo &drag)
{
    DropOverlay::Drag shown;
    // The overlay gets the answers DragInfo works out through its methods, not the raw counts, so
    // the counting rules stay in DragInfo.
    shown.hasAcceptable = drag.hasAcceptable();
    shown.dominantKind = drag.dominantKind();
    shown.totalAcceptable = drag.totalAcceptable();
    shown.kindDescription = drag.kindDescription();
    shown.unsupportedExtension = drag.unsupportedExtension;
    shown.previewUrls = drag.previewURLs;
    return shown;
}

} // namespace DragBinding
