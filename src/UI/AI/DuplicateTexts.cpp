/*
 * Builds the screen's sentences by filling counts into fixed patterns. The nouns that need a
 * singular go through counted(), directly or by way of duplicates(), so one rule decides their
 * form wherever they appear; byte amounts are worded by Format::bytes().
 */
#include "UI/AI/DuplicateTexts.h"

#include "Util/Format.h"

#include <algorithm>
#include <cmath>

namespace DuplicateTexts {

namespace {

// Just 1 takes the singular: 0 gives "0 duplicates", 1 gives "1 duplicate".
QString counted(int count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString duplicates(int count)
{
    return counted(count, QStringLiteral("duplicate"), QStringLiteral("duplicates"));
}

} // namespace

QString summaryLine(int fileCount, int duplicateCount, int setCount, qint64 reclaimableBytes)
{
    // The file count fills %1 first; the call with three texts then fills %2 to %4 in one pass, so
    // an inserted text is not itself searched for place markers.
    return QStringLiteral("%1 photos scanned · %2 in %3 · ~%4 can be freed")
        .arg(fileCount)
        .arg(duplicates(duplicateCount), counted(setCount, QStringLiteral("set"), QStringLiteral("sets")),
             Format::bytes(reclaimableBytes));
}

QString noDuplicatesLine(int fileCount)
{
    return QStringLiteral("All %1 photos look unique. Scan somewhere else to keep looking.").arg(fileCount);
}

QString analyzingLine(double progress, int fileCount)
{
    // A progress that is not finite becomes 0, since clamp() would let NaN through and its
    // conversion to int is undefined. Flooring means 0.999 reads 99%, and 100% appears at 1.0
    // alone.
    const double clamped = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    return QStringLiteral("%1% · %2 photos scanned").arg(int(std::floor(clamped * 100))).arg(fileCount);
}

QString groupHeading(int duplicateCount)
{
    return QStringLiteral("keep 1, remove %1").arg(duplicateCount);
}

QString movedTitle(int movedCount)
{
    return QStringLiteral("Moved %1 to the Trash").arg(duplicates(movedCount));
}

QString freedLine(qint64 freedBytes, int failedCount)
{
    QString line = QStringLiteral("Freed ~%1").arg(Format::bytes(freedBytes));
    if (failedCount >= 1)
        line += QStringLiteral(" · %1 couldn't be moved").arg(failedCount);
    return line;
}

QString mainTitle(DedupeAction action, int keepCount, int duplicateCount)
{
    // The two actions count different things: saving names the photos kept, anything else the
    // duplicates that go.
    if (action == DedupeAction::saveUnique)
        return QStringLiteral("Save %1").arg(counted(keepCount, QStringLiteral("photo"), QStringLiteral("photos")));
    return QStringLiteral("Trash %1").arg(duplicates(duplicateCount));
}

QString resultCaption(int duplicateCount, int setCount)
{
    return QStringLiteral("%1 in %2").arg(duplicates(duplicateCount), counted(setCount, QStringLiteral("set"), QStringLiteral("sets")));
}

QString confirmTitle(int duplicateCount)
{
    return QStringLiteral("Move %1 to the Trash?").arg(duplicates(duplicateCount));
}

} // namespace DuplicateTexts
