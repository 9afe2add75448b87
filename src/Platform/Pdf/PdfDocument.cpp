#include "Platform/Pdf/PdfDocument.h"

#include "Platform/Pdf/Internal/QpdfSupport.h"

#include <poppler/qt6/poppler-qt6.h>

#include <QColor>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcPoppler, "pellovane.pdf.poppler", QtWarningMsg)

// Poppler reports every parse problem and wrong password on its own; those are expected here and become
// PdfError or a false `unlock`, so they go to a debug category that is off by default.
void routePopplerMessages(const QString &message, const QVariant &)
{
    qCDebug(lcPoppler).noquote() << message;
}

void installPopplerMessageRoute()
{
    static const bool installed = [] {
        Poppler::setDebugErrorFunction(&routePopplerMessages, QVariant());
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

struct PdfDocument::Private {
    QString path;
    std::unique_ptr<Poppler::Document> document;
    /// For each entry of the page tree in order, the renderer's index of that page, or -1 for an entry that
    /// is no page; read once the document is unlocked. Nothing when the tree could not be read that way: then
    /// the renderer's own numbering is all there is.
    std::optional<std::vector<int>> treeIndexes;

    /// The renderer passes over an entry of the page tree that is no page and numbers the later pages one
    /// lower; the page tree, which the rewriting tools follow, keeps every entry in its place.
    void readPageTree(const std::optional<QString> &password)
    {
        try {
            const PdfStructure structure = PdfStructure::open(path, password);
            std::vector<int> indexes;
            indexes.reserve(structure.d->pages.size());
            int next = 0;
            for (QPDFPageObjectHelper page : structure.d->pages)
                indexes.push_back(page.getObjectHandle().isDictionary() ? next++ : -1);
            treeIndexes = std::move(indexes);
        } catch (const PdfError &error) {
            qCDebug(lcPoppler).noquote() << "Page tree not read, pages numbered as rendered:" << error.what();
            treeIndexes.reset();
        }
    }

    int pageCount() const
    {
        if (document->isLocked())
            return 0;
        return treeIndexes ? int(treeIndexes->size()) : document->numPages();
    }

    std::unique_ptr<Poppler::Page> page(int index, const QString &operation) const
    {
        if (document->isLocked())
            throw PdfError(path, operation, QStringLiteral("the document is locked"));
        if (index < 0 || index >= pageCount())
            throw PdfError(path, operation, QStringLiteral("page %1 is out of range").arg(index));
        const int rendered = treeIndexes ? (*treeIndexes)[size_t(index)] : index;
        if (rendered < 0)
            throw PdfError(path, operation,
                           QStringLiteral("page %1 could not be read: its page tree entry is no page").arg(index));
        std::unique_ptr<Poppler::Page> page = document->page(rendered);
        if (!page)
            throw PdfError(path, operation, QStringLiteral("page %1 could not be read").arg(index));
        return page;
    }
};

PdfDocument::PdfDocument(std::unique_ptr<Private> d) : d(std::move(d)) {}
PdfDocument::PdfDocument(PdfDocument &&other) noexcept = default;
PdfDocument &PdfDocument::operator=(PdfDocument &&other) noexcept = default;
PdfDocument::~PdfDocument() = default;

PdfDocument PdfDocument::open(const QString &path)
{
    installPopplerMessageRoute();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw PdfError(path, QStringLiteral("open"), QStringLiteral("the file cannot be read"));
    // Poppler only ever reads the file; it never writes back to it.
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        throw PdfError(path, QStringLiteral("open"), QStringLiteral("the file is not a readable PDF"));
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    document->setPaperColor(Qt::white);
    auto d = std::make_unique<Private>();
    d->path = path;
    d->document = std::move(document);
    if (!d->document->isLocked())
        d->readPageTree(std::nullopt);
    return PdfDocument(std::move(d));
}

QString PdfDocument::path() const { return d->path; }

bool PdfDocument::isLocked() const { return d->document->isLocked(); }

bool PdfDocument::unlock(const QString &password)
{
    if (!d->document->isLocked())
        return true;
    // Newer (AES-256) handlers take UTF-8, older ones Latin-1; try both encodings, each as owner and user
    // password. Poppler's unlock returns whether the document is still locked.
    const QByteArray utf8 = password.toUtf8();
    const QByteArray latin1 = password.toLatin1();
    // Only a password that Latin-1 can hold is tried that way: a lossy conversion would turn "€" into "?"
    // and could unlock the file with a password the user never typed.
    const bool unlocked = !d->document->unlock(utf8, utf8)
                          || (latin1 != utf8 && QString::fromLatin1(latin1) == password
                              && !d->document->unlock(latin1, latin1));
    if (unlocked)
        d->readPageTree(password);
    return unlocked;
}

int PdfDocument::pageCount() const { return d->pageCount(); }

QSizeF PdfDocument::pageSize(int index) const { return d->page(index, QStringLiteral("measure"))->pageSizeF(); }

QString PdfDocument::pageText(int index) const
{
    // A null rectangle asks for the whole page.
    return d->page(index, QStringLiteral("read text"))->text(QRectF());
}

PdfTextLayout PdfDocument::pageTextLayout(int index) const
{
    const std::unique_ptr<Poppler::Page> page = d->page(index, QStringLiteral("read text"));
    PdfTextLayout layout;
    layout.pageSize = page->pageSizeF();
    // The boxes come in the page's upright space: poppler adds the page's own rotation to the one asked for.
    const std::vector<std::unique_ptr<Poppler::TextBox>> words = page->textList();
    for (std::size_t w = 0; w < words.size(); ++w) {
        const Poppler::TextBox &word = *words[w];
        const QString text = word.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            layout.text.append(text.at(i));
            // Poppler measures one box per character; a unit it has no box for takes the word's.
            const QRectF box = word.charBoundingBox(int(i));
            layout.boxes.append(box.isNull() ? word.boundingBox() : box);
        }
        if (w + 1 == words.size() || text.isEmpty())
            continue;
        const QRectF last = layout.boxes.isEmpty() ? word.boundingBox() : layout.boxes.last();
        if (!word.nextWord()) {
            layout.text.append(QLatin1Char('\n'));
            layout.boxes.append(last);
        } else if (word.hasSpaceAfter()) {
            layout.text.append(QLatin1Char(' '));
            layout.boxes.append(last);
        }
    }
    return layout;
}

QImage PdfDocument::renderPage(int index, const QSize &targetSize) const
{
    const QString operation = QStringLiteral("render");
    if (targetSize.isEmpty())
        throw PdfError(d->path, operation, QStringLiteral("the target size is empty"));
    const std::unique_ptr<Poppler::Page> page = d->page(index, operation);
    const QSizeF points = page->pageSizeF();
    if (points.width() <= 0 || points.height() <= 0)
        throw PdfError(d->path, operation, QStringLiteral("page %1 has no size").arg(index));
    const double scale = std::min(targetSize.width() / points.width(), targetSize.height() / points.height());
    const double dpi = 72.0 * scale;
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull())
        throw PdfError(d->path, operation, QStringLiteral("page %1 could not be rendered").arg(index));
    // Rounding inside the renderer can overshoot by a pixel; keep the promise of fitting the target.
    if (image.width() > targetSize.width() || image.height() > targetSize.height())
        image = image.scaled(targetSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage PdfDocument::renderPage(int index, double scale, PdfPageBackground background) const
{
    const QString operation = QStringLiteral("render");
    if (!(scale > 0) || !std::isfinite(scale))
        throw PdfError(d->path, operation, QStringLiteral("the scale %1 is not above 0").arg(scale));
    const std::unique_ptr<Poppler::Page> page = d->page(index, operation);
    const QSizeF points = page->pageSizeF();
    if (!(points.width() > 0) || !(points.height() > 0))
        throw PdfError(d->path, operation, QStringLiteral("page %1 has no size").arg(index));
    // std::round rounds halves away from zero.
    const double width = std::max(std::round(points.width() * scale), 1.0);
    const double height = std::max(std::round(points.height() * scale), 1.0);
    if (width * height > double(kMaxRenderPixels))
        throw PdfError(d->path, operation,
                       QStringLiteral("page %1 would need %2 by %3 pixels, more than a page may have")
                           .arg(index)
                           .arg(width, 0, 'f', 0)
                           .arg(height, 0, 'f', 0));
    const QSize pixels{int(width), int(height)};

    // Separate horizontal and vertical resolutions make the page fill exactly the rounded pixel size.
    const bool transparent = background == PdfPageBackground::transparent;
    d->document->setRenderHint(Poppler::Document::IgnorePaperColor, transparent);
    QImage image = page->renderToImage(72.0 * pixels.width() / points.width(), 72.0 * pixels.height() / points.height(),
                                       0, 0, pixels.width(), pixels.height());
    d->document->setRenderHint(Poppler::Document::IgnorePaperColor, false);
    if (image.isNull())
        throw PdfError(d->path, operation, QStringLiteral("page %1 could not be rendered").arg(index));
    if (image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

bool PdfDocument::hasFormFields() const
{
    if (d->document->isLocked())
        return false;
    const int pages = d->document->numPages();
    for (int index = 0; index < pages; ++index) {
        const std::unique_ptr<Poppler::Page> page = d->document->page(index);
        if (page && !page->annotations({Poppler::Annotation::AWidget}).empty())
            return true;
    }
    return false;
}

bool PdfDocument::hasAnnotations() const
{
    if (d->document->isLocked())
        return false;
    const int pages = d->document->numPages();
    for (int index = 0; index < pages; ++index) {
        const std::unique_ptr<Poppler::Page> page = d->document->page(index);
        if (page && !page->annotations().empty())
            return true;
    }
    return false;
}

bool PdfDocument::hasBookmarks() const
{
    return !d->document->isLocked() && !d->document->outline().isEmpty();
}
