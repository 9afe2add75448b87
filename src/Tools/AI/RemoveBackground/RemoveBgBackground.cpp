/*
 * Maps each background choice to its stored text, its picker wording and its fill colour.
 * `fromString` finds a value by running `toString` over `allCases()`, so reading and writing share
 * one spelling.
 */
#include "Tools/AI/RemoveBackground/RemoveBgBackground.h"

namespace RemoveBgBackgrounds {

const QList<RemoveBgBackground> &allCases()
{
    // A new enumerator has to be added here by hand as well: one left out could be written by
    // `toString` but not read back by `fromString`.
    static const QList<RemoveBgBackground> cases{RemoveBgBackground::transparent, RemoveBgBackground::white,
                                                 RemoveBgBackground::black};
    return cases;
}

QString toString(RemoveBgBackground background)
{
    switch (background) {
    case RemoveBgBackground::transparent:
        return QStringLiteral("transparent");
    case RemoveBgBackground::white:
        return QStringLiteral("white");
    case RemoveBgBackground::black:
        return QStringLiteral("black");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return QStringLiteral("transparent");
}

std::optional<RemoveBgBackground> fromString(const QString &rawValue)
{
    for (const RemoveBgBackground background : allCases()) {
        // The match is exact, case included: "white" gives `white`, while "White" gives nothing.
        if (toString(background) == rawValue)
            return background;
    }
    return std::nullopt;
}

QString title(RemoveBgBackground background)
{
    switch (background) {
    case RemoveBgBackground::transparent:
        return QStringLiteral("Transparent");
    case RemoveBgBackground::white:
        return QStringLiteral("White");
    case RemoveBgBackground::black:
        return QStringLiteral("Black");
    }
    return QStringLiteral("Transparent");
}

QString subtitle(RemoveBgBackground background)
{
    switch (background) {
    case RemoveBgBackground::transparent:
        return QStringLiteral("A PNG with a see-through background");
    case RemoveBgBackground::white:
        return QStringLiteral("Place the subject on solid white");
    case RemoveBgBackground::black:
        return QStringLiteral("Place the subject on solid black");
    }
    return {};
}

std::optional<QColor> color(RemoveBgBackground background)
{
    switch (background) {
    case RemoveBgBackground::transparent:
        // No colour is different from black: the caller has to test the optional before it fills
        // anything.
        return std::nullopt;
    case RemoveBgBackground::white:
        return QColor(255, 255, 255);
    case RemoveBgBackground::black:
        return QColor(0, 0, 0);
    }
    return std::nullopt;
}

} // namespace RemoveBgBackgrounds
