#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

/// Where on a page its number is stamped.
enum class PageNumberPosition { bottomLeft, bottomCenter, bottomRight, topLeft, topCenter, topRight };

namespace PageNumberPositions {

/// Every position, in the order the picker lists them.
const QList<PageNumberPosition> &allCases();
/// Stable raw value (also the id): "bottomLeft", "bottomCenter", …
QString toString(PageNumberPosition position);
std::optional<PageNumberPosition> fromString(const QString &rawValue);
/// "Bottom left", "Bottom center", …
QString title(PageNumberPosition position);
bool isAtBottom(PageNumberPosition position);
/// Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
Qt::AlignmentFlag alignment(PageNumberPosition position);

} // namespace PageNumberPositions

/// How a page's number is written.
enum class PageNumberFormat { plain, pageN, ofTotal, slash };

namespace PageNumberFormats {

const QList<PageNumberFormat> &allCases();
/// "plain", "pageN", "ofTotal", "slash".
QString toString(PageNumberFormat format);
std::optional<PageNumberFormat> fromString(const QString &rawValue);
/// "1", "Page 1", "1 of N", "1 / N".
QString title(PageNumberFormat format);
/// The text for page `number` of a document whose last page is numbered `last`: "7", "Page 7", "7 of 12",
/// "7 / 12" (plain decimal digits, no grouping).
QString string(PageNumberFormat format, qint64 number, qint64 last);

} // namespace PageNumberFormats

/// How large the numbers are printed.
enum class PageNumberSize { small, medium, large };

namespace PageNumberSizes {

const QList<PageNumberSize> &allCases();
/// "small", "medium", "large".
QString toString(PageNumberSize size);
std::optional<PageNumberSize> fromString(const QString &rawValue);
/// "Small", "Medium", "Large".
QString title(PageNumberSize size);
/// 9, 11 or 14 points.
int points(PageNumberSize size);

} // namespace PageNumberSizes

/// The page-numbers tool's settings. A plain value owned by its model.
struct PageNumberOptions {
    PageNumberPosition position = PageNumberPosition::bottomCenter;
    PageNumberFormat format = PageNumberFormat::plain;
    PageNumberSize size = PageNumberSize::medium;
    /// The number printed on the first page.
    qint64 startAt = 1;

    bool operator==(const PageNumberOptions &) const = default;
};
