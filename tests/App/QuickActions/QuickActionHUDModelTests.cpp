/*
 * Pins the values that running(), done() and failed() build, from texts and symbol to phase and
 * progress, and how equality treats them. No centre or job is involved, so the exact wording is
 * checked in isolation.
 */
#include "App/QuickActions/QuickActionHUDModel.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickActionHUDModel, FileWordsAreSingularForOneAndPlainDigitsOtherwise)
{
    // Only 1 is singular, so 0 takes the plural, and 12345 gets no thousands separator.
    const std::pair<int, const char *> cases[] = {{1, "1 file"}, {2, "2 files"}, {0, "0 files"}, {12345, "12345 files"}};
    for (const auto &[count, word] : cases)
        EXPECT_EQ(QuickActionHUDModel::fileWord(count), QString::fromUtf8(word)) << count;
}

TEST(QuickActionHUDModel, TheThreePanelsCarryTheirTexts)
{
    const QuickActionHUDModel gif = QuickActionHUDModel::running(QuickAction::makeGif, 1, 0.3);
    EXPECT_EQ(gif.headline, QStringLiteral("Making a GIF from 1 file\u2026"));
    EXPECT_EQ(gif.symbol, QStringLiteral("photo.stack"));
    EXPECT_FALSE(gif.detail.has_value());
    EXPECT_EQ(gif.phase, QuickActionHUDModel::Phase::running);
    EXPECT_DOUBLE_EQ(gif.progress, 0.3);
    // The headline joins the action's verb to the file word, here "Compressing" and "12 files".
    EXPECT_EQ(QuickActionHUDModel::running(QuickAction::compressImage, 12, 0).headline,
              QStringLiteral("Compressing 12 files\u2026"));

    EXPECT_EQ(QuickActionHUDModel::done(1).headline, QStringLiteral("1 file ready"));
    const QuickActionHUDModel three = QuickActionHUDModel::done(3);
    EXPECT_EQ(three.headline, QStringLiteral("3 files ready"));
    EXPECT_EQ(three.detail, QStringLiteral("Saved to Downloads \u203A Pellovane \u00B7 your originals are untouched"));
    EXPECT_EQ(three.symbol, QStringLiteral("checkmark.circle.fill"));

    const QuickActionHUDModel failed = QuickActionHUDModel::failed(QStringLiteral("Why."));
    EXPECT_EQ(failed.headline, QStringLiteral("Couldn't finish"));
    EXPECT_EQ(failed.detail, QStringLiteral("Why."));
    EXPECT_EQ(failed.symbol, QStringLiteral("exclamationmark.triangle.fill"));
}

TEST(QuickActionHUDModel, RunningValuesCompareByProgressAndPhasesNeverMix)
{
    EXPECT_EQ(QuickActionHUDModel::running(QuickAction::compressVideo, 2, 0.25),
              QuickActionHUDModel::running(QuickAction::compressVideo, 2, 0.25));
    EXPECT_NE(QuickActionHUDModel::running(QuickAction::compressVideo, 2, 0.25),
              QuickActionHUDModel::running(QuickAction::compressVideo, 2, 0.5));
    // Starts from a failed model and takes over the headline, detail and symbol of a done one.
    // What is left from failed(), the phase above all, must still make the two unequal, so
    // comparing the visible texts would not be enough.
    QuickActionHUDModel lookalike = QuickActionHUDModel::failed(QStringLiteral("x"));
    lookalike.headline = QuickActionHUDModel::done(1).headline;
    lookalike.detail = QuickActionHUDModel::done(1).detail;
    lookalike.symbol = QuickActionHUDModel::done(1).symbol;
    EXPECT_NE(lookalike, QuickActionHUDModel::done(1));
}

} // namespace
