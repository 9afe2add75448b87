#pragma once

#include "UI/Components/RadioRowList.h"

#include "Tools/Video/Gif/GifOptions.h"

/// The GIF tool's size presets as radio rows: "Small" (480px · 12 fps), "Medium" (720px · 15 fps) and
/// "Custom" (choose width and fps). A click on any row, the chosen one included, emits `chosen(preset)`.
/// GUI thread.
class GifPresetPicker final : public RadioRowList {
    Q_OBJECT

public:
    explicit GifPresetPicker(GifPreset selection, QWidget *parent = nullptr);

    void setPreset(GifPreset preset);

Q_SIGNALS:
    void chosen(GifPreset preset);
};
