/*
 * Holds an editor page's rotation arithmetic, its reduction to a plain spec for writing, and a
 * hash over the same fields as equality.
 */
#include "Tools/PDF/Pages/PdfPageRef.h"

#include <QHash>

PdfPageRef::PdfPageRef(QUuid id, QUrl sourceURL, qint64 sourceIndex, qint64 rotation)
    : id(id), sourceURL(std::move(sourceURL)), sourceIndex(sourceIndex), rotation(rotation)
{
}

void PdfPageRef::rotate(qint64 degrees)
{
    // Each part is reduced first, so the sum cannot overflow; % truncates toward zero.
    qint64 turned = (rotation % 360 + degrees % 360) % 360;
    // Turning 0 by -90 leaves -90, which becomes 270 here.
    if (turned < 0)
        turned += 360;
    rotation = turned;
}

PdfPageSpec PdfPageRef::spec() const
{
    return PdfPageSpec{sourceURL, sourceIndex, rotation};
}

size_t qHash(const PdfPageRef &page, size_t seed)
{
    return qHashMulti(seed, page.id, page.sourceURL, page.sourceIndex, page.rotation);
}
