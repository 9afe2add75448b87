#include "Util/PdfProbe.h"

#include "Platform/Pdf/PdfDocument.h"

namespace PdfProbe {

std::optional<int> pageCount(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    try {
        const PdfDocument document = PdfDocument::open(url.toLocalFile());
        const int count = document.pageCount();
        if (count < 1)
            return std::nullopt;
        return count;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace PdfProbe
