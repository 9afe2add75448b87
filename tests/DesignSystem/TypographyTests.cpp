/*
 * Checks that type tokens turn into the right fonts, letter case, colours and digit widths. Most
 * tests build a Label and look at what it reports or paints, so they cover the label together with
 * its token. The colour test compares with the light variants of the palette and therefore starts
 * from a light one.
 */
#include "DesignSystem/Appearance.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Typography.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using pv::TypeToken;

// Paints on white with DrawChildren alone, which leaves out the widget's background; two results
// are equal when both their size and their painted pixels agree.
QImage rendered(pv::Label &label)
{
    label.resize(label.sizeHint() + QSize(4, 0));
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(Typography, DisplayXLIsBigBoldAndTight)
{
    const QFont font = pv::font(TypeToken::displayXL);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // Turns points back into pixels: at 96 dpi, 118 px is 88.5 pt, and 88.5 * 96 / 72 = 118.
    EXPECT_NEAR(font.pointSizeF() * dpi / 72.0, 118.0, 0.01);
    EXPECT_NEAR(font.letterSpacing(), -6.49, 1.0 / 64) << "Qt keeps spacing in 1/64 px";
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_EQ(font.family(), pv::appFamily());
}

TEST(Typography, CapitalTokensPaintCapitalsButKeepTheirText)
{
    for (const TypeToken token : {TypeToken::section, TypeToken::label, TypeToken::tag}) {
        pv::Label lower(QStringLiteral("heading"), token);
        pv::Label upper(QStringLiteral("HEADING"), token);
        EXPECT_EQ(lower.text(), QStringLiteral("heading"));
        // Equal images also mean equal size hints, so the layout measures the capitals and not the
        // stored text.
        EXPECT_EQ(rendered(lower), rendered(upper)) << int(token);
    }
    pv::Label body(QStringLiteral("heading"), TypeToken::body);
    pv::Label bodyUpper(QStringLiteral("HEADING"), TypeToken::body);
    EXPECT_NE(rendered(body), rendered(bodyUpper)) << "body paints the text as written";
}

TEST(Typography, TokenColoursBeatTheSurroundingForegroundOthersInheritIt)
{
    QWidget container;
    QPalette red = pv::Appearance::makePalette(false);
    red.setColor(QPalette::WindowText, Qt::red);
    container.setPalette(red);
    const std::pair<TypeToken, QColor> cases[] = {
        {TypeToken::body, Qt::red},
        {TypeToken::title, Qt::red},
        {TypeToken::caption, Palette::fg2.light},
        {TypeToken::label, Palette::fg3.light},
        {TypeToken::section, Palette::tertiaryLabel.light},
    };
    for (const auto &[token, expected] : cases) {
        // The container owns the labels and deletes them at the end of the test.
        auto *label = new pv::Label(QStringLiteral("text"), token, &container);
        EXPECT_EQ(label->effectiveColor(), expected) << int(token);
    }
    auto *explicitColour = new pv::Label(QStringLiteral("text"), TypeToken::caption, &container);
    explicitColour->setColor(Palette::error);
    EXPECT_EQ(explicitColour->effectiveColor(), Palette::error.light) << "an explicit colour beats the token's";
}

TEST(Typography, MonoDigitsKeepAFigureItsWidth)
{
    const auto width = [](TypeToken token, const QString &text, bool mono) {
        pv::Label label(text, token);
        label.setMonoDigits(mono);
        return label.sizeHint().width();
    };
    // Same length and same comma, so a difference in width can come from the digits alone.
    const QString ones = QStringLiteral("1,111"), eights = QStringLiteral("8,888");
    EXPECT_EQ(width(TypeToken::displayL, ones, false), width(TypeToken::displayL, eights, false));
    EXPECT_NE(width(TypeToken::body, ones, false), width(TypeToken::body, eights, false))
        << "the family's digits are proportional";
    EXPECT_EQ(width(TypeToken::body, ones, true), width(TypeToken::body, eights, true));
}

} // namespace
