#pragma once

#include "Platform/Core/CancelToken.h"

#include <QSizeF>
#include <QUrl>

#include <optional>

/// The page count of a PDF file. Stateless; never throws: why a file gave nothing is logged.
namespace PdfProbe {

/// The number of pages as the page tree lists them; nothing when the file is not a readable PDF (the reason
/// is logged), has no pages, needs a password (it is not unlocked here), or `cancel` fired before it was
/// opened. Blocking: run it on a worker thread.
std::optional<int> pageCount(const QUrl &url, const CancelToken &cancel = CancelToken::none());

/// The first page's media box as the page is shown (its /Rotate applied), in points: the frame a watermark
/// is stamped on. Nothing when the file is not a readable PDF, needs a password, has no page or a box empty
/// in either direction (the reason is logged). Blocking: run it on a worker thread.
std::optional<QSizeF> firstPageSize(const QUrl &url);

} // namespace PdfProbe
