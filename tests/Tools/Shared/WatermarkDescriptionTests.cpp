/*
 * Checks the value types that describe a watermark: the spec with its logo and text layers, their
 * placement, the text colour and the font design. Single tests cover the defaults, the names of
 * the designs, equality and hashing. Two table-driven suites feed rows to hasAnything() and
 * clamped(), so a new case there is a new row and not a new test. Only values are compared here:
 * no image is loaded and nothing is drawn.
 */
#include "Tools/Shared/WatermarkDescription.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(WatermarkSpecTests, NewSpecHasTheDefaultLayersAndNothingToDraw)
{
    const WatermarkSpec spec;
    EXPECT_FALSE(spec.logoURL.has_value());
    EXPECT_FALSE(spec.logoEnabled);
    // The four numbers are centre x, centre y, size and opacity, in that order; the clamp cases
    // below rely on the same order.
    EXPECT_EQ(spec.logoPlacement, (WatermarkPlacement{0.8, 0.85, 0.22, 0.9}));
    // Qt treats a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(spec.text, QString());
    EXPECT_EQ(spec.textColor, RGBAColor::white());
    EXPECT_FALSE(spec.textEnabled);
    EXPECT_TRUE(spec.textBold);
    EXPECT_FALSE(spec.textItalic);
    EXPECT_EQ(spec.textDesign, WatermarkFontDesign::system);
    EXPECT_EQ(spec.textPlacement, (WatermarkPlacement{0.5, 0.9, 0.05, 0.95}));
    EXPECT_FALSE(spec.hasAnything());
    EXPECT_EQ(WatermarkSpec::nothingToDrawMessage(), QStringLiteral("Add a logo or some text to use as the watermark."));
}

struct HasAnythingCase {
    const char *name;
    bool logoEnabled;
    // Says whether a URL is set at all, not whether its file can be opened.
    bool hasURL;
    bool textEnabled;
    const char *text;
    bool expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const HasAnythingCase &c, std::ostream *os)
{
    *os << c.name;
}

class WatermarkSpecHasAnything : public ::testing::TestWithParam<HasAnythingCase> {};

TEST_P(WatermarkSpecHasAnything, CountsOnlyEnabledLayersWithContent)
{
    const HasAnythingCase &c = GetParam();
    WatermarkSpec spec;
    spec.logoEnabled = c.logoEnabled;
    // Without this the optional stays empty, which is the state that the "WithoutURL" row needs.
    if (c.hasURL)
        spec.logoURL = QUrl::fromLocalFile(QStringLiteral("/nowhere/deleted-logo.png"));
    spec.textEnabled = c.textEnabled;
    spec.text = QString::fromUtf8(c.text);
    EXPECT_EQ(spec.hasAnything(), c.expected);
}

// BothEmpty switches on both layers but gives neither any content: no URL, and text that is only a
// line break. The expected false shows that two enabled but empty layers don't add up to something
// to draw.
INSTANTIATE_TEST_SUITE_P(
    Cases, WatermarkSpecHasAnything,
    ::testing::Values(HasAnythingCase{"LogoEnabledWithoutURL", true, false, false, "", false},
                      HasAnythingCase{"LogoURLButDisabled", false, true, false, "", false},
                      // Counts before the file is known to be readable (it does not even exist here).
                      HasAnythingCase{"LogoEnabledWithURL", true, true, false, "", true},
                      HasAnythingCase{"TextOnlySpacesAndBreaks", false, false, true, "  \n\t \r\n ", false},
                      HasAnythingCase{"TextDisabled", false, false, false, "Hello", false},
                      HasAnythingCase{"TextEnabled", false, false, true, " Hello ", true},
                      HasAnythingCase{"BothEmpty", true, false, true, "\n", false}),
    [](const auto &info) { return std::string(info.param.name); });

struct ClampCase {
    const char *name;
    WatermarkPlacement placement;
    // These limits apply to the size alone. The centres and the opacity are held to 0 to 1
    // whatever is passed here.
    double minSize;
    double maxSize;
    WatermarkPlacement expected;
};

void PrintTo(const ClampCase &c, std::ostream *os)
{
    *os << c.name;
}

class WatermarkPlacementClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(WatermarkPlacementClamp, LimitsEachValueOnItsOwn)
{
    const ClampCase &c = GetParam();
    EXPECT_EQ(c.placement.clamped(c.minSize, c.maxSize), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatermarkPlacementClamp,
    ::testing::Values(
        ClampCase{"TextTooLarge", {0.5, 0.9, 0.5, 0.95}, 0.015, 0.3, {0.5, 0.9, 0.3, 0.95}},
        ClampCase{"LogoTooSmall", {0.8, 0.85, 0.01, 0.9}, 0.02, 0.9, {0.8, 0.85, 0.02, 0.9}},
        ClampCase{"CentresOutside", {-0.2, 1.3, 0.1, 0.5}, 0.02, 0.9, {0.0, 1.0, 0.1, 0.5}},
        ClampCase{"OpacityAboveOne", {0.2, 0.3, 0.1, 1.4}, 0.02, 0.9, {0.2, 0.3, 0.1, 1.0}},
        ClampCase{"OpacityBelowZero", {0.2, 0.3, 0.1, -0.1}, 0.02, 0.9, {0.2, 0.3, 0.1, 0.0}},
        ClampCase{"InsideUnchanged", {0.123, 0.456, 0.0789, 0.321}, 0.015, 0.3, {0.123, 0.456, 0.0789, 0.321}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WatermarkSpecTests, FontDesignsRoundTripOnlyTheirExactRawValues)
{
    // Stops the test on a wrong count, because the loop below indexes the cases from 0 to 3.
    ASSERT_EQ(WatermarkFontDesigns::allCases().size(), 4);
    // Both lists follow the order of allCases(), so reordering the designs means reordering these
    // too. Title and raw value can differ: "Sans" goes with "system".
    const QStringList titles{QStringLiteral("Sans"), QStringLiteral("Serif"), QStringLiteral("Rounded"),
                             QStringLiteral("Mono")};
    const QStringList raws{QStringLiteral("system"), QStringLiteral("serif"), QStringLiteral("rounded"),
                           QStringLiteral("monospaced")};
    for (int i = 0; i < 4; ++i) {
        const WatermarkFontDesign design = WatermarkFontDesigns::allCases().at(i);
        EXPECT_EQ(WatermarkFontDesigns::toString(design), raws.at(i));
        EXPECT_EQ(WatermarkFontDesigns::title(design), titles.at(i));
        EXPECT_EQ(WatermarkFontDesigns::fromString(raws.at(i)), design);
    }
    // The lookup is case-sensitive, and a near miss gives no value instead of falling back to a
    // default design.
    EXPECT_FALSE(WatermarkFontDesigns::fromString(QStringLiteral("Monospaced")).has_value());
    EXPECT_FALSE(WatermarkFontDesigns::fromString(QStringLiteral("mono")).has_value());
    EXPECT_FALSE(WatermarkFontDesigns::fromString(QString()).has_value());
}

TEST(WatermarkSpecTests, EqualityComparesEveryField)
{
    const WatermarkSpec base;
    EXPECT_EQ(base, WatermarkSpec());
    // One change for each field, to a value that differs from its default: textBold starts as
    // true, so it is set to false. A field added to the spec needs an entry here, or nothing
    // checks that equality looks at it.
    const std::vector<std::function<void(WatermarkSpec &)>> changes{
        [](WatermarkSpec &s) { s.logoURL = QUrl::fromLocalFile(QStringLiteral("/a.png")); },
        [](WatermarkSpec &s) { s.logoEnabled = true; },
        [](WatermarkSpec &s) { s.logoPlacement.opacity = 0.9000001; },
        [](WatermarkSpec &s) { s.text = QStringLiteral("x"); },
        [](WatermarkSpec &s) { s.textColor.alpha = 0.5; },
        [](WatermarkSpec &s) { s.textEnabled = true; },
        [](WatermarkSpec &s) { s.textBold = false; },
        [](WatermarkSpec &s) { s.textItalic = true; },
        [](WatermarkSpec &s) { s.textDesign = WatermarkFontDesign::serif; },
        [](WatermarkSpec &s) { s.textPlacement.centerX = 0.4; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy on each pass keeps the changes apart, so every inequality rests on a single
        // field.
        WatermarkSpec changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << "field " << i;
    }
}

TEST(WatermarkSpecTests, ColourAndPlacementHashFollowEquality)
{
    const RGBAColor red{1, 0, 0, 1};
    // Equal values must give equal hashes to work as QHash keys. Unequal values may collide, so no
    // test asks for different hashes.
    EXPECT_EQ(qHash(red), qHash(RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(RGBAColor::white().qColor(), QColor(255, 255, 255, 255));
    EXPECT_EQ(red.qColor(), QColor(255, 0, 0, 255));
    const WatermarkPlacement placement{0.1, 0.2, 0.3, 0.4};
    EXPECT_EQ(qHash(placement), qHash(WatermarkPlacement{0.1, 0.2, 0.3, 0.4}));
}

} // namespace
