#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Vision/VisionError.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

/// Reads text from page images (tesseract) and writes what it read as a one-page PDF holding only invisible,
/// selectable text, placed over the words it came from. One recogniser per job: loading a language's data
/// is the slow part. Any thread, one thread at a time. Move-only.
class TextRecognizer {
public:
    /// The language packs installed on this computer, by tesseract's names ("eng", "deu", "chi_sim"), in the
    /// order tesseract lists them, without the script-detection pack. Empty when none can be listed.
    static QStringList installedLanguages();

    /// Loads `languages` (tesseract's names, tried together). Throws VisionError when the list is empty or a
    /// pack is missing or unusable.
    explicit TextRecognizer(const QStringList &languages);
    TextRecognizer(TextRecognizer &&other) noexcept;
    TextRecognizer &operator=(TextRecognizer &&other) noexcept;
    ~TextRecognizer();

    /// Reads `image`, which shows a page at `pixelsPerPoint`, and when it finds any text writes the invisible
    /// text layer to `pdfPath` (a page as large as the image at that scale). Returns false when it found no
    /// text (nothing is written). Throws VisionError when recognition or writing fails, Cancelled when
    /// `cancel` fires during recognition.
    bool writeTextLayer(const QImage &image, double pixelsPerPoint, const QString &pdfPath, const CancelToken &cancel);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
