/*
 * Hashes an editor document from the same fields its equality compares, pages in order included.
 */
#include "Tools/PDF/Pages/PdfEditorDoc.h"

#include <QHash>

size_t qHash(const PdfEditorDoc &document, size_t seed)
{
    return qHashMulti(seed, document.id, document.sourceURL, document.name,
                      qHashRange(document.pages.cbegin(), document.pages.cend()));
}
