#pragma once

#include <QImage>
#include <QString>

class CancelToken;
struct FileItem;

/// The text of one receipt file: a PDF's own text, or text recognition (tesseract) of a photo or of a
/// scanned PDF's rendered pages. Blocks the calling worker thread; stateless.
namespace ReceiptText {

/// The text of `file`, untrimmed. A PDF whose own text has 20 visible characters or fewer is read from its
/// pages rendered at twice their size instead; a page that cannot be rendered or read adds nothing. Throws
/// ToolError "Receipts works on images and PDFs.", "Pellovane couldn't read this image.", "Pellovane couldn't
/// read this PDF.", the password sentence for a locked PDF, "Pellovane couldn't read any text on this
/// receipt."; VisionError when reading a photo's text fails; Cancelled between pages.
QString extract(const FileItem &file, const CancelToken &cancel);

/// The text recognised in `image`, one line per recognised line of text. Throws VisionError when the
/// recogniser cannot be loaded or fails.
QString ocr(const QImage &image);

} // namespace ReceiptText
