/*
 * Pins the raw string of each quick action, the order of allCases(), and the way back through
 * fromString.
 */
#include "App/QuickActions/QuickAction.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickAction, RawValuesAreTheCaseNamesAndMatchExactly)
{
    QStringList raw;
    for (QuickAction action : QuickActions::allCases()) {
        raw.append(QuickActions::toString(action));
        EXPECT_EQ(QuickActions::fromString(raw.last()), action);
    }
    EXPECT_EQ(raw, (QStringList{"compressVideo", "convertToMP4", "makeGif", "heicToJpg", "compressImage",
                                "mergePdfs", "makeSearchablePdf", "addSubtitles"}));
    // Matching is case-sensitive, and a null string gives no action rather than a default one.
    EXPECT_FALSE(QuickActions::fromString(QStringLiteral("CompressVideo")));
    EXPECT_FALSE(QuickActions::fromString(QString()));
}

} // namespace
