/*
 * Sums up a drag from its counts per kind and its count of items of unknown kind.
 */
#include "App/DragInfo.h"

#include <QStringList>

std::optional<FileKind> DragInfo::dominantKind() const
{
    std::optional<FileKind> dominant;
    int highest = 0;
    // The map iterates in declaration order, so only a strictly higher count replaces an earlier kind.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The first kind is taken even with a count of 0, which `> highest` alone would refuse.
        // Counts of 2, 3 and 3 give the second kind.
        if (!dominant || it.value() > highest) {
            dominant = it.key();
            highest = it.value();
        }
    }
    return dominant;
}

int DragInfo::totalAcceptable() const
{
    int total = unknownAcceptable;
    for (int count : counts)
        total += count;
    return total;
}

bool DragInfo::hasAcceptable() const
{
    return !counts.isEmpty() || unknownAcceptable >= 1;
}

QString DragInfo::kindDescription() const
{
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts.append(FileKinds::label(it.key(), it.value()));
    return parts.join(QStringLiteral(", "));
}
