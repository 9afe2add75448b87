#pragma once

#include "Platform/Pdf/PdfError.h"
#include "Platform/Pdf/PdfStructure.h"

#include <QSizeF>

#include <memory>

class QPainter;

/// A short-lived PDF of overlay pages drawn with QPainter (QPdfWriter), kept in a private temporary folder that
/// is removed with this object; `finish` opens it for a `PdfStamper`. A painter's opacity becomes the PDF's
/// constant alpha. Any thread, one thread at a time. Not copyable.
class PdfOverlayPages {
public:
    /// Throws PdfError when the temporary file cannot be made.
    PdfOverlayPages();
    PdfOverlayPages(const PdfOverlayPages &) = delete;
    PdfOverlayPages &operator=(const PdfOverlayPages &) = delete;
    ~PdfOverlayPages();

    /// Starts a new transparent page of `size` points and returns the painter for it: one unit is one point,
    /// the origin is the page's top-left corner. The painter is valid until the next call or `finish`.
    QPainter &newPage(const QSizeF &size);

    /// Number of pages started so far.
    int pageCount() const;

    /// Ends drawing and opens the pages (their indexes count from 0 in the order they were started). Throws
    /// PdfError when no page was drawn or the file cannot be written or read back.
    PdfStructure finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
