#pragma once

#include <QList>
#include <QString>

namespace pv {

/// One case of an option enumeration as generic views show it: its stable id and its two texts.
struct Choice {
    QString id;
    QString title;
    QString subtitle;
    bool operator==(const Choice &) const = default;
};

/// Every case of an option enumeration as choices, in declaration order. The enumerations keep their
/// functions in a namespace of their own: `choices(SpeedPresets::allCases(), SpeedPresets::toString,
/// SpeedPresets::title, SpeedPresets::subtitle)`.
template <class E, class Id, class Title, class Subtitle>
QList<Choice> choices(const QList<E> &cases, Id id, Title title, Subtitle subtitle)
{
    QList<Choice> result;
    result.reserve(cases.size());
    for (const E value : cases)
        result.append(Choice{id(value), title(value), subtitle(value)});
    return result;
}

} // namespace pv
