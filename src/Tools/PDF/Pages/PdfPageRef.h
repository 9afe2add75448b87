#pragma once

#include "Tools/PDF/Pages/PdfPageDescription.h"

#include <QHashFunctions>
#include <QUrl>
#include <QUuid>

/// One page as the page editor holds it: its own identity (new every time a document is opened; the
/// selection is a set of these), the file and page it comes from, and the degrees to add to the page's own
/// rotation when it is written, always 0 to 359. A plain value, cheap to copy and keep on an undo stack.
struct PdfPageRef {
    QUuid id;
    QUrl sourceURL;
    qint64 sourceIndex;
    qint64 rotation;

    PdfPageRef(QUuid id, QUrl sourceURL, qint64 sourceIndex, qint64 rotation);

    /// Adds `degrees` (negative turns the other way); the result is brought back into 0 to 359.
    void rotate(qint64 degrees);

    /// The page to write: the same file, index and rotation, without the editor's identity.
    PdfPageSpec spec() const;

    bool operator==(const PdfPageRef &) const = default;
};

size_t qHash(const PdfPageRef &page, size_t seed = 0);
