/*
 * Gives a local picture's size as seen upright, working from its header facts and turning away
 * other URLs and cancelled calls before the file is touched.
 */
#include "Util/ImageProbe.h"

#include "Platform/Core/Logging.h"
#include "Platform/Imaging/ImageFile.h"

namespace ImageProbe {

std::optional<QSizeF> pixelSize(const QUrl &url, const CancelToken &cancel)
{
    if (!url.isLocalFile() || cancel.isCancelled())
        return std::nullopt;
    const std::optional<ImageFile::Info> info = ImageFile::probe(url.toLocalFile());
    // The message tells two failures apart: no info at all, or info with an empty stored size.
    if (!info || info->storedSize.isEmpty()) {
        qCWarning(lcImaging).noquote() << "No picture size for" << url.toLocalFile()
                                       << (info ? "| the file gives no size" : "| not a picture this reader takes");
        return std::nullopt;
    }
    return QSizeF(info->uprightSize());
}

} // namespace ImageProbe
