#pragma once

#include "UI/Video/ToolJobStrip.h"

class PdfWatermarkModel;

/// The PDF watermark tool's strip: the "Add" chips on the PDF watermark, the layers switched on over "On every
/// page" as its figure, and "Add watermark" with the PDF count, enabled once there are files and the
/// watermark has something to draw. The start takes the PDFs of the list. No options panel. GUI thread.
class PdfWatermarkStrip final : public ToolJobStrip {
    Q_OBJECT

public:
    PdfWatermarkStrip(StripContext &context, AppModel &app, PdfWatermarkModel &watermark, QWidget *parent = nullptr);

    /// "Add watermark", and from two PDFs " <n> PDFs": only the PDFs are counted, as only they are run.
    static QString title(const QList<FileItem> &files);
};
