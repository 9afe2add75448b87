/*
 * Checks the card shown after a batch: its count and summary texts, its buttons, the animated size
 * figure and the height of its detail text. A Spec describes the batch, and small helpers build it
 * so that each test sets only what it needs. The card does its desktop actions through the Desktop
 * it is given, so a fake one records them and no real window opens. Buttons and labels are found
 * by object name, which makes those names part of what the tests rely on.
 */
#include "UI/Components/DragHandle.h"
#include "UI/Components/ResultCard.h"

#include "DesignSystem/Kit/Label.h"
#include "Platform/Desktop/Desktop.h"
#include "Util/Format.h"

#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each reveal call is stored as its own list, so one call with two files can be told from two
// calls.
struct FakeDesktop final : pv::Desktop {
    QList<QUrl> opened;
    QList<QList<QUrl>> revealed;
    void open(const QUrl &file) override { opened << file; }
    void reveal(const QList<QUrl> &files) override { revealed << files; }
};

struct CountCase {
    int success, total;
    const char *text;
};

class ResultCardCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ResultCardCount, ReadsFilesOrProgress)
{
    EXPECT_EQ(ResultCard::countText(GetParam().success, GetParam().total), QString::fromUtf8(GetParam().text));
}

// Reaching the total, or passing it as 4 of 3 does, reads as a plain file count; anything below
// reads as progress. 0 of 0 therefore counts as complete and gives "0 files".
INSTANTIATE_TEST_SUITE_P(Counts, ResultCardCount,
                         ::testing::Values(CountCase{1, 1, "1 file"}, CountCase{3, 3, "3 files"},
                                           CountCase{0, 0, "0 files"}, CountCase{4, 3, "4 files"},
                                           CountCase{2, 3, "2 of 3 done"}, CountCase{0, 2, "0 of 2 done"}));

FileResult output(const QString &name, qint64 bytes = 1000)
{
    return {QUrl::fromLocalFile(QStringLiteral("/results/") + name), bytes};
}

ResultCard::Spec spec(ResultCard::Style style, qint64 before, qint64 after, int success, int total,
                      QList<FileResult> results = {})
{
    ResultCard::Spec spec;
    spec.style = style;
    spec.beforeBytes = before;
    spec.afterBytes = after;
    spec.successCount = success;
    spec.totalCount = total;
    spec.results = std::move(results);
    return spec;
}

// Takes the spec by value, so a table row can add a headline without touching another row.
ResultCard::Spec withHeadline(ResultCard::Spec spec, const QString &headline)
{
    spec.headline = headline;
    return spec;
}

TEST(ResultCard, SummaryLine)
{
    using S = ResultCard::Style;
    const QString count = QStringLiteral("1 file");
    // A saving is shown only when the output is smaller: 10 MB to 4 MB saves 6 MB, while an equal
    // or larger output leaves just the count. In the output style the size appears only beside a
    // custom headline.
    struct Case {
        ResultCard::Spec spec;
        QString expected;
    } cases[] = {
        {spec(S::sizeReduction, 10'000'000, 4'000'000, 1, 1), "Saved " + Format::bytes(6'000'000) + " · " + count},
        {spec(S::sizeReduction, 4'000'000, 4'000'000, 1, 1), count},
        {spec(S::sizeReduction, 4'000'000, 9'000'000, 1, 1), count},
        {spec(S::output, 0, 9'000'000, 1, 1), count},
        {withHeadline(spec(S::output, 0, 9'000'000, 1, 1), QStringLiteral("Three duplicates moved")),
         Format::bytes(9'000'000) + " · " + count},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultCard::summaryText(c.spec), c.expected) << c.expected.toStdString();
}

