#pragma once

#include "App/QuickActions/QuickActionCenter.h"

#include <QString>

/// The texts of the quick-action HUD's cards, from the centre's activity. Pure; any thread.
namespace FileManagerHUDCopy {

/// What the running card says it does ("Compressing for WhatsApp").
QString headline(const QuickActionCenter::Activity &activity);
/// The running card's files: the file's name, or "<name> and <n> more".
QString filesLine(const QuickActionCenter::Activity &activity);
/// The done card's title: the file's name, or "<count> files".
QString doneTitle(const QuickActionCenter::Activity &activity);
/// "<before> → <after> · saved to Downloads" when both sizes are known and the size before is at least a
/// byte, else "saved to Downloads".
QString result(const QuickActionCenter::Activity &activity);
/// "1 file couldn't be finished" or "<n> files couldn't be finished"; empty when nothing failed.
QString failuresLine(const QuickActionCenter::Activity &activity);
/// The progress as a whole percentage, halves away from zero ("13%"); anything not finite reads "0%".
QString percent(double progress);
/// "<duration> left ·".
QString timeLeft(double seconds);
/// "1 more waiting", "<n> more waiting"; empty for none.
QString waiting(int count);

} // namespace FileManagerHUDCopy
