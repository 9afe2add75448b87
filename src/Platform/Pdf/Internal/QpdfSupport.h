#pragma once

// What the qpdf-based classes of this layer share: the state behind PdfStructure (PdfAssembly copies pages
// out of it) and the one way a document is written to a file.

#include "Platform/Pdf/PdfStructure.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct PdfStructure::Private {
    QString path;
    std::shared_ptr<QPDF> qpdf;
    std::vector<QPDFPageObjectHelper> pages;
};

namespace QpdfSupport {

/// A QPDF that keeps its warnings to itself: damaged files are repaired quietly or fail with an exception.
std::shared_ptr<QPDF> makeQuietQpdf();

/// Writes `qpdf` to `path` (replacing a file there), letting `configure` set the writer up first (encryption
/// and the like). Throws PdfError with qpdf's or the system's own text, and the system's error number where
/// it refused a write, when anything fails; a failed write leaves nothing at `path`.
void writeFile(QPDF &qpdf, const QString &path, const QString &operation,
               const std::function<void(QPDFWriter &)> &configure = {});

} // namespace QpdfSupport
