#pragma once

#include "UI/Video/ToolJobStrip.h"

#include "Tools/Images/ImageFormat.h"

#include <QList>

class ImageCompressModel;

/// The image compress tool's strip: "Aim for" size tiles (" each" from two files), the predicted total on a
/// size gauge, the compress options panel, and "Compress" with the image count, or "Compress anyway" when the
/// sources are at or near the target. GUI thread.
class ImageCompressStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    /// `writable` is what this computer can write, for the options panel.
    ImageCompressStrip(StripContext &context, AppModel &app, ImageCompressModel &compress, QList<ImageFormat> writable,
                       QWidget *parent = nullptr);
};
