#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

class PdfAssembly;

/// How the pixels of a picture drawn from a QImage are stored in the PDF.
enum class PdfPictureCompression {
    /// Flate: every pixel kept exactly (screenshots, drawings, PNG sources).
    lossless,
    /// JPEG at quality 90 (photos that were decoded from another lossy format).
    photo,
};

/// One picture ready to be placed on a PDF page, already in the form the PDF stores it. A plain value;
/// any thread.
class PdfPicture {
public:
    /// The bytes of a JPEG file, to be stored unchanged (no second lossy pass, no growth), with the EXIF
    /// `orientation` (1 to 8; any other value counts as 1) applied when the picture is drawn. Nothing when
    /// PDF readers could not decode the data as it is: anything but an 8-bit baseline, extended or
    /// progressive JPEG in grey or colour (CMYK, 12-bit, lossless, arithmetic-coded), or a file cut before
    /// its scan data. The caller then decodes the file and uses `fromImage`.
    static std::optional<PdfPicture> fromJpeg(const QByteArray &bytes, int orientation);

    /// The pixels of `image`, shown upright as they are, composited onto white (the page under a picture is
    /// white). Grey pictures are stored as grey. Null or empty images give an empty picture.
    static PdfPicture fromImage(const QImage &image, PdfPictureCompression compression);

    bool isEmpty() const { return m_data.isEmpty(); }
    /// The pixel size as drawn: the stored size, its sides swapped for orientations 5 to 8.
    QSize uprightSize() const;

private:
    friend class PdfAssembly;
    enum class Filter { dct, flate };

    QByteArray m_data;
    QSize m_storedSize;
    bool m_gray = false;
    Filter m_filter = Filter::flate;
    int m_orientation = 1;
};
