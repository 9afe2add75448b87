#pragma once

#include <QUrl>

#include <optional>

/// The page count of a PDF file. Stateless; never throws.
namespace PdfProbe {

/// The number of pages; nothing when the file is not a readable PDF, has no pages, or needs a password
/// (it is not unlocked here). Blocking: run it on a worker thread.
std::optional<int> pageCount(const QUrl &url);

} // namespace PdfProbe
