#pragma once

#include "Platform/Pdf/PdfError.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

/// The text of one page with where each of its UTF-16 units stands: `boxes` has one rectangle per unit of
/// `text`, in points of the upright page (its own rotation applied, origin top-left), the space `renderPage`
/// paints; `pageSize` is that page's size in points. Separators added between words (a space, or a line feed
/// before a new line) take the box of the unit before them.
struct PdfTextLayout {
    QString text;
    QList<QRectF> boxes;
    QSizeF pageSize;
};

/// What a rendered page shows where the page itself paints nothing.
enum class PdfPageBackground { white, transparent };

/// One PDF file opened read-only for inspection and rendering; the file on disk is never changed.
/// An instance may be used from any thread, but by one thread at a time (move it, don't share it). A
/// moved-from instance may only be assigned to or destroyed.
///
/// Pages are numbered as the document's page tree lists them, the numbering every tool that rewrites a PDF
/// uses too. An entry of the tree that is no page (it names an object that is missing or is no dictionary)
/// keeps its number and cannot be read, rather than letting the later pages move up one place.
class PdfDocument {
public:
    /// Opens `path`. Throws PdfError when the file cannot be read or is not a PDF. An encrypted file that
    /// needs a password opens fine and reports `isLocked()`.
    static PdfDocument open(const QString &path);

    PdfDocument(PdfDocument &&other) noexcept;
    PdfDocument &operator=(PdfDocument &&other) noexcept;
    ~PdfDocument();

    QString path() const;

    /// True while the document needs a password before its pages can be read.
    bool isLocked() const;

    /// Tries `password` as the user and as the owner password. Returns true when the document is now
    /// unlocked (also when it was never locked). The password is held only for this call.
    bool unlock(const QString &password);

    /// Number of pages, broken entries of the page tree included; 0 while locked.
    int pageCount() const;

    /// Size of page `index` in points (1/72 inch), after the page's own rotation.
    /// Throws PdfError when locked, `index` is out of range or the page cannot be read.
    QSizeF pageSize(int index) const;

    /// Renders page `index` scaled to fit inside `targetSize` (aspect ratio kept, white background).
    /// Throws PdfError when locked, `index` is out of range, `targetSize` is empty or rendering fails.
    QImage renderPage(int index, const QSize &targetSize) const;

    /// The most pixels one rendered page may have (100 megapixels); a larger bitmap is refused rather than
    /// allocated, so a crafted page size cannot ask for gigabytes.
    static constexpr qint64 kMaxRenderPixels = 100'000'000;

    /// Renders page `index` upright (its own rotation applied) at `scale` pixels per point. Each side is the
    /// page's side in points times `scale`, rounded half away from zero, at least 1 pixel. A `white`
    /// background gives an opaque RGB32 image; `transparent` keeps alpha where the page paints nothing.
    /// Throws PdfError when locked, `index` is out of range, `scale` is not above 0, the bitmap would exceed
    /// kMaxRenderPixels, or rendering fails.
    QImage renderPage(int index, double scale, PdfPageBackground background) const;

    /// The text page `index` holds as PDF text (not text in pictures), in reading order; empty when it has
    /// none. Throws PdfError when locked or `index` is out of range.
    QString pageText(int index) const;

    /// The words of page `index` in reading order with one box per UTF-16 unit (see `PdfTextLayout`): a
    /// space after a word followed by a space, a line feed before a new line. Throws PdfError when locked or
    /// `index` is out of range.
    PdfTextLayout pageTextLayout(int index) const;

    /// Whether any page carries a form-field widget annotation; stops at the first. Pages that cannot be
    /// read are passed over; a locked document has none.
    bool hasFormFields() const;

    /// Whether any page carries an annotation of any kind (comments, highlights, links, widgets); stops at
    /// the first. Pages that cannot be read are passed over; a locked document has none.
    bool hasAnnotations() const;

    /// Whether the document has an outline with at least one entry; false while locked.
    bool hasBookmarks() const;

private:
    struct Private;
    explicit PdfDocument(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
