#include "Tools/PDF/OCR/PdfOCRProcessor.h"

#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfStamper.h"
#include "Platform/Vision/TextRecognizer.h"
#include "Tools/PDF/OCR/OCRLanguageCatalog.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace PdfOCRProcessor {

namespace {

constexpr PdfApostrophe kApostrophe = PdfApostrophe::typographic;
constexpr double kLongestSide = 4000.0;
constexpr double kScanScale = 200.0 / 72.0;

QString writeFailure()
{
    return QStringLiteral("Pellovane couldn\u2019t write the searchable PDF.");
}

TextRecognizer makeRecognizer(const std::optional<QString> &language)
{
    const QStringList packs =
        OCRLanguageCatalog::packsFor(language, OCRLanguageCatalog::installedPacks(), QLocale::system());
    try {
        return TextRecognizer(packs);
    } catch (const VisionError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn\u2019t prepare text recognition for this language."), error);
    }
}

// Reads page `index` and writes its text layer to `layerPath`; false when the page keeps no layer (it cannot
// be rendered, or nothing was read on it), which is logged and leaves the page as it is.
bool readPage(const PdfDocument &document, int index, TextRecognizer &recognizer, const QString &layerPath,
              const CancelToken &cancel)
{
    try {
        const double scale = renderScale(document.pageSize(index));
        const QImage image = document.renderPage(index, scale, PdfPageBackground::white);
        return recognizer.writeTextLayer(image, scale, layerPath, cancel);
    } catch (const PdfError &error) {
        qCWarning(lcPdf) << "page" << index + 1 << "kept without text layer:" << error.what();
    } catch (const VisionError &error) {
        qCWarning(lcPdf) << "page" << index + 1 << "kept without text layer:" << error.what();
    }
    return false;
}

} // namespace

double renderScale(const QSizeF &pageSize)
{
    const double longSide = std::max(pageSize.width(), pageSize.height());
    const double scale = longSide > 0 ? kLongestSide / longSide : 1.0;
    return std::min(scale, kScanScale);
}

Outcome makeSearchable(const QUrl &source, const QUrl &destination, const std::optional<QString> &language,
                       const std::optional<QString> &password, const ProgressCallback &progress,
                       const CancelToken &cancel)
{
    const PdfDocument document = PdfJobFrame::openSource(source, password, kApostrophe);
    PdfStamper stamper(PdfJobFrame::openStructure(source, password, kApostrophe));
    const int pages = document.pageCount();
    if (stamper.pageCount() != pages)
        throw ToolError(PdfJobFrame::unreadableMessage(kApostrophe),
                        QStringLiteral("the page tree lists %1 pages, the renderer finds %2")
                            .arg(stamper.pageCount())
                            .arg(pages));
    const QString outputPath = destination.toLocalFile();
    PdfJobFrame::removeExisting(outputPath);

    // The text layers stay on disk until the copy is written: the PDF library reads them only then.
    QTemporaryDir layers;
    if (!layers.isValid())
        throw ToolError(writeFailure(), QStringLiteral("temporary folder: %1").arg(layers.errorString()));
    std::optional<TextRecognizer> recognizer;

    for (int index = 0; index < pages; ++index) {
        cancel.throwIfCancelled();
        QString ownText;
        try {
            ownText = document.pageText(index).trimmed();
        } catch (const PdfError &error) {
            throw ToolError(PdfJobFrame::unreadablePageMessage(index + 1, kApostrophe), error);
        }
        if (ownText.isEmpty()) {
            if (!recognizer)
                recognizer.emplace(makeRecognizer(language));
            const QString layerPath = layers.filePath(QStringLiteral("page %1.pdf").arg(index + 1));
            if (readPage(document, index, *recognizer, layerPath, cancel)) {
                try {
                    stamper.stamp(index, PdfStructure::open(layerPath), 0);
                } catch (const PdfError &error) {
                    throw ToolError(writeFailure(), error);
                }
            }
        }
        progress(double(index + 1) / double(pages) * 0.95);
    }
    PdfJobFrame::writeStamped(stamper, outputPath, writeFailure(), cancel, progress);
    return Outcome{std::max<qint64>(QFileInfo(outputPath).size(), 0)};
}

} // namespace PdfOCRProcessor
