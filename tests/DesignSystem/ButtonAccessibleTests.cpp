// The kit's buttons as assistive technology meets them: what they read as, and an action that clicks them
// exactly as a person's click does, so an owner listening to `clicked` hears every way of choosing.

#include "DesignSystem/Kit/Button.h"

#include <QAccessible>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct ButtonCase {
    const char *name;
    bool checkable;
    bool exclusive;
    QAccessible::Role role;
    QString action;
};

class ButtonAccessible : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonAccessible, ReadsAsItsKindAndItsActionClicksOnce)
{
    const ButtonCase &c = GetParam();
    pv::Button button;
    button.setText(QStringLiteral("&Save && close"));
    button.setCheckable(c.checkable);
    button.setExclusiveChoice(c.exclusive);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), c.role);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Save & close")) << "the text without mnemonic marks";
    EXPECT_EQ(element->state().checkable, c.checkable);
    QAccessibleActionInterface *actions = element->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    EXPECT_EQ(actions->actionNames().constFirst(), c.action);

    actions->doAction(c.action);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(button.isChecked(), c.checkable) << "the check moves as a click moves it";
    EXPECT_EQ(element->state().checked, c.checkable);

    // A button that takes no clicks takes no action either.
    button.setEnabled(false);
    EXPECT_FALSE(element->actionInterface()->actionNames().contains(c.action));
    element->actionInterface()->doAction(c.action);
    EXPECT_EQ(clicked.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonAccessible,
    ::testing::Values(ButtonCase{"Push", false, false, QAccessible::Button, QAccessibleActionInterface::pressAction()},
                      ButtonCase{"Toggle", true, false, QAccessible::CheckBox, QAccessibleActionInterface::toggleAction()},
                      ButtonCase{"OneOfAGroup", true, true, QAccessible::RadioButton, QAccessibleActionInterface::toggleAction()}),
    [](const ::testing::TestParamInfo<ButtonCase> &info) { return std::string(info.param.name); });

} // namespace
