#pragma once

#include "Platform/Core/CancelToken.h"

#include <QUrl>

#include <optional>

/// The page count of a PDF file. Stateless; never throws: why a file gave nothing is logged.
namespace PdfProbe {

/// The number of pages as the page tree lists them; nothing when the file is not a readable PDF (the reason
/// is logged), has no pages, needs a password (it is not unlocked here), or `cancel` fired before it was
/// opened. Blocking: run it on a worker thread.
std::optional<int> pageCount(const QUrl &url, const CancelToken &cancel = CancelToken::none());

} // namespace PdfProbe
