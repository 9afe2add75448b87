/*
 * Drives a `TimecodeField` with key presses and clicks, and checks which seconds reach its
 * callback and which text it shows afterwards. The `TimecodeFieldCommit` cases press Return in a
 * lone field. The `TimecodeFieldFocus` cases need a second field in an active window, so that
 * focus has somewhere to go, and run once for each way of leaving. Their callback only records, so
 * the value set in `SetUp` stays the field's own.
 */
#include "UI/Components/TimecodeField.h"

#include "Util/Format.h"

#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Without `committed`, two things are expected: the callback is not called, and the text returns
// to the value set before.
struct TypedCase {
    const char *typed;
    std::optional<double> committed; // none: the shown value comes back
};

class TimecodeFieldCommit : public ::testing::TestWithParam<TypedCase> {};

// A committed text is expected to stay exactly as typed, blanks included, because the callback
// does not set the field again.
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

// "1:30" is 1 × 60 + 30 = 90, the same as a plain "90". Blanks around a time are accepted; an
// empty part on either side of a colon is not.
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
    // `hasFocus()` is true only in the active window, so the window is activated and the focus
    // waited for.
    QApplication::setActiveWindow(&window);
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }, 5000));
    field.setText(QStringLiteral("1:4"));
    // While focused, the new value is stored but must not overwrite the half-typed text.
    field.setSeconds(70);
    EXPECT_EQ(field.text(), QStringLiteral("1:4"));
    EXPECT_EQ(field.seconds(), 70);
}

enum class Leave { tab, click };

/// A field that records what it commits beside a second field, in an active window.
class TimecodeFieldFocus : public ::testing::TestWithParam<Leave> {
protected:
    void SetUp() override
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(field);
        row->addWidget(other);
        field->setSeconds(12.5);
        window.show();
        QApplication::setActiveWindow(&window);
        // A fatal failure in `SetUp` keeps the test body from running; in `enter` and `leave` it
        // ends only the helper.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void enter()
    {
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
    }
    // Key events count as the user's edits in a `QLineEdit`, which `setText` does not. Selecting
    // first makes the typing replace the old text.
    void typeOver(const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void leave()
    {
        if (GetParam() == Leave::tab)
            QTest::keyClick(field, Qt::Key_Tab);
        else
            QTest::mouseClick(other, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 5000));
    }

    // Declared before the fields, which take it as parent in their initialisers and are deleted
    // with it.
    QWidget window;
    QList<double> committed;
    TimecodeField *field = new TimecodeField([this](double seconds) { committed.append(seconds); }, &window);
    TimecodeField *other = new TimecodeField({}, &window);
};

TEST_P(TimecodeFieldFocus, LeavingAfterAnEditCommitsItOnce)
{
    enter();
    typeOver(QStringLiteral("1:30"));
    leave();
    EXPECT_EQ(committed, QList<double>{90.0});

    enter();
    typeOver(QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Return);
    leave();
    EXPECT_EQ(committed, (QList<double>{90.0, 7.0})) << "Return and the leaving that follows commit once";

    // "abc" adds no entry to the two before it. 12.5 comes back, not 7, since no one passed the
    // committed times to `setSeconds`.
    enter();
    typeOver(QStringLiteral("abc"));
    leave();
    EXPECT_EQ(committed.size(), 2);
    EXPECT_EQ(field->text(), Format::timecode(12.5)) << "what is not a time gives the shown value back";
}

TEST_P(TimecodeFieldFocus, LeavingUntouchedCommitsNothing)
{
    field->setSeconds(10.123); // shown rounded: committing the text would move the edge
    enter();
    leave();
    EXPECT_TRUE(committed.isEmpty());
}

// Escape is no key of the field's: the typed time stays, uncommitted, until the field is left.
TEST_P(TimecodeFieldFocus, EscapeKeepsTheTypingForTheLeaving)
{
    enter();
    typeOver(QStringLiteral("0:42"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(committed.isEmpty());
    EXPECT_EQ(field->text(), QStringLiteral("0:42"));
    EXPECT_TRUE(field->hasFocus());
    leave();
    EXPECT_EQ(committed, QList<double>{42.0});
}

// The suffix tells the two runs of a test apart by name.
INSTANTIATE_TEST_SUITE_P(Ways, TimecodeFieldFocus, ::testing::Values(Leave::tab, Leave::click),
                         [](const auto &info) { return info.param == Leave::tab ? "Tab" : "Click"; });

} // namespace
