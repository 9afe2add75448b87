#pragma once

#include <QSize>
#include <QSizeF>

/// Picture sides as every video encoder here needs them: whole, even and at least 2 (4:2:0 chroma halves
/// both sides). Pure; any thread.
namespace EvenSize {

/// `length`'s magnitude rounded to the nearest whole number (halves away from zero), 2 when that is below 3,
/// otherwise rounded down to even: 1 and 3 give 2, 405 gives 404, 853.3 gives 852, 1079.6 gives 1080.
int evenDimension(double length);

/// Both sides of `size` through `evenDimension`.
QSize evenSize(QSizeF size);

} // namespace EvenSize
