/*
 * Draws overlay pages with one QPainter on a QPdfWriter and returns the finished file as a
 * PdfStructure. For each page the layout is set first, because it must be in place when the page
 * starts. At the end the painter has to finish before the file is committed, and the file is
 * opened only after that.
 */
#include "Platform/Pdf/PdfOverlayPages.h"

#include "Platform/Core/OutputFile.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

struct PdfOverlayPages::Private {
    // Members are destroyed in reverse order: the painter before its writer, the writer before its
    // file, and the folder last.
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<OutputFile> file; // Qt's PDF writer lets failed writes pass: this file keeps them
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    int pages = 0;
};

namespace {

QPageLayout layoutFor(const QSizeF &size)
{
    // Portrait leaves width and height unswapped, so a wide page stays wide.
    return QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Point, QMarginsF(0, 0, 0, 0));
}

} // namespace

PdfOverlayPages::PdfOverlayPages() : d(std::make_unique<Private>())
{
    if (!d->folder.isValid())
        throw PdfError(QString(), QStringLiteral("create overlay"), d->folder.errorString());
    d->path = d->folder.filePath(QStringLiteral("overlay.pdf"));
    try {
        d->file = std::make_unique<OutputFile>(d->path);
    } catch (const Error &failure) {
        throw PdfError(d->path, QStringLiteral("create overlay"), failure.detail(), failure.errorNumber());
    }
    d->writer = std::make_unique<QPdfWriter>(d->file.get());
    // At 72 dots per inch one painter unit equals one point.
    d->writer->setResolution(72);
    d->writer->setCreator(QString());
}

PdfOverlayPages::~PdfOverlayPages()
{
    if (d->painter && d->painter->isActive())
        d->painter->end();
}

QPainter &PdfOverlayPages::newPage(const QSizeF &size)
{
    d->writer->setPageLayout(layoutFor(size));
    // Beginning the painter already opens the first page; calling newPage there too would leave a
    // blank one in front.
    if (!d->painter) {
        d->painter = std::make_unique<QPainter>();
        if (!d->painter->begin(d->writer.get()))
            throw PdfError(d->path, QStringLiteral("draw overlay"), QStringLiteral("the painter could not start"));
    } else {
        d->writer->newPage();
    }
    ++d->pages;
    // All pages share this painter, so the previous page's transform and opacity would otherwise
    // carry over. Pen, brush and font are not reset here.
    d->painter->resetTransform();
    d->painter->setOpacity(1.0);
    d->painter->setRenderHint(QPainter::Antialiasing);
    return *d->painter;
}

int PdfOverlayPages::pageCount() const { return d->pages; }

PdfStructure PdfOverlayPages::finish()
{
    if (!d->painter)
        throw PdfError(d->path, QStringLiteral("finish overlay"), QStringLiteral("no page was drawn"));
    // A second call of finish also fails here, since ending an inactive painter returns false.
    if (!d->painter->end())
        throw PdfError(d->path, QStringLiteral("finish overlay"), QStringLiteral("the file could not be written"));
    try {
        d->file->commit();
    } catch (const Error &failure) {
        throw PdfError(d->path, QStringLiteral("finish overlay"), failure.detail(), failure.errorNumber());
    }
    return PdfStructure::open(d->path);
}
