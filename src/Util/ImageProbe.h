#pragma once

#include "Platform/Core/CancelToken.h"

#include <QSizeF>
#include <QUrl>

#include <optional>

/// The upright pixel size of a picture file. Stateless; never throws.
namespace ImageProbe {

/// The picture's width and height as shown upright: the stored size with the sides exchanged when the
/// orientation tag is above 4 (the quarter turns). Nothing when the file is not a readable picture or gives no
/// size (logged), or when `cancel` fired before it was read. Reads the header and metadata only. Blocking: run
/// it on a worker thread.
std::optional<QSizeF> pixelSize(const QUrl &url, const CancelToken &cancel = CancelToken::none());

} // namespace ImageProbe
