// The finished export's card on its own: its drag chip's symbol is drawn in the scheme's text colour, so it
// reads on a dark card as on a light one.

#include "UI/Subtitles/SubtitleResult.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/Kit/Label.h"
#include "Platform/Desktop/Desktop.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NoDesktop final : public pv::Desktop {
public:
    void open(const QUrl &) override {}
    void reveal(const QList<QUrl> &) override {}
};

TEST(SubtitleResult, TheDragChipsSymbolStandsOutFromTheChipLikeItsText)
{
    NoDesktop desktop;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SubtitleResult::Spec spec;
        spec.captionCount = 3;
        spec.results = {FileResult{QUrl::fromLocalFile(QStringLiteral("/outputs/talk.srt")), 120}};
        SubtitleResult card(desktop, spec);
        card.setPalette(pv::Appearance::makePalette(dark));
        card.setAutoFillBackground(true);
        card.resize(700, 220);
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        auto *chip = card.findChild<QWidget *>(QStringLiteral("subtitleResult.drag"));
        ASSERT_NE(chip, nullptr);
        auto *text = chip->findChild<pv::Label *>();
        ASSERT_NE(text, nullptr);
        const QImage drawn = chip->grab().toImage();
        const double background = drawn.pixelColor(3, drawn.height() / 2).lightnessF();
        // The pixel of the symbol (left of the text) that differs most from the chip's fill.
        double furthest = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 6; x < text->x() * drawn.width() / chip->width(); ++x) {
                const double delta = drawn.pixelColor(x, y).lightnessF() - background;
                if (std::abs(delta) > std::abs(furthest))
                    furthest = delta;
            }
        EXPECT_GT(std::abs(furthest), 0.2);
        // Lighter than the fill on a dark card, darker on a light one, as the text is.
        EXPECT_EQ(furthest > 0, dark) << furthest;
    }
}

} // namespace
