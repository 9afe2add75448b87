#pragma once

#include "Platform/Vision/VisionError.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

/// One line of text read from a picture: the recogniser's best reading of it and where it lies, normalised
/// to the picture (each coordinate 0 to 1, origin at the bottom left, y upwards).
struct TextLine {
    QString text;
    QRectF box;
    bool operator==(const TextLine &) const = default;
};

/// Reads the lines of text in a picture with tesseract. One reader per job or thread: loading a language's
/// data is the slow part, and a reader is used by one thread at a time. Move-only.
class TextLineReader {
public:
    enum class Layout {
        page,      ///< a page or a screenshot: blocks and columns of text
        scattered, ///< a scene: as much text as can be found, in no particular order (signs, plates)
    };

    /// Loads `languages` (tesseract's names, tried together). Throws VisionError when a pack is missing or
    /// unusable.
    explicit TextLineReader(Layout layout, const QStringList &languages = {QStringLiteral("eng")});
    TextLineReader(TextLineReader &&other) noexcept;
    TextLineReader &operator=(TextLineReader &&other) noexcept;
    ~TextLineReader();

    /// The lines found in `image`, in reading order, each with its text trimmed of white space at both ends;
    /// lines read as nothing but white space are left out. Empty for a null image. Throws VisionError when
    /// recognition itself fails.
    QList<TextLine> read(const QImage &image);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
