/*
 * Turns an activity or a single figure into the wording of the quick-action cards. The functions
 * share no state and don't call one another, so each can be changed alone. An empty string from
 * failuresLine() or waiting() means there is nothing to say, and DonePanel leaves out its failures
 * label on that basis.
 */
#include "UI/QuickActions/FileManagerHUDCopy.h"

#include "Util/Format.h"

#include <cmath>

namespace FileManagerHUDCopy {

QString headline(const QuickActionCenter::Activity &activity)
{
    // There is no default label, so a compiler can warn when a new action lacks its wording; a
    // value outside the enumeration falls through to the empty string.
    switch (activity.action) {
    case QuickAction::compressVideo: return QStringLiteral("Compressing for WhatsApp");
    case QuickAction::makeGif: return QStringLiteral("Making a GIF");
    case QuickAction::compressImage: return QStringLiteral("Compressing");
    case QuickAction::mergePdfs: return QStringLiteral("Merging PDFs");
    case QuickAction::convertToMP4:
    case QuickAction::heicToJpg:
    case QuickAction::makeSearchablePdf:
    case QuickAction::addSubtitles: return QuickActions::runningVerb(activity.action);
    }
    return {};
}

QString filesLine(const QuickActionCenter::Activity &activity)
{
    if (activity.count < 2)
        return activity.file.displayName();
    // The named file is part of the count: three files read as the first one's name "and 2 more".
    return QStringLiteral("%1 and %2 more").arg(activity.file.displayName()).arg(activity.count - 1);
}

QString doneTitle(const QuickActionCenter::Activity &activity)
{
    if (activity.count < 2)
        return activity.file.displayName();
    return QStringLiteral("%1 files").arg(activity.count);
}

QString result(const QuickActionCenter::Activity &activity)
{
    const QString saved = QStringLiteral("saved to Downloads");
    // Falls back to the short text when either size is unknown or the size before is zero or
    // negative.
    if (!activity.beforeBytes || !activity.afterBytes || *activity.beforeBytes < 1)
        return saved;
    // A negative size after is shown as zero bytes. One arg() call fills all three places in a
    // single pass.
    return QStringLiteral("%1 \u2192 %2 \u00B7 %3")
        .arg(Format::bytes(*activity.beforeBytes), Format::bytes(std::max<qint64>(0, *activity.afterBytes)), saved);
}

QString failuresLine(const QuickActionCenter::Activity &activity)
{
    if (activity.failedCount <= 0)
        return {};
    if (activity.failedCount == 1)
        return QStringLiteral("1 file couldn't be finished");
    return QStringLiteral("%1 files couldn't be finished").arg(activity.failedCount);
}

QString percent(double progress)
{
    // lround() has no defined result for infinity or NaN, so those become 0 first. 0.125 gives
    // 12.5 and reads "13%"; nothing is clamped, so 1.2 reads "120%".
    const double scaled = std::isfinite(progress) ? progress * 100.0 : 0.0;
    return QStringLiteral("%1%").arg(std::lround(scaled));
}

QString timeLeft(double seconds)
{
    return Format::duration(seconds) + QStringLiteral(" left \u00B7");
}

QString waiting(int count)
{
    if (count <= 0)
        return {};
    return QStringLiteral("%1 more waiting").arg(count);
}

} // namespace FileManagerHUDCopy
