// The caption list with hundreds of captions: rows measured as they come near the viewport and the rest a few
// per turn must end up exactly where measuring every caption at once puts them.

#include "App/ToolModels/SubtitlesModel.h"
#include "Model/ToolIds.h"
#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include <QScrollBar>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class CaptionListTest : public SubtitlesScreensTest {
protected:
    /// `count` sentences two seconds apart; every third a long one that wraps to two lines.
    static QList<TranscribedWord> sentences(int count)
    {
        QList<TranscribedWord> words;
        for (int i = 0; i < count; ++i) {
            const double t = i * 2.0;
            const QStringList said = i % 3 == 0
                ? QStringList{QStringLiteral("somewhere"), QStringLiteral("beyond"), QStringLiteral("the"),
                              QStringLiteral("hills"), QStringLiteral("we"), QStringLiteral("walked"),
                              QStringLiteral("together"), QString::number(i) + QLatin1Char('.')}
                : QStringList{QStringLiteral("line"), QString::number(i) + QLatin1Char('.')};
            for (qsizetype w = 0; w < said.size(); ++w)
                words << TranscribedWord(said[w], t + w * 0.15, t + (w + 1) * 0.15);
        }
        return words;
    }

    /// Where every caption's row starts, measured all at once, plus the end.
    QList<int> expectedOffsets() const
    {
        const QList<Caption> &captions = model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->captions();
        const int width = list()->viewport()->width();
        QList<int> offsets{0};
        for (const Caption &caption : captions)
            offsets << offsets.last()
                           + CaptionRow::heightFor(caption.text, width, model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->selectedCaptionID() == caption.id)
                           + CaptionList::spacing;
        return offsets;
    }

    /// Every row that exists sits at its caption's measured place.
    void expectRowsInPlace(const QList<int> &offsets) const
    {
        const int width = list()->viewport()->width();
        const QList<Caption> &captions = model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->captions();
        ASSERT_FALSE(list()->rows().isEmpty());
        for (CaptionRow *made : list()->rows()) {
            const auto found = std::find_if(captions.begin(), captions.end(),
                                            [made](const Caption &caption) { return caption.id == made->caption().id; });
            ASSERT_NE(found, captions.end());
            const qsizetype index = found - captions.begin();
            EXPECT_EQ(made->geometry(), QRect(0, offsets[index], width, offsets[index + 1] - offsets[index] - CaptionList::spacing))
                << "caption " << index;
        }
    }
};

TEST_F(CaptionListTest, RowsAndContentMatchMeasuringEveryCaptionAtOnce)
{
    constexpr int count = 300;
    speak(FakeTranscriber::says(sentences(count), QStringLiteral("English")));
    open(QStringLiteral("video.subtitles"));
    dropFiles({clip(QStringLiteral("talk.mp4"), 8.0)});
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::ready(); }, 10000));
    settle();
    ASSERT_EQ(subs().captions().size(), count);
    ASSERT_TRUE(subs().captions().at(0).text.contains(u'\n')) << "the fixture must have two-line captions";
    CaptionList *captions = list();
    QWidget *canvas = captions->widget();

    QList<int> offsets = expectedOffsets();
    expectRowsInPlace(offsets);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->height() == offsets.last() - CaptionList::spacing; }, 5000))
        << "the content's height once every row is measured: " << canvas->height();

    // A caption far down: centred where the measured rows put it.
    const QUuid far = subs().captions().at(count - 40).id;
    captions->scrollTo(far);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !captions->isGliding(); }, 2000));
    settle();
    EXPECT_EQ(captions->offsetOf(far), offsets[count - 40]);
    EXPECT_EQ(captions->verticalScrollBar()->value(), captions->centredValue(far));
    expectRowsInPlace(offsets);
    EXPECT_LT(captions->rows().size(), 60);

    // Selecting a row there makes it taller: the list stays where it was scrolled and the rows move to match.
    const int value = captions->verticalScrollBar()->value();
    subs().setSelectedCaptionID(far);
    settle();
    EXPECT_EQ(captions->verticalScrollBar()->value(), value);
    offsets = expectedOffsets();
    expectRowsInPlace(offsets);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->height() == offsets.last() - CaptionList::spacing; }, 5000));
}

} // namespace
