#pragma once

#include "Tools/AI/FindDuplicates/FindDuplicatesOptions.h"

#include <QString>

#include <optional>

/// The sentences of the find-duplicates screen and strip, from the counts they show. Pure; any thread.
namespace DuplicateTexts {

/// "5 photos scanned · 1 duplicate in 1 set · ~2.1 MB can be freed" (the words photos stay plural).
QString summaryLine(int fileCount, int duplicateCount, int setCount, qint64 reclaimableBytes);
/// "All 5 photos look unique. Scan somewhere else to keep looking."
QString noDuplicatesLine(int fileCount);
/// "42% · 5 photos scanned": the progress truncated to a whole percent.
QString analyzingLine(double progress, int fileCount);
/// "keep 1, remove 2".
QString groupHeading(int duplicateCount);
/// "Moved 2 duplicates to the Trash".
QString movedTitle(int movedCount);
/// "Freed ~2.1 MB", with " · 1 couldn't be moved" when any stayed.
QString freedLine(qint64 freedBytes, int failedCount);
/// The strip's main title: "Save 5 photos", "Save 1 photo", "Trash 3 duplicates", "Trash 1 duplicate".
QString mainTitle(DedupeAction action, int keepCount, int duplicateCount);
/// The strip's result caption: "3 duplicates in 2 sets", "1 duplicate in 1 set".
QString resultCaption(int duplicateCount, int setCount);
/// "Move 2 duplicates to the Trash?".
QString confirmTitle(int duplicateCount);

} // namespace DuplicateTexts
