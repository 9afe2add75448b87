/*
 * Numbers a PDF in two passes. The first draws one overlay page per source page, holding just the
 * number; the second stamps each overlay page onto the source page with the same index, and the
 * result is then written out. Drawing and stamping must keep the same page order, since the index
 * alone pairs them.
 */
#include "Tools/PDF/PageNumbers/PdfPageNumberer.h"

#include "Engine/ToolError.h"
#include "Platform/Pdf/PdfOverlayPages.h"
#include "Platform/Pdf/PdfStamper.h"
#include "Tools/PDF/Shared/PdfJobFrame.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace PdfPageNumberer {

namespace {

constexpr double kMargin = 28.0;
constexpr PdfApostrophe kApostrophe = PdfApostrophe::straight;

QString writeFailure()
{
    return QStringLiteral("Pellovane couldn't write the numbered PDF.");
}

// Computes startAt + pages - 1 with an overflow check: starting at 5 with 12 pages gives 16.
// Because this is the largest number used, passing the check also means startAt + index cannot
// overflow in the drawing loop.
qint64 lastNumber(qint64 startAt, int pages)
{
    qint64 last = 0;
    if (__builtin_add_overflow(startAt, qint64(pages) - 1, &last))
        throw ToolError(QStringLiteral("The page numbers would not fit in a whole number."),
                        QStringLiteral("first number %1, %2 pages").arg(startAt).arg(pages));
    return last;
}

} // namespace

QPointF baselineOrigin(PageNumberPosition position, const QSizeF &pageSize, double textWidth, double ascent,
                       double descent)
{
    double x = 0;
    switch (PageNumberPositions::alignment(position)) {
    case Qt::AlignLeft:
        x = kMargin;
        break;
    case Qt::AlignRight:
        // On a page 595 wide with text 20 wide, x is 595 - 28 - 20 = 547, so the text ends at the
        // margin.
        x = pageSize.width() - kMargin - textWidth;
        break;
    default:
        x = pageSize.width() / 2 - textWidth / 2;
        break;
    }
    // Descent or ascent is added so that the text's edge, not its baseline, meets the margin: a
    // descent of 3 puts the bottom baseline at 31.
    const double y =
        PageNumberPositions::isAtBottom(position) ? kMargin + descent : pageSize.height() - kMargin - ascent;
    return QPointF(std::round(x), std::round(y));
}

QFont font(PageNumberSize size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(PageNumberSizes::points(size));
    return font;
}

void addNumbers(const QUrl &source, const QUrl &destination, const PageNumberOptions &options,
                const std::optional<QString> &password, const ProgressCallback &progress, const CancelToken &cancel)
{
    PdfStamper stamper(PdfJobFrame::openStructure(source, password, kApostrophe));
    const int pages = stamper.pageCount();
    const qint64 last = lastNumber(options.startAt, pages);
    const QString outputPath = destination.toLocalFile();
    // Done after the source has opened and the number range is checked, so a failure in either
    // leaves an existing file in place.
    PdfJobFrame::removeExisting(outputPath);

    // The optional lets construction happen inside the try while the overlay stays alive for the
    // loops below.
    std::optional<PdfOverlayPages> overlay;
    try {
        overlay.emplace();
    } catch (const PdfError &error) {
        throw ToolError(writeFailure(), error);
    }
    const QFont numberFont = font(options.size);
    for (int index = 0; index < pages; ++index) {
        cancel.throwIfCancelled();
        PdfPageBox box;
        try {
            box = stamper.pageBox(index);
        } catch (const PdfError &error) {
            throw ToolError(PdfJobFrame::unreadablePageMessage(index + 1, kApostrophe), error);
        }
        // A page stored turned is numbered as it is shown, so its number reads upright at its foot.
        const QSizeF upright = box.uprightSize();
        QPainter &painter = overlay->newPage(upright);
        const QString text = PageNumberFormats::string(options.format, options.startAt + index, last);
        // Measured against the painter's own device, so the widths agree with what drawText
        // produces there.
        const QFontMetricsF metrics(numberFont, painter.device());
        const QPointF origin =
            baselineOrigin(options.position, upright, metrics.horizontalAdvance(text), metrics.ascent(),
                           metrics.descent());
        painter.setFont(numberFont);
        painter.setPen(Qt::black);
        // QPainter's y grows downward while baselineOrigin measures up from the bottom, so y is
        // flipped: on a page 842 high, 31 becomes 811.
        painter.drawText(QPointF(origin.x(), upright.height() - origin.y()), text);
    }

    std::optional<PdfStructure> numbers;
    try {
        numbers.emplace(overlay->finish());
    } catch (const PdfError &error) {
        throw ToolError(writeFailure(), error);
    }
    for (int index = 0; index < pages; ++index) {
        cancel.throwIfCancelled();
        try {
            stamper.stamp(index, *numbers, index);
        } catch (const PdfError &error) {
            throw ToolError(PdfJobFrame::unreadablePageMessage(index + 1, kApostrophe), error);
        }
        // Stamping fills the first 95 percent, leaving the rest for the write: with 4 pages the
        // first reports 0.2375.
        progress(double(index + 1) / double(pages) * 0.95);
    }
    PdfJobFrame::writeStamped(stamper, outputPath, writeFailure(), cancel, progress);
}

} // namespace PdfPageNumberer
