#include "DesignSystem/Tokens/Palette.h"

#include <gtest/gtest.h>

namespace {

TEST(Palette, EachFileKindHasItsOwnTint)
{
    const std::pair<FileKind, Palette::FileTint> cases[] = {
        {FileKind::video, Palette::FileTint::video}, {FileKind::audio, Palette::FileTint::audio},
        {FileKind::image, Palette::FileTint::image}, {FileKind::pdf, Palette::FileTint::pdf},
        {FileKind::document, Palette::FileTint::document},
    };
    for (const auto &[kind, tint] : cases)
        EXPECT_EQ(Palette::tint(kind), tint) << FileKinds::toString(kind).toStdString();
    EXPECT_NEAR(Palette::fill(Palette::FileTint::video).alphaF(), 0.12, 0.005);
}

} // namespace
