#pragma once

#include <QImage>
#include <QSizeF>

/// The look of one page in the page editor's grid, upright: a paper card 104 × 138 points with rounded corners,
/// the page's thumbnail fitted into it and a hairline edge. A turned page shows the same card turned by the
/// painter (a quarter turn maps the card onto the turned frame exactly), so a card is made once per page and
/// screen and then only copied.
namespace PdfPageCard {

/// The upright card's size in points.
QSizeF size();

/// The card for `thumbnail` at `ratio` device pixels per point. Any thread: it paints onto an image only.
QImage paint(const QImage &thumbnail, qreal ratio);

/// The card shown until the thumbnail is there: the paper with the "doc" symbol upright in the middle, in the
/// frame as it stands (`turned`: 138 × 104). Made once per look and kept. GUI thread.
const QImage &placeholder(bool turned, qreal ratio);

} // namespace PdfPageCard
