#include "Util/PdfProbe.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfDocument.h"

namespace PdfProbe {

std::optional<int> pageCount(const QUrl &url, const CancelToken &cancel)
{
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

} // namespace PdfProbe
