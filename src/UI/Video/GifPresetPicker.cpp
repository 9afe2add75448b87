/*
 * Turns a list of radio rows into a typed preset picker, translating between presets and the
 * string ids the rows use.
 */
#include "UI/Video/GifPresetPicker.h"

GifPresetPicker::GifPresetPicker(GifPreset selection, QWidget *parent)
    : RadioRowList(pv::choices(GifPresets::all(), GifPresets::toString, GifPresets::title, GifPresets::subtitle), parent,
                   QStringLiteral("gifPresetPicker"))
{
    setPreset(selection);
    connect(this, &RadioRowList::picked, this, [this](const QString &id) {
        // An id that doesn't parse is reported as the small preset.
        Q_EMIT chosen(GifPresets::fromString(id).value_or(GifPreset::small));
    });
}

void GifPresetPicker::setPreset(GifPreset preset) { setSelection(GifPresets::toString(preset)); }
