#pragma once

#include "UI/Video/ToolJobStrip.h"

class PdfOCRModel;

/// The make-searchable tool's strip: the language menu (the installed recognition languages, "Automatic"
/// first), the pages left to read, the options panel, and "Make searchable" with the PDF count from two PDFs
/// on. GUI thread.
class PdfOcrStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    PdfOcrStrip(StripContext &context, AppModel &app, PdfOCRModel &ocr, QWidget *parent = nullptr);
};
