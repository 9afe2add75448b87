/*
 * Turns a list of photos into a PDF with one page per readable photo. `scan` loads each photo
 * upright, passes it through `correctedPage` and `tone`, and holds the results in memory until
 * `composePDF` draws them in order. An image step that yields nothing falls back to its input, so
 * a page is kept in a plainer form, whereas a failure to write the PDF ends the whole scan with a
 * ToolError.
 */
#include "Tools/AI/ScanToPdf/DocumentScanner.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/OutputFile.h"
#include "Platform/Vision/DocumentScan.h"
#include "Tools/Images/ImageEncoder.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace DocumentScanner {

QImage downscaled(const QImage &image)
{
    const int longest = std::max(image.width(), image.height());
    if (longest <= longestPageSide)
        return image;
    // The long side becomes 2200 and the other keeps the ratio: 4400 x 3300 gives 2200 x 1650. A
    // sliver such as 10000 x 1 rounds to a height of 0, which scales to a null image, so the
    // original is returned.
    const QSize size(int(std::lround(double(image.width()) * longestPageSide / longest)),
                     int(std::lround(double(image.height()) * longestPageSide / longest)));
    const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.isNull() ? image : scaled;
}

QImage correctedPage(const QImage &photo)
{
    const std::optional<DocumentQuad> outline = DocumentScan::detect(photo);
    if (!outline)
        return downscaled(photo);
    // Detection and straightening both use the full-size photo; limiting the size afterwards
    // spends the 2200 pixels on the page and not on its surroundings.
    const QImage straight = DocumentScan::straighten(photo, *outline);
    return downscaled(straight.isNull() ? photo : straight);
}

QImage tone(const QImage &image, ScanColorMode mode)
{
    QImage toned;
    switch (mode) {
    case ScanColorMode::color:
        return image;
    case ScanColorMode::grayscale:
        toned = DocumentScan::grey(image);
        break;
    case ScanColorMode::blackAndWhite:
        toned = DocumentScan::blackAndWhite(image);
        break;
    }
    // A failed conversion leaves the page in its original colours instead of losing it.
    return toned.isNull() ? image : toned;
}

qint64 composePDF(const QList<QImage> &pages, const QString &destination)
{
    // Tested before the old file is removed, so a call without pages leaves an existing PDF alone.
    if (pages.isEmpty())
        throw ToolError(QStringLiteral("Pellovane couldn't build the PDF."));
    JobFiles::removeExisting(destination);
    const QString cannotCreate = QStringLiteral("Pellovane couldn't create the PDF.");
    // Qt's PDF writer lets a failed write pass unseen; the file checks every one (and the close), so a PDF
    // cut short by a full disk is never reported as made.
    std::optional<OutputFile> file;
    try {
        file.emplace(destination);
    } catch (const Error &failure) {
        throw ToolError(cannotCreate, failure);
    }
    // `file` is declared before the writer and the painter, so if anything below throws, they are
    // destroyed while their device still exists.
    QPdfWriter writer(&*file);
    writer.setResolution(72); // one unit is one point: a page is as many points as its image has pixels
    writer.setCreator(QString());
    const auto pageSizeOf = [](const QImage &image) {
        // `ExactMatch` keeps Qt from swapping the size for a standard paper size close to it.
        return QPageSize(QSizeF(image.size()), QPageSize::Point, QString(), QPageSize::ExactMatch);
    };
    // Starting the painter opens the first page, so its size has to be set before that. Wide pages
    // stay `Portrait` too, because `Landscape` would swap their sides.
    writer.setPageLayout(QPageLayout(pageSizeOf(pages.first()), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ToolError(cannotCreate, QStringLiteral("the PDF writer could not open %1").arg(destination));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QImage &page = pages[i];
        if (i > 0) {
            // The layout must change before `newPage`, which opens the next page at the size set
            // by then.
            writer.setPageLayout(QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF()));
            if (!writer.newPage())
                throw ToolError(cannotCreate, QStringLiteral("a new page could not be started"));
        }
        const QRect box(QPoint(0, 0), page.size());
        // Transparent parts of an image show this white.
        painter.fillRect(box, Qt::white);
        painter.drawImage(box, page);
    }
    // Ending the painter writes the closing part of the PDF into `file`, so it has to come before
    // the commit.
    if (!painter.end())
        throw ToolError(cannotCreate, QStringLiteral("the PDF could not be finished"));
    try {
        file->commit();
    } catch (const Error &failure) {
        throw ToolError(cannotCreate, failure);
    }
    const QFileInfo written(destination);
    return written.exists() ? written.size() : 0;
}

qint64 scan(const QList<QUrl> &sources, const QString &destination, const ScanToPdfOptions &options,
            const ProgressCallback &progress, const CancelToken &cancel)
{
    if (sources.isEmpty())
        throw ToolError(QStringLiteral("Add at least one photo to scan."));
    QList<QImage> pages;
    // The extra step stands for building the PDF: three photos report 0.25, 0.5 and 0.75, then 1.0
    // once the file is written.
    const double steps = double(sources.size() + 1);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        cancel.throwIfCancelled();
        const QImage photo = ImageEncoder::uprightImage(sources[i]);
        // A skipped photo leaves no blank page, so page numbers can differ from positions in
        // `sources`; progress still moves on.
        if (!photo.isNull())
            pages << tone(correctedPage(photo), options.colorMode);
        progress(double(i + 1) / steps);
    }
    if (pages.isEmpty())
        throw ToolError(QStringLiteral("Pellovane couldn't read any of these photos."));
    const qint64 size = composePDF(pages, destination);
    progress(1.0);
    return size;
}

} // namespace DocumentScanner
