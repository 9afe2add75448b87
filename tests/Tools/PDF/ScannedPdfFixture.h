#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace ScannedPdfFixture {

/// One page that shows text only as a picture, as a scanner makes it.
struct Page {
    QStringList lines;
    QSizeF size = QSizeF(612, 792);
    /// Stored turned a quarter to the left and given /Rotate 90, so it shows upright.
    bool turned = false;
    /// Paper grain: every pixel a little lighter or darker, as scanners see paper (fixed seed).
    bool grain = false;
};

/// Writes the pages as 200 dpi greyscale pictures (QPdfWriter; the rotation set with the qpdf program), the
/// lines in large black letters in the top half of each page as shown. Adds a test failure and returns false
/// when it cannot.
bool write(const QString &path, const QList<Page> &pages);

/// The decoded content streams of page `index` (from 0), joined, as qpdf's JSON gives them; empty (and a
/// test failure) when qpdf fails.
QByteArray pageContents(const QString &path, int index);

} // namespace ScannedPdfFixture
