/*
 * Hashes a page spec from the three fields its equality compares.
 */
#include "Tools/PDF/Pages/PdfPageDescription.h"

#include <QHash>

size_t qHash(const PdfPageSpec &spec, size_t seed)
{
    return qHashMulti(seed, spec.sourceURL, spec.sourceIndex, spec.rotation);
}
