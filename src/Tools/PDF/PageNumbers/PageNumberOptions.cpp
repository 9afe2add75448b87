/*
 * Maps the three page-number settings, position, format and size, to and from stable text keys,
 * and to the labels, alignments, point sizes and printed strings used when numbering. The three
 * namespaces share one shape: allCases lists the enumerators, toString gives each its key, and
 * fromString searches that list through the shared parse template. An enumerator missing from
 * allCases could therefore be written as a key but not read back. The functions keep no state
 * beyond the constant lists.
 */
#include "Tools/PDF/PageNumbers/PageNumberOptions.h"

namespace {

// Finds the case whose toString text equals rawValue by trying each listed one in turn, so the
// reverse mapping needs no table of its own. The comparison is exact and case-sensitive: "topLeft"
// matches, while "topleft" gives nullopt.
template<typename Enum>
std::optional<Enum> parse(const QList<Enum> &cases, QString (*toString)(Enum), const QString &rawValue)
{
    for (const Enum value : cases) {
        if (toString(value) == rawValue)
            return value;
    }
    return std::nullopt;
}

} // namespace

namespace PageNumberPositions {

const QList<PageNumberPosition> &allCases()
{
    // A function-local static is built on the first call and lives until the program ends, so
    // callers may keep the returned reference.
    static const QList<PageNumberPosition> cases{PageNumberPosition::bottomLeft, PageNumberPosition::bottomCenter,
                                                 PageNumberPosition::bottomRight, PageNumberPosition::topLeft,
                                                 PageNumberPosition::topCenter, PageNumberPosition::topRight};
    return cases;
}

QString toString(PageNumberPosition position)
{
    switch (position) {
    case PageNumberPosition::bottomLeft:
        return QStringLiteral("bottomLeft");
    case PageNumberPosition::bottomCenter:
        return QStringLiteral("bottomCenter");
    case PageNumberPosition::bottomRight:
        return QStringLiteral("bottomRight");
    case PageNumberPosition::topLeft:
        return QStringLiteral("topLeft");
    case PageNumberPosition::topCenter:
        return QStringLiteral("topCenter");
    case PageNumberPosition::topRight:
        return QStringLiteral("topRight");
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new enumerator is left out.
    return {};
}

std::optional<PageNumberPosition> fromString(const QString &rawValue) { return parse(allCases(), &toString, rawValue); }

QString title(PageNumberPosition position)
{
    switch (position) {
    case PageNumberPosition::bottomLeft:
        return QStringLiteral("Bottom left");
    case PageNumberPosition::bottomCenter:
        return QStringLiteral("Bottom center");
    case PageNumberPosition::bottomRight:
        return QStringLiteral("Bottom right");
    case PageNumberPosition::topLeft:
        return QStringLiteral("Top left");
    case PageNumberPosition::topCenter:
        return QStringLiteral("Top center");
    case PageNumberPosition::topRight:
        return QStringLiteral("Top right");
    }
    return {};
}

bool isAtBottom(PageNumberPosition position)
{
    return position == PageNumberPosition::bottomLeft || position == PageNumberPosition::bottomCenter ||
           position == PageNumberPosition::bottomRight;
}

// Gives only the horizontal part of the position, so top and bottom share a result; isAtBottom
// supplies the vertical part.
Qt::AlignmentFlag alignment(PageNumberPosition position)
{
    switch (position) {
    case PageNumberPosition::bottomLeft:
    case PageNumberPosition::topLeft:
        return Qt::AlignLeft;
    case PageNumberPosition::bottomCenter:
    case PageNumberPosition::topCenter:
        return Qt::AlignHCenter;
    case PageNumberPosition::bottomRight:
    case PageNumberPosition::topRight:
        return Qt::AlignRight;
    }
    // A value outside the enumerators falls back to centred.
    return Qt::AlignHCenter;
}

} // namespace PageNumberPositions

namespace PageNumberFormats {

const QList<PageNumberFormat> &allCases()
{
    static const QList<PageNumberFormat> cases{PageNumberFormat::plain, PageNumberFormat::pageN,
                                               PageNumberFormat::ofTotal, PageNumberFormat::slash};
    return cases;
}

QString toString(PageNumberFormat format)
{
    switch (format) {
    case PageNumberFormat::plain:
        return QStringLiteral("plain");
    case PageNumberFormat::pageN:
        return QStringLiteral("pageN");
    case PageNumberFormat::ofTotal:
        return QStringLiteral("ofTotal");
    case PageNumberFormat::slash:
        return QStringLiteral("slash");
    }
    return {};
}

// An unknown key gives nullopt rather than a default, so the caller decides what to fall back to.
std::optional<PageNumberFormat> fromString(const QString &rawValue) { return parse(allCases(), &toString, rawValue); }

QString title(PageNumberFormat format)
{
    switch (format) {
    case PageNumberFormat::plain:
        return QStringLiteral("1");
    case PageNumberFormat::pageN:
        return QStringLiteral("Page 1");
    case PageNumberFormat::ofTotal:
        return QStringLiteral("1 of N");
    case PageNumberFormat::slash:
        return QStringLiteral("1 / N");
    }
    return {};
}

// Both numbers are printed as given, with no check that number is at most last. The plain and
// pageN formats ignore last.
QString string(PageNumberFormat format, qint64 number, qint64 last)
{
    switch (format) {
    case PageNumberFormat::plain:
        return QString::number(number);
    case PageNumberFormat::pageN:
        return QStringLiteral("Page %1").arg(number);
    case PageNumberFormat::ofTotal:
        // Each arg call fills the lowest-numbered marker left, so number must come before last: 7
        // then 12 gives "7 of 12". The inserted digits hold no percent sign, so the second call
        // cannot mistake them for a marker.
        return QStringLiteral("%1 of %2").arg(number).arg(last);
    case PageNumberFormat::slash:
        return QStringLiteral("%1 / %2").arg(number).arg(last);
    }
    return {};
}

} // namespace PageNumberFormats

namespace PageNumberSizes {

const QList<PageNumberSize> &allCases()
{
    static const QList<PageNumberSize> cases{PageNumberSize::small, PageNumberSize::medium, PageNumberSize::large};
    return cases;
}

QString toString(PageNumberSize size)
{
    switch (size) {
    case PageNumberSize::small:
        return QStringLiteral("small");
    case PageNumberSize::medium:
        return QStringLiteral("medium");
    case PageNumberSize::large:
        return QStringLiteral("large");
    }
    return {};
}

std::optional<PageNumberSize> fromString(const QString &rawValue) { return parse(allCases(), &toString, rawValue); }

QString title(PageNumberSize size)
{
    // The label is derived from the key, "small" becoming "S" + "mall", so changing a key in
    // toString also changes what is displayed.
    const QString raw = toString(size);
    return raw.left(1).toUpper() + raw.mid(1);
}

int points(PageNumberSize size)
{
    switch (size) {
    case PageNumberSize::small:
        return 9;
    case PageNumberSize::medium:
        return 11;
    case PageNumberSize::large:
        return 14;
    }
    // The fallback equals the medium size, which is also the default in PageNumberOptions.
    return 11;
}

} // namespace PageNumberSizes
