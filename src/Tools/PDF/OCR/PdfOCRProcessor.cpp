#include "Tools/PDF/OCR/PdfOCRProcessor.h"

#include "Engine/ToolError.h"
#include "Platform/Core/Logging.h"
#include "Platform/Pdf/PdfStamper.h"
#include "Platform/Vision/TextRecognitionThreads.h"
#include "Platform/Vision/TextRecognizer.h"
#include "Tools/PDF/OCR/OCRLanguageCatalog.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"
#include "Tools/Shared/OrderedWork.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <vector>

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
                       const CancelToken &cancel, int workers)
{
    PdfDocument document = PdfJobFrame::openSource(source, password, kApostrophe);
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
    const auto layerPath = [&layers](int index) { return layers.filePath(QStringLiteral("page %1.pdf").arg(index + 1)); };

    // Pages are read side by side, one per core. Neither a document nor a recogniser may be shared between
    // threads, so each worker keeps its own, made when it first needs it; each holds one page at a time.
    struct Reader {
        std::optional<PdfDocument> document;
        std::optional<TextRecognizer> recognizer;
    };
    const int workerCount = std::clamp(workers > 0 ? workers : QThread::idealThreadCount(), 1, std::max(pages, 1));
    std::vector<Reader> readers(static_cast<size_t>(workerCount));
    readers.front().document.emplace(std::move(document));
    // Whether page `index` gained a text layer (at `layerPath(index)`).
    const auto readOn = [&](int index, int worker) {
        cancel.throwIfCancelled();
        Reader &own = readers[size_t(worker)];
        if (!own.document)
            own.document.emplace(PdfJobFrame::openSource(source, password, kApostrophe));
        QString ownText;
        try {
            ownText = own.document->pageText(index).trimmed();
        } catch (const PdfError &error) {
            throw ToolError(PdfJobFrame::unreadablePageMessage(index + 1, kApostrophe), error);
        }
        if (!ownText.isEmpty())
            return false;
        if (!own.recognizer) {
            if (workerCount > 1)
                TextRecognitionThreads::keepToThisThread();
            own.recognizer.emplace(makeRecognizer(language));
        }
        return readPage(*own.document, index, *own.recognizer, layerPath(index), cancel);
    };

    OrderedWork<bool> reading(workerCount);
    const std::size_t window = 2 * std::size_t(workerCount);
    int submitted = 0;
    for (int index = 0; index < pages; ++index) {
        while (submitted < pages && reading.pending() < window) {
            reading.submit([&readOn, page = submitted](int worker) { return readOn(page, worker); });
            ++submitted;
        }
        // Pages are stamped in order, whichever worker finished first.
        if (reading.takeNext()) {
            try {
                stamper.stamp(index, PdfStructure::open(layerPath(index)), 0);
            } catch (const PdfError &error) {
                throw ToolError(writeFailure(), error);
            }
        }
        cancel.throwIfCancelled();
        progress(double(index + 1) / double(pages) * 0.95);
    }
    PdfJobFrame::writeStamped(stamper, outputPath, writeFailure(), cancel, progress);
    return Outcome{std::max<qint64>(QFileInfo(outputPath).size(), 0)};
}

} // namespace PdfOCRProcessor
