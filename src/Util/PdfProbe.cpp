/*
 * Answers two questions about a PDF through different readers: the page count through PdfDocument,
 * the first page's frame through PdfStamper over the file's structure. Each call opens the file
 * afresh, and standard exceptions become a logged empty result.
 */
#include "Util/PdfProbe.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Platform/Pdf/PdfStamper.h"
#include "Platform/Pdf/PdfStructure.h"

namespace PdfProbe {

std::optional<int> pageCount(const QUrl &url, const CancelToken &cancel)
{
    // The token is looked at only here; once opening has begun, the call runs to its end.
    if (!url.isLocalFile() || cancel.isCancelled())
        return std::nullopt;
    try {
        const PdfDocument document = PdfDocument::open(url.toLocalFile());
        const int count = document.pageCount();
        if (count < 1)
            return std::nullopt;
        return count;
    } catch (const std::exception &) {
        qCWarning(lcPdf).noquote() << "No page count for" << url.toLocalFile() << "|"
                                   << Error::describe(std::current_exception());
        return std::nullopt;
    }
}

std::optional<QSizeF> firstPageSize(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    try {
        const PdfStamper pages(PdfStructure::open(url.toLocalFile()));
        if (pages.pageCount() < 1)
            return std::nullopt;
        const QSizeF size = pages.pageBox(0).uprightSize();
        // The negated comparisons refuse a NaN side as well as a zero or negative one.
        if (!(size.width() > 0) || !(size.height() > 0))
            return std::nullopt;
        return size;
    } catch (const std::exception &) {
        qCWarning(lcPdf).noquote() << "No page size for" << url.toLocalFile() << "|"
                                   << Error::describe(std::current_exception());
        return std::nullopt;
    }
}

} // namespace PdfProbe
