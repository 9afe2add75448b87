#pragma once

#include "App/DragInfo.h"
#include "UI/Shell/DragClassification.h"
#include "UI/Shell/DropOverlay.h"

#include <QList>
#include <QUrl>

/// Turns the window's drag summaries into the model's drag value and the model's drag into what the drop
/// overlay shows. Pure.
namespace DragBinding {

DragInfo dragInfo(const DragClassification &summary, const QList<QUrl> &previewUrls);
DropOverlay::Drag overlayDrag(const DragInfo &drag);

} // namespace DragBinding
