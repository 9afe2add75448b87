#pragma once

#include "Platform/Pdf/PdfError.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class PdfStructure;

/// Where a stored page lies: its media box in PDF space (origin at the bottom-left) and the rotation a viewer
/// applies to show it (0, 90, 180 or 270 degrees clockwise).
struct PdfPageBox {
    QRectF mediaBox;
    int rotation = 0;

    /// The media box's size as the page is shown: width and height swapped for 90 and 270 degrees.
    QSizeF uprightSize() const;
};

/// Stamps pages of overlay PDFs over the pages of a document (qpdf) and writes the result, so everything the
/// document holds beside its page content (annotations, links, form fields, outline, document information)
/// stays as it was. Each overlay page is placed as a form XObject, upright as the page is shown and scaled to
/// fit its media box. Any thread, one thread at a time; it shares the overlays it stamped until it is
/// destroyed. Move-only.
class PdfStamper {
public:
    /// Takes over `document`, opened with its password; the file it came from is never changed.
    explicit PdfStamper(PdfStructure document);
    PdfStamper(PdfStamper &&other) noexcept;
    PdfStamper &operator=(PdfStamper &&other) noexcept;
    ~PdfStamper();

    int pageCount() const;

    /// Throws PdfError when `index` is no page or the page has no usable media box.
    PdfPageBox pageBox(int index) const;

    /// Draws page `overlayIndex` of `overlay` over page `index`, upright as the page is shown (the overlay's
    /// page is meant to have the page's `uprightSize`). Stamping the same overlay page on several pages stores
    /// it once. Throws PdfError when either page is missing or the page cannot be changed.
    void stamp(int index, const PdfStructure &overlay, int overlayIndex);

    /// Writes the document without encryption, with object streams, to `path` (replacing a file there).
    /// Throws PdfError when writing fails, after removing whatever it left at `path`.
    void write(const QString &path) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
