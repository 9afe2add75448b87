/*
 * Checks how saved window frames, kept as text of four or eight numbers, are brought back onto the
 * visible part of a screen. A parameterised table feeds single values through clampedFrames, which
 * returns just the entries it would change, and further tests cover which keys count as frames and
 * how the text is encoded. The last test works on a real INI file, where clampSavedFrames applies
 * the same rewriting to a settings store.
 */
#include "App/WindowFrameSanitizer.h"

#include "Support/TestSandbox.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Spans x 0 to 1440 and y 25 to 900. A replacement frame is at most 1240 by 780 and is centred in
// it: x = (1440 - 1240) / 2 = 100 and y = 25 + (875 - 780) / 2 = 72.5.
const QRectF dockedScreen(0, 25, 1440, 875);
const QString key = WindowFrameSanitizer::mainFrameKey;

struct FrameCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold no
    // spaces.
    const char *name;
    QRectF visible;
    // A QVariant rather than a string, so that a value which is not text, such as the number 42,
    // can be a case.
    QVariant stored;
    std::optional<QString> rewritten; // none: left as it was
};

class WindowFrameSanitizerTable : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WindowFrameSanitizerTable, RewritesOnlyFramesThatDoNotFit)
{
    const FrameCase &c = GetParam();
    const QHash<QString, QString> result = WindowFrameSanitizer::clampedFrames({{key, c.stored}}, c.visible);
    if (c.rewritten) {
        EXPECT_EQ(result, (QHash<QString, QString>{{key, *c.rewritten}}));
    } else {
        EXPECT_TRUE(result.isEmpty()) << result.value(key).toStdString();
    }
}

// An overhang of 640.5 + 800 - 1440 = 0.5 is tolerated, while 642 + 800 - 1440 = 2 is not. A
// rewritten value keeps its form: eight numbers give eight, four give four, and "0 x 0 3000 2000
// 0x1" counts as four once its words are dropped.
INSTANTIATE_TEST_SUITE_P(
    Frames, WindowFrameSanitizerTable,
    ::testing::Values(
        FrameCase{"FitsWithTrailingSpace", dockedScreen, QStringLiteral("100 100 800 600 0 0 1440 900 "), std::nullopt},
        // The width test is strict; 72.5 rounds away from zero; the visible area replaces the saved screen.
        FrameCase{"AsWideAsTheScreen", dockedScreen, QStringLiteral("0 25 1440 600 0 0 1440 900"),
                  QStringLiteral("100 73 1240 780 0 25 1440 875")},
        FrameCase{"HalfAPointOverTheRightEdge", dockedScreen, QStringLiteral("640.5 100 800 600"), std::nullopt},
        FrameCase{"TwoPointsOverTheRightEdge", dockedScreen, QStringLiteral("642 100 800 600"),
                  QStringLiteral("100 73 1240 780")},
        FrameCase{"TwoPointsOverTheTopEdge", dockedScreen, QStringLiteral("100 23 800 600 0 0 1440 900"),
                  QStringLiteral("100 73 1240 780 0 25 1440 875")},
        FrameCase{"OnASecondScreen", dockedScreen, QStringLiteral("-1920 100 800 600 -1920 0 1920 1080"),
                  QStringLiteral("100 73 1240 780 0 25 1440 875")},
        FrameCase{"FourNumbersOnASmallScreen", QRectF(0, 0, 1280, 720), QStringLiteral("0 0 3000 2000"),
                  QStringLiteral("20 0 1240 720")},
        FrameCase{"WordsBetweenNumbersAreDropped", dockedScreen, QStringLiteral("0 x 0 3000 2000 0x1"),
                  QStringLiteral("100 73 1240 780")},
        FrameCase{"Empty", dockedScreen, QStringLiteral(""), std::nullopt},
        FrameCase{"AWord", dockedScreen, QStringLiteral("big"), std::nullopt},
        FrameCase{"ThreeNumbers", dockedScreen, QStringLiteral("0 0 3000"), std::nullopt},
        FrameCase{"NotText", dockedScreen, QVariant(42), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WindowFrameSanitizer, LooksOnlyAtWindowFrameKeys)
{
    // The entries share one oversized value, so the key alone decides which are rewritten.
    const QVariantMap entries{{QStringLiteral("window/mainFrame"), QStringLiteral("0 0 3000 2000")},
                              {QStringLiteral("window/settingsFrame"), QStringLiteral("0 0 3000 2000")},
                              {QStringLiteral("mainFrame"), QStringLiteral("0 0 3000 2000")},
                              {QStringLiteral("window/size"), QStringLiteral("0 0 3000 2000")}};
    const auto result = WindowFrameSanitizer::clampedFrames(entries, dockedScreen);
    EXPECT_EQ(QSet<QString>(result.keyBegin(), result.keyEnd()),
              (QSet<QString>{QStringLiteral("window/mainFrame"), QStringLiteral("window/settingsFrame")}));
}

TEST(WindowFrameSanitizer, EncodesAndDecodesAFrameWithItsScreen)
{
    const QString value = WindowFrameSanitizer::encode(QRect(-5, 30, 1000, 700), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(value, QStringLiteral("-5 30 1000 700 0 0 1920 1080"));
    EXPECT_EQ(WindowFrameSanitizer::decode(value), QRect(-5, 30, 1000, 700));
    EXPECT_FALSE(WindowFrameSanitizer::decode(QStringLiteral("1 2 3")));
}

class WindowFrameSanitizerStore : public TestSandbox {};

TEST_F(WindowFrameSanitizerStore, RewritesTheSettingsStoreAndLeavesItAloneWithoutAScreen)
{
    QSettings settings(path("settings.ini"), QSettings::IniFormat);
    settings.setValue(key, QStringLiteral("0 0 3000 2000 0 0 3000 2000"));
    settings.setValue(QStringLiteral("other"), QStringLiteral("0 0 3000 2000"));

    // Runs while the stored frame is still too big: after the clamp below it would fit, and this
    // check would prove nothing.
    WindowFrameSanitizer::clampSavedFrames(settings, std::nullopt);
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("0 0 3000 2000 0 0 3000 2000"));

    WindowFrameSanitizer::clampSavedFrames(settings, QRect(0, 25, 1440, 875));
    settings.sync();
    QSettings reread(path("settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(reread.value(key).toString(), QStringLiteral("100 73 1240 780 0 25 1440 875"));
    EXPECT_EQ(reread.value(QStringLiteral("other")).toString(), QStringLiteral("0 0 3000 2000"));
}

} // namespace
