/*
 * Recognises the text of a scanned page with tesseract and writes it as a PDF layer that holds
 * text but no picture. The constructor loads the languages into an engine that later calls reuse.
 * writeTextLayer() converts the image to a grey Pix, recognises it under the cancel token, and
 * only when some text was found lets tesseract's renderer write the file, which is then moved to
 * the requested path. Listing the installed languages uses a separate, temporary engine.
 */
#include "Platform/Vision/TextRecognizer.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/renderer.h>
#include <leptonica/allheaders.h>

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct PixDestroyer {
    // Lowers the reference count and frees the pixels only with the last reference, so a clone
    // held by tesseract stays valid.
    void operator()(Pix *pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDestroyer>;

struct TextDeleter {
    // Tesseract returns its text as an array from new[], which has to be released with delete[].
    void operator()(char *text) const { delete[] text; }
};
using TextPtr = std::unique_ptr<char[], TextDeleter>;

// An 8-bit grey Pix of `image`: what tesseract reads anyway, at a quarter of the memory of colour.
PixPtr greyPix(const QImage &image, int ppi)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    PixPtr pix(pixCreate(grey.width(), grey.height(), 8));
    if (!pix)
        return pix;
    l_uint32 *data = pixGetData(pix.get());
    const int wordsPerLine = pixGetWpl(pix.get());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        l_uint32 *line = data + qsizetype(y) * wordsPerLine;
        // Leptonica keeps the bytes of each word in big-endian order, so on a little-endian
        // machine copying whole rows would swap pixels within each group of four. The macro places
        // each byte correctly.
        for (int x = 0; x < grey.width(); ++x)
            SET_DATA_BYTE(line, x, row[x]);
    }
    pixSetResolution(pix.get(), ppi, ppi);
    return pix;
}

// Tesseract calls this repeatedly during recognition; returning true makes it stop. The token
// arrives as the untyped pointer set in cancel_this.
bool cancelRequested(void *token, int)
{
    return static_cast<const CancelToken *>(token)->isCancelled();
}

} // namespace

struct TextRecognizer::Private {
    tesseract::TessBaseAPI api;
};

QStringList TextRecognizer::installedLanguages()
{
    tesseract::TessBaseAPI api;
    // Any pack opens the data folder; listing needs an initialised engine.
    std::vector<std::string> found;
    // The second pack is tried only when the first fails. If neither loads, the list stays empty
    // and no error is raised.
    if (api.Init(nullptr, "eng") == 0 || api.Init(nullptr, "osd") == 0)
        api.GetAvailableLanguagesAsVector(&found);
    QStringList languages;
    for (const std::string &language : found) {
        // This pack detects orientation and script and is not a language to read.
        if (language != "osd")
            languages.append(QString::fromStdString(language));
    }
    return languages;
}

TextRecognizer::TextRecognizer(const QStringList &languages) : d(std::make_unique<Private>())
{
    const QString operation = QStringLiteral("load languages");
    if (languages.isEmpty())
        throw VisionError(operation, QStringLiteral("no language was given"));
    const QByteArray joined = languages.join(QLatin1Char('+')).toUtf8();
    if (d->api.Init(nullptr, joined.constData(), tesseract::OEM_DEFAULT) != 0)
        throw VisionError(operation, QStringLiteral("tesseract cannot load %1").arg(QString::fromUtf8(joined)));
    // The page is a whole scanned page: let tesseract find its blocks and columns.
    d->api.SetPageSegMode(tesseract::PSM_AUTO);
}

TextRecognizer::TextRecognizer(TextRecognizer &&other) noexcept = default;
TextRecognizer &TextRecognizer::operator=(TextRecognizer &&other) noexcept = default;
TextRecognizer::~TextRecognizer() = default;

bool TextRecognizer::writeTextLayer(const QImage &image, double pixelsPerPoint, const QString &pdfPath,
                                    const CancelToken &cancel)
{
    // A point is 1/72 inch, so 2 pixels per point give 144 ppi. A scale that rounds to 0 is
    // refused below.
    const int ppi = int(std::lround(pixelsPerPoint * 72.0));
    if (image.isNull() || ppi < 1)
        throw VisionError(QStringLiteral("recognise"), QStringLiteral("no image to read"));
    PixPtr pix = greyPix(image, ppi);
    if (!pix)
        throw VisionError(QStringLiteral("recognise"), QStringLiteral("the image could not be handed over"));

    tesseract::TessBaseAPI &api = d->api;
    api.SetImage(pix.get());
    // Has to follow SetImage(), because the resolution is stored with the current image.
    api.SetSourceResolution(ppi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &cancelRequested;
    // The field is a plain void pointer, hence the const_cast; the callback only reads the token.
    monitor.cancel_this = const_cast<CancelToken *>(&cancel);
    const int status = api.Recognize(&monitor);
    // Comes before the status check so that a stopped recognition surfaces as a cancellation and
    // not as a tesseract error.
    cancel.throwIfCancelled();
    if (status != 0) {
        api.Clear();
        throw VisionError(QStringLiteral("recognise"), QStringLiteral("tesseract stopped with status %1").arg(status));
    }
    const TextPtr text(api.GetUTF8Text());
    // A page without text is a normal outcome: the caller gets false, and nothing at pdfPath has
    // been touched.
    if (!text || QString::fromUtf8(text.get()).trimmed().isEmpty()) {
        api.Clear();
        return false;
    }

    // The text-only renderer sizes its page from the input image and its resolution and draws no picture.
    api.SetInputImage(pixClone(pix.get())); // tesseract takes over the reference it is given
    // The renderer appends ".pdf" itself, so "page.pdf" is passed as "page", while "page.tmp" is
    // first written as "page.tmp.pdf" and renamed at the end.
    const QString base = pdfPath.endsWith(QLatin1String(".pdf")) ? pdfPath.chopped(4) : pdfPath;
    const QByteArray baseName = QFile::encodeName(base);
    // The data path is needed because the renderer loads the font for its invisible text from
    // there.
    tesseract::TessPDFRenderer renderer(baseName.constData(), api.GetDatapath(), true);
    // The chain stops at the first step that fails.
    const bool written = renderer.BeginDocument("") && renderer.AddImage(&api) && renderer.EndDocument() &&
                         renderer.happy();
    api.Clear();
    const QString producedPath = base + QStringLiteral(".pdf");
    if (!written || !QFileInfo(producedPath).isFile()) {
        // Removes what a failed attempt may have left behind.
        QFile::remove(producedPath);
        throw VisionError(QStringLiteral("write text layer"), QStringLiteral("tesseract could not write %1").arg(producedPath));
    }
    if (producedPath != pdfPath) {
        // QFile::rename() does not overwrite, so an existing target has to go first.
        QFile::remove(pdfPath);
        if (!QFile::rename(producedPath, pdfPath))
            throw VisionError(QStringLiteral("write text layer"), QStringLiteral("could not move the layer into place"));
    }
    return true;
}
