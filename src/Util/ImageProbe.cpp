#include "Util/ImageProbe.h"

#include "Platform/Imaging/ImageFile.h"

namespace ImageProbe {

std::optional<QSizeF> pixelSize(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const std::optional<ImageFile::Info> info = ImageFile::probe(url.toLocalFile());
    if (!info || info->storedSize.isEmpty())
        return std::nullopt;
    return QSizeF(info->uprightSize());
}

} // namespace ImageProbe
