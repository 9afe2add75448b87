#pragma once

#include "Platform/Pdf/PdfError.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class PdfPicture;
class PdfStructure;

/// A new PDF put together page by page (qpdf), then written to a file: pages copied from opened PDFs with
/// their content, annotations and links (not the source's outline, form definitions or document
/// information), and new pages that each show one picture on white. Any thread, one thread at a time; it
/// shares the sources it copied from until it is destroyed. Move-only.
class PdfAssembly {
public:
    PdfAssembly();
    PdfAssembly(PdfAssembly &&other) noexcept;
    PdfAssembly &operator=(PdfAssembly &&other) noexcept;
    ~PdfAssembly();

    /// Appends a copy of page `index` (from 0) of `source`, turned by `extraRotation` degrees clockwise on
    /// top of the rotation it is stored with. The same page may be appended more than once. Throws PdfError
    /// when `index` is not a page of `source`, `extraRotation` is not a multiple of 90, or the page cannot be
    /// copied.
    void appendPage(const PdfStructure &source, int index, int extraRotation);

    /// Appends a page of `pageSize` points, filled with white, with `picture` drawn into `pictureRect` (in
    /// points, origin at the page's top-left corner, as QPainter draws). Throws PdfError when the page size
    /// is empty or the picture is.
    void appendPicturePage(const QSizeF &pageSize, const QRectF &pictureRect, const PdfPicture &picture);

    int pageCount() const;

    /// Writes the document to `path` (replacing a file there). Throws PdfError when writing fails, after
    /// removing whatever it left at `path`.
    void write(const QString &path) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
