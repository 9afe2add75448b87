/*
 * Reads text lines and their places from pictures with one tesseract engine that is set up once
 * and reused. The constructor loads the languages and fixes the layout mode; each read() hands
 * over a grey copy, recognises it, walks the result line by line and clears the engine for the
 * next picture.
 */
#include "Platform/Vision/TextLineReader.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>

struct TextLineReader::Private {
    tesseract::TessBaseAPI api;
};

TextLineReader::TextLineReader(Layout layout, const QStringList &languages) : d(std::make_unique<Private>())
{
    const QByteArray joined = languages.join(QLatin1Char('+')).toUtf8();
    // The empty list is caught first, so Init is not called without a language.
    if (languages.isEmpty() || d->api.Init(nullptr, joined.constData(), tesseract::OEM_DEFAULT) != 0)
        throw VisionError(QStringLiteral("load the text recogniser for %1").arg(QString::fromUtf8(joined)),
                          QStringLiteral("the language data is missing or unusable"));
    d->api.SetPageSegMode(layout == Layout::page ? tesseract::PSM_AUTO : tesseract::PSM_SPARSE_TEXT);
    // Pictures come without a resolution; this keeps tesseract from warning about it for every picture.
    d->api.SetVariable("user_defined_dpi", "300");
}

TextLineReader::TextLineReader(TextLineReader &&other) noexcept = default;
TextLineReader &TextLineReader::operator=(TextLineReader &&other) noexcept = default;
TextLineReader::~TextLineReader()
{
    // A moved-from reader holds no engine.
    if (d)
        d->api.End();
}

QList<TextLine> TextLineReader::read(const QImage &image)
{
    QList<TextLine> lines;
    if (image.isNull() || image.width() < 4 || image.height() < 4)
        return lines;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    tesseract::TessBaseAPI &api = d->api;
    // One byte per pixel; the line length is passed separately because Qt pads each row to a
    // multiple of four bytes.
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    if (api.Recognize(nullptr) != 0) {
        api.Clear();
        throw VisionError(QStringLiteral("read the text of a picture"), QStringLiteral("tesseract failed"));
    }
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    const double width = grey.width();
    const double height = grey.height();
    if (it) {
        do {
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            // In a do-while loop, continue jumps to the Next() test, so a skipped line still moves
            // the iterator on.
            if (!text)
                continue;
            const QString line = QString::fromUtf8(text.get()).trimmed();
            int left = 0, top = 0, right = 0, bottom = 0;
            if (line.isEmpty() || !it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                continue;
            // Tesseract counts y downwards, so the bottom edge becomes the origin: in a picture
            // 100 high, top 10 and bottom 30 give y = 0.7 and height 0.2.
            lines << TextLine{line, QRectF(left / width, (height - bottom) / height, (right - left) / width,
                                           (bottom - top) / height)};
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    // Drops the picture and its results but keeps the loaded languages.
    api.Clear();
    return lines;
}
