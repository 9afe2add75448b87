/*
 * Opens the document anew for each call, then renders the page and, if asked, reads its text,
 * checking for cancellation before each of these two steps.
 */
#include "App/Previews/PdfPageImage.h"

#include "Platform/Pdf/PdfDocument.h"

#include <algorithm>

namespace PdfPageImage {

Page render(const QString &path, int page, QSize box, bool withText, const CancelToken &cancel)
{
    const PdfDocument document = PdfDocument::open(path);
    Page result;
    result.pageCount = document.pageCount();
    if (document.isLocked()) {
        result.locked = true;
        return result;
    }
    // The inner maximum keeps the upper bound at 1 for a document without pages, since
    // `std::clamp` needs ordered bounds. Page 9 of 5 becomes 5, index 4.
    result.page = std::clamp(page, 1, std::max(1, result.pageCount));
    const int index = result.page - 1;
    cancel.throwIfCancelled();
    result.image = document.renderPage(index, box);
    if (withText) {
        cancel.throwIfCancelled();
        PdfTextLayout layout = document.pageTextLayout(index);
        result.text = {std::move(layout.text), std::move(layout.boxes), layout.pageSize};
    }
    return result;
}

} // namespace PdfPageImage
