#include "UI/Components/TimecodeField.h"

#include "Util/Format.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TypedCase {
    const char *typed;
    std::optional<double> committed; // none: the shown value comes back
};

class TimecodeFieldCommit : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TimecodeFieldCommit, ReturnCommitsATimeOrRestoresTheValue)
{
    std::optional<double> committed;
    TimecodeField field([&](double seconds) { committed = seconds; });
    field.setSeconds(12.5);
    field.setText(QString::fromUtf8(GetParam().typed));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(committed, GetParam().committed);
    EXPECT_EQ(field.text(), GetParam().committed ? QString::fromUtf8(GetParam().typed) : Format::timecode(12.5));
}

INSTANTIATE_TEST_SUITE_P(Texts, TimecodeFieldCommit,
                         ::testing::Values(TypedCase{"1:30", 90.0}, TypedCase{"90", 90.0}, TypedCase{" 0:05.5\t", 5.5},
                                           TypedCase{"1::2", std::nullopt}, TypedCase{"abc", std::nullopt},
                                           TypedCase{"", std::nullopt}, TypedCase{":5", std::nullopt},
                                           TypedCase{"5:", std::nullopt}));

TEST(TimecodeField, ShowsTheValueAndLeavesTypingAloneWhileFocused)
{
    QWidget window;
    TimecodeField field({}, &window);
    EXPECT_EQ(field.placeholderText(), QStringLiteral("0:00.00"));
    EXPECT_EQ(field.text(), Format::timecode(0));
    field.setSeconds(61);
    EXPECT_EQ(field.text(), Format::timecode(61));

    window.show();
    QApplication::setActiveWindow(&window);
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }, 5000));
    field.setText(QStringLiteral("1:4"));
    field.setSeconds(70);
    EXPECT_EQ(field.text(), QStringLiteral("1:4"));
    EXPECT_EQ(field.seconds(), 70);
}

} // namespace
