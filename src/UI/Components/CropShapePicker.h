#pragma once

#include "UI/Components/RadioRowList.h"

#include "Tools/Video/ResizeCrop/ResizeCropOptions.h"

/// The radio rows of the crop shapes, from "Original" to "Free", each with what it is for. A click on any row,
/// the selected one included, emits `chosen(aspect)`; the owner applies it and hands the model's aspect back
/// with `setAspect`. GUI thread.
class CropAspectPicker final : public RadioRowList {
    Q_OBJECT

public:
    explicit CropAspectPicker(CropAspect selection, QWidget *parent = nullptr);

    /// "Keep the whole frame", "Portrait · Reels, Stories, TikTok", …
    static QString subtitle(CropAspect aspect);

    void setAspect(CropAspect aspect);

Q_SIGNALS:
    void chosen(CropAspect aspect);
};