TEST(ResultCard, ActionsActOnTheBatchOutputs)
{
    FakeDesktop desktop;
    int startedOver = 0;
    ResultCard::Spec twoOutputs = spec(ResultCard::Style::output, 0, 3000, 2, 2, {output("a.pdf"), output("b c.pdf")});
    twoOutputs.onStartOver = [&] { ++startedOver; };
    twoOutputs.startOverTitle = QStringLiteral("Edit more");
    ResultCard card(desktop, twoOutputs);
    card.findChild<QPushButton *>(QStringLiteral("resultCard.reveal"))->click();
    ASSERT_EQ(desktop.revealed.size(), 1);
    // Reveal hands over all outputs in one call and in batch order, while Open below takes only
    // the first. The space in the second name checks that the URLs arrive intact.
    EXPECT_EQ(desktop.revealed.first(), (QList<QUrl>{output("a.pdf").outputURL, output("b c.pdf").outputURL}));
    card.findChild<QPushButton *>(QStringLiteral("resultCard.open"))->click();
    EXPECT_EQ(desktop.opened, QList<QUrl>{output("a.pdf").outputURL});
    auto *startOver = card.findChild<QPushButton *>(QStringLiteral("resultCard.startOver"));
    EXPECT_EQ(startOver->text(), QStringLiteral("Edit more"));
    EXPECT_EQ(startOver->toolTip(), QStringLiteral("Clear these results and start a new batch"));
    startOver->click();
    EXPECT_EQ(startedOver, 1);
    EXPECT_TRUE(card.findChild<DragHandle *>());

    // The caller owns the returned data, so the test has to delete it.
    std::unique_ptr<QMimeData> data(DragHandle::mimeData(output("a.pdf").outputURL));
    EXPECT_EQ(data->urls(), QList<QUrl>{output("a.pdf").outputURL});
    // The file travels only as a URL list, with no plain-text copy that a text field might accept.
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/uri-list")});
}

TEST(ResultCard, WithoutResultsOffersNeitherOpenNorDragAndRevealsNothing)
{
    FakeDesktop desktop;
    // No results and no start-over callback: the buttons that depend on them are not created.
    // Reveal is still there, but its click must not reach the desktop with an empty list.
    ResultCard card(desktop, spec(ResultCard::Style::output, 0, 0, 0, 2));
    EXPECT_FALSE(card.findChild<QPushButton *>(QStringLiteral("resultCard.open")));
    EXPECT_FALSE(card.findChild<DragHandle *>());
    EXPECT_FALSE(card.findChild<QPushButton *>(QStringLiteral("resultCard.startOver")));
    card.findChild<QPushButton *>(QStringLiteral("resultCard.reveal"))->click();
    EXPECT_TRUE(desktop.revealed.isEmpty());
}

TEST(ResultCard, AfterFigureEndsAtTheOutputSizeAndShowsAtOnceUnderReduceMotion)
{
    FakeDesktop desktop;
    // Both motion settings must end at the same figure; only the way there may differ.
    for (const bool reduce : {true, false}) {
        ResultCard::Spec reduction = spec(ResultCard::Style::sizeReduction, 10'000'000, 4'000'000, 1, 1,
                                          {output("a.mp4")});
        reduction.reduceMotion = reduce;
        ResultCard card(desktop, reduction);
        // The figure stays at 0 until the card is first shown, so building a card early does not
        // use up the count.
        EXPECT_EQ(card.shownAfter(), 0);
        card.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return card.shownAfter() == 4'000'000; }, 5000));
        EXPECT_EQ(card.findChild<pv::Label *>(QStringLiteral("resultCard.after"))->text(), Format::bytes(4'000'000));
        EXPECT_EQ(card.findChild<pv::Label *>(QStringLiteral("resultCard.before"))->text(), Format::bytes(10'000'000));
        card.hide();
        // The count belongs to the first showing; starting again here would drop the figure below
        // its final value.
        card.show(); // later showings change nothing
        EXPECT_EQ(card.shownAfter(), 4'000'000);
    }
}

TEST(ResultCard, DetailTextWrapsUpToSevenLines)
{
    FakeDesktop desktop;
    ResultCard::Spec custom = spec(ResultCard::Style::output, 0, 0, 1, 1);
    // Builds a new card for each measurement, so no layout from an earlier text can affect the
    // height.
    const auto height = [&](int words, int width) {
        custom.detailText = QStringLiteral("word ").repeated(words);
        ResultCard card(desktop, custom);
        EXPECT_TRUE(card.hasHeightForWidth());
        return card.heightForWidth(width);
    };
    EXPECT_GT(height(40, 400), height(40, 800));
    // Ten times the words give the same height, so both texts are past the limit.
    EXPECT_EQ(height(400, 400), height(4000, 400)); // cut after the seventh line
    // Shows that the equal heights above come from the limit and not from the text being ignored:
    // 40 words still take less room than 400.
    EXPECT_GT(height(400, 400), height(40, 400));
}

} // namespace
