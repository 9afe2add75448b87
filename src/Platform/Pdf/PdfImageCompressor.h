#pragma once

#include "Platform/Pdf/PdfError.h"

#include <QString>

#include <memory>

class PdfStructure;

/// How far pictures are scaled down and how hard they are compressed.
struct PdfImageSettings {
    /// Pixels per inch of the picture's drawn size on its page.
    int dpi = 150;
    /// JPEG quality from 0 to 1.
    double jpegQuality = 0.6;
    /// The longest side a picture keeps, in pixels.
    int maxSide = 2400;
};

/// Makes the pictures of a document smaller (qpdf): each 8-bit grey or RGB picture drawn directly on a page
/// is scaled down to the settings' resolution for the size it is drawn at, and stored as JPEG when that is
/// smaller than what it was. Everything else (text, fonts, vector drawings, links, forms, outline,
/// information, page rotation) stays. Pictures it cannot decode, masks, pictures in CMYK, indexed or other
/// colour, and pictures drawn only inside form XObjects are left as they are. Any thread, one thread at a
/// time. Move-only.
class PdfImageCompressor {
public:
    /// Takes over `document`, opened with its password; the file it came from is never changed.
    explicit PdfImageCompressor(PdfStructure document);
    PdfImageCompressor(PdfImageCompressor &&other) noexcept;
    PdfImageCompressor &operator=(PdfImageCompressor &&other) noexcept;
    ~PdfImageCompressor();

    int pageCount() const;

    /// Recompresses the pictures drawn on page `index`; returns how many were replaced. A picture drawn on
    /// several pages is handled once, at the largest size it is drawn. Throws PdfError when the page or its
    /// content cannot be read.
    int compressPage(int index, const PdfImageSettings &settings);

    /// Writes the document without encryption, with compressed streams and object streams, to `path`
    /// (replacing a file there). Throws PdfError when writing fails, after removing whatever it left there.
    void write(const QString &path) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
