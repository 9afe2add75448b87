#pragma once

#include "Platform/Core/CancelToken.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

/// One page of a PDF as a picture for a view to show, with its words and where they stand when asked.
/// Blocking: a view runs it through its BackgroundWork, whose token it honours between the steps.
namespace PdfPageImage {

/// The words of a page with one box per UTF-16 unit of `text`, in points of the upright page (origin
/// top-left), the space the picture shows; `pageSize` is the page's size in points.
struct PageText {
    QString text;
    QList<QRectF> boxes;
    QSizeF pageSize;
};

struct Page {
    /// Null when the document is locked.
    QImage image;
    /// 0 while locked.
    int pageCount = 0;
    /// The page rendered: the one asked for, held to the document's pages.
    int page = 1;
    bool locked = false;
    /// Empty unless asked for.
    PageText text;
};

/// Opens the PDF at `path` read-only and renders page `page` (1-based, held to the document's pages) fitted
/// into `box` on white, with its words when `withText`. A locked document renders nothing and says so.
/// Throws PdfError when the file cannot be opened or the page cannot be rendered, Cancelled when `cancel`
/// fires. Any thread.
Page render(const QString &path, int page, QSize box, bool withText, const CancelToken &cancel);

} // namespace PdfPageImage
