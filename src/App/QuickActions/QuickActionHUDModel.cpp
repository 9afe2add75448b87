/*
 * Builds the finished texts and symbols the HUD shows, one builder for each phase, with `fileWord`
 * shared by the running and done headlines.
 */
#include "App/QuickActions/QuickActionHUDModel.h"

QString QuickActionHUDModel::fileWord(int count)
{
    // Only exactly 1 takes the singular, so 0 gives "0 files".
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

QuickActionHUDModel QuickActionHUDModel::running(QuickAction action, int count, double progress)
{
    // The values fill the struct by position, so reordering its fields means reordering them here
    // too.
    return {QStringLiteral("%1 %2\u2026").arg(QuickActions::runningVerb(action), fileWord(count)), std::nullopt,
            QuickActions::symbol(action), Phase::running, progress};
}

QuickActionHUDModel QuickActionHUDModel::done(int successCount)
{
    return {QStringLiteral("%1 ready").arg(fileWord(successCount)),
            QStringLiteral("Saved to Downloads \u203A Pellovane \u00B7 your originals are untouched"),
            QStringLiteral("checkmark.circle.fill"), Phase::done, 0};
}

QuickActionHUDModel QuickActionHUDModel::failed(const QString &detail)
{
    return {QStringLiteral("Couldn't finish"), detail, QStringLiteral("exclamationmark.triangle.fill"),
            Phase::failed, 0};
}
