#pragma once

#include <QSizeF>
#include <QString>

namespace PdfLinkFixture {

inline const char *const kUri = "https://example.org/pellovane";

/// Writes a one-page PDF of `size` points showing a grey band across its middle, with a link annotation to
/// `kUri` over the band; checks it with `qpdf --check`. Adds a test failure and returns false otherwise.
bool write(const QString &path, QSizeF size = QSizeF(612, 792));

/// Whether the file, as qpdf expands it, still holds the link annotation to `kUri`.
bool hasLink(const QString &path);

} // namespace PdfLinkFixture
