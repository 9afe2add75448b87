// Every view test draws as the application does: its style, the light palette, animations applied at once.

#include "DesignSystem/Appearance.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Style.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class DesignEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        QApplication::setStyle(new pv::Style);
        QApplication::setPalette(pv::Appearance::makePalette(false));
        pv::Animator::setInstant(true);
    }
};

[[maybe_unused]] const auto *const registered = ::testing::AddGlobalTestEnvironment(new DesignEnvironment);

} // namespace
