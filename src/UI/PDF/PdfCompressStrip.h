#pragma once

#include "UI/Video/ToolJobStrip.h"

class PdfCompressModel;

/// The compress tool's strip: the level tiles (Smallest, Balanced, Sharp) under "Images inside", the gauge of
/// the whole list's predicted size, the options panel, and "Compress" with the PDF count from two PDFs on.
/// GUI thread.
class PdfCompressStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    PdfCompressStrip(StripContext &context, AppModel &app, PdfCompressModel &compress, QWidget *parent = nullptr);
};
