#pragma once

#include "UI/Video/ToolJobStrip.h"

#include "Tools/Images/ImageFormat.h"

#include <QList>

class ImageConvertModel;

/// The image convert tool's strip: "Convert to" tiles of all four formats (whether or not this computer
/// writes them), the format and its quality as the figure, the convert options panel over the formats this
/// computer writes, and "Convert" with the image count. GUI thread.
class ImageConvertStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ImageConvertStrip(StripContext &context, AppModel &app, ImageConvertModel &convert, QList<ImageFormat> writable,
                      QWidget *parent = nullptr);
};
