#pragma once

#include "UI/Video/ToolJobStrip.h"

class ImagesPdfModel;

/// The images-and-PDF tool's strip, whose controls follow the list's direction: the page-size tiles and
/// "Make PDF" for images, the PNG/JPEG switch and "Export pages" for PDFs; the figure says what comes out;
/// the options panel holds the rest. GUI thread.
class ImagesPdfStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    ImagesPdfStrip(StripContext &context, AppModel &app, ImagesPdfModel &imagesPdf, QWidget *parent = nullptr);
};
