/*
 * Checks the row widget and its progress bar without a delegate or a list. The trailing cases feed
 * a state, time left, estimate and callback into a FileRow, then compare its content, its remove
 * button and the geometry computed from both content and size. Rows are resized to their own size
 * hint before geometry or pixels are read, since both depend on the final rectangle. The remaining
 * tests cover long or markup-like names, hover painting and out-of-range progress values.
 */
#include "UI/Components/AccentProgressBar.h"
#include "UI/Components/FileRow.h"
#include "UI/Components/RemoveButton.h"

#include "DesignSystem/Typography.h"
#include "Util/Format.h"
#include "Util/ThumbnailCache.h"

#include <QTest>
#include <QThreadPool>
#include <QUuid>

#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Pool and cache for one test. A test declares it before its row, so the row is destroyed first.
struct RowFixture {
    QThreadPool pool;
    ThumbnailCache cache{pool};
    // Cancels outstanding requests and then waits for the pool, while both members still exist.
    ~RowFixture()
    {
        cache.cancelAll();
        pool.waitForDone();
    }
};

// A video item under a made-up path with a fresh id on each call. The tests that use it look at
// names, states and layout, not at a decoded picture.
FileItem clip(const QString &name = QStringLiteral("holiday.mp4"))
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/nowhere/") + name), FileKind::video,
                    12'000'000);
}

/// The texts and parts the row shows at its trailing end, as "name=text" or "name".
QStringList trailingParts(const FileRowContent &content)
{
    // The order of the checks below fixes the order of the expected lists. An output size adds two
    // entries, the size and the done mark, and a failure likewise adds the failed mark and its
    // message.
    QStringList parts;
    if (content.estimate)
        parts << QStringLiteral("fileRow.estimate=") + *content.estimate;
    if (content.removable)
        parts << QStringLiteral("fileRow.remove");
    if (content.timeLeft)
        parts << QStringLiteral("fileRow.timeLeft=") + *content.timeLeft;
    if (content.outputSize)
        parts << QStringLiteral("fileRow.outputSize=") + *content.outputSize << QStringLiteral("fileRow.done");
    if (content.failure)
        parts << QStringLiteral("fileRow.failed") << QStringLiteral("fileRow.message=") + *content.failure;
    return parts;
}

struct TrailingCase {
    // Becomes the last part of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char *name;
    std::optional<JobState> state;
    std::optional<double> eta;
    std::optional<qint64> estimate;
    // Whether a remove callback is supplied, not whether the button shows: the running, done and
    // failed cases can have one and still expect no button.
    bool removable;
    QStringList expected;
    // Whether the geometry should hold a progress bar, which in the cases below goes with the
    // running state.
    bool bar;
};

class FileRowTrailing : public ::testing::TestWithParam<TrailingCase> {};

TEST_P(FileRowTrailing, ShowsWhatTheStateCallsFor)
{
    RowFixture fixture;
    const TrailingCase &c = GetParam();
    // The null branch turns into an empty std::function, which is how a row without a remove
    // action is described.
    FileRow row(fixture.cache, {clip(), c.state, c.eta, c.estimate, c.removable ? std::function<void()>([] {}) : nullptr});
    row.resize(600, row.sizeHint().height());
    EXPECT_EQ(trailingParts(row.content()), c.expected);
    // The row is never shown, so isVisible would be false for its children. isVisibleTo asks
    // whether the button would appear if the row did. The button must exist even when hidden, as
    // the result of findChild is used directly.
    EXPECT_EQ(row.findChild<RemoveButton *>(QStringLiteral("fileRow.remove"))->isVisibleTo(&row),
              c.expected.contains(QStringLiteral("fileRow.remove")));
    const FileRowGeometry geometry = FileRowGeometry::of(row.content(), row.rect());
    EXPECT_EQ(!geometry.progress.isEmpty(), c.bar);
    EXPECT_EQ(geometry.line.height(), FileRow::lineHeight);
    EXPECT_GE(row.sizeHint().height(), 72);
    EXPECT_LE(geometry.progress.bottom(), row.height());
}

// Used both as the failure and in the expected text, so the two cannot drift apart.
const QString notReadable = QStringLiteral("The file could not be read because its video track is damaged");

// The time cases sit at rounding edges: 59.5 seconds reads 1:00 instead of 0:60, and 3599.6 reads
// 1:00:00 instead of 60:00. An estimate shows while pending and disappears once the job runs. A
// negative output size of -5 is shown as zero bytes.
INSTANTIATE_TEST_SUITE_P(
    States, FileRowTrailing,
    ::testing::Values(
        TrailingCase{"bare", std::nullopt, std::nullopt, std::nullopt, false, {}, false},
        TrailingCase{"pendingRemovable", JobState::pending(), std::nullopt, 2'500'000, true,
                     {"fileRow.estimate=~" + Format::bytes(2'500'000), "fileRow.remove"}, false},
        TrailingCase{"noStateRemovable", std::nullopt, std::nullopt, std::nullopt, true, {"fileRow.remove"}, false},
        TrailingCase{"runningNoEta", JobState::running(0.4), std::nullopt, 2'500'000, true, {}, true},
        TrailingCase{"runningMinute", JobState::running(0.4), 59.5, std::nullopt, true,
                     {"fileRow.timeLeft=1:00 left"}, true},
        TrailingCase{"runningHour", JobState::running(0.4), 3599.6, std::nullopt, false,
                     {"fileRow.timeLeft=1:00:00 left"}, true},
        TrailingCase{"done", JobState::done({{}, 4'000'000}), std::nullopt, std::nullopt, true,
                     {"fileRow.outputSize=" + Format::bytes(4'000'000), "fileRow.done"}, false},
        TrailingCase{"doneEmpty", JobState::done({{}, -5}), std::nullopt, std::nullopt, false,
                     {"fileRow.outputSize=" + Format::bytes(0), "fileRow.done"}, false},
        TrailingCase{"failed", JobState::failed(notReadable), std::nullopt, std::nullopt, true,
                     {"fileRow.failed", "fileRow.message=" + notReadable}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The button has a square widget but a round target. A click calls the supplied callback and
// leaves the row's content as it was, so taking the row out of a list is up to the callback.
TEST(FileRow, RemoveButtonCallsOnceAndOnlyInsideItsCircle)
{
    RowFixture fixture;
    int removed = 0;
    FileRow row(fixture.cache, {clip(), JobState::pending(), std::nullopt, std::nullopt, [&] { ++removed; }});
    row.resize(600, row.sizeHint().height());
    auto *button = row.findChild<RemoveButton *>(QStringLiteral("fileRow.remove"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Remove from the list"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Remove"));
    EXPECT_EQ(button->size(), QSize(RemoveButton::diameter, RemoveButton::diameter));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1)); // the square's corner is outside the circle
    EXPECT_EQ(removed, 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(trailingParts(row.content()), QStringList{QStringLiteral("fileRow.remove")}); // the row is unchanged
}

TEST(FileRow, LongNamesAndMessagesStayInTheirSpace)
{
    RowFixture fixture;
    const QString name = QStringLiteral("a-very-long-recording-name-from-the-summer-holiday-at-the-sea-2026.mp4");
    QString message;
    // Twelve repeats of a 21-character sentence give 252 characters, far more than the two lines
    // allowed below.
    for (int i = 0; i < 12; ++i)
        message += QStringLiteral("The encoder stopped. ");
    FileRow row(fixture.cache, {clip(name), JobState::failed(message), std::nullopt, std::nullopt, {}});
    row.resize(600, row.sizeHint().height());
    QTextDocument shown;
    // The tooltip is read as HTML and turned back into plain text, so the comparison covers the
    // full name and not the shortened one in the row.
    shown.setHtml(row.toolTip());
    EXPECT_EQ(shown.toPlainText(), name);
    const FileRowGeometry geometry = FileRowGeometry::of(row.content(), row.rect());
    // The space given to the name is narrower than the name's full text, which proves that the row
    // has to shorten it.
    EXPECT_LT(geometry.name.width(), QFontMetricsF(pv::font(pv::TypeToken::bodyEmphasis)).horizontalAdvance(name));
    EXPECT_LE(geometry.message.width(), FileRow::messageWidth);
    const QFontMetricsF metrics(pv::font(pv::TypeToken::secondary));
    // Two lines of secondary text, rounded up, with one point of slack.
    EXPECT_LE(geometry.message.height(), std::ceil(metrics.lineSpacing() * 2) + 1);
    EXPECT_GE(geometry.message.left(), geometry.name.right()) << "the message never covers the name";
    EXPECT_EQ(geometry.line.height(), FileRow::lineHeight);
}

TEST(FileRow, ANameThatLooksLikeMarkupIsShownAsWritten)
{
    RowFixture fixture;
    // Unescaped, the tag would be parsed as an image and drop out of the plain text, so equality
    // below holds only if the tooltip escapes the name.
    const QString name = QStringLiteral("<img src=x>a & b.mp4");
    FileRow row(fixture.cache, {clip(name), std::nullopt, std::nullopt, std::nullopt, {}});
    QTextDocument shown;
    shown.setHtml(row.toolTip());
    EXPECT_EQ(shown.toPlainText(), name);
}

TEST(FileRow, HoverFillsTheRow)
{
    RowFixture fixture;
    FileRow row(fixture.cache, {clip(), std::nullopt, std::nullopt, std::nullopt, {}});
    row.resize(600, row.sizeHint().height());
    // Each call grabs the row afresh, so the same point near the top edge can be compared before,
    // during and after hover.
    const auto cornerPixel = [&row] { return row.grab().toImage().pixelColor(30, 4); };
    const QColor plain = cornerPixel();
    // The event is sent straight to the row, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(30, 30), QPointF(30, 30), QPointF(30, 30));
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.isHovering());
    EXPECT_NE(cornerPixel(), plain);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(row.isHovering());
    EXPECT_EQ(cornerPixel(), plain);
}

// A progress value as given, the description expected for screen readers, and the fraction of the
// width expected to be filled.
struct BarCase {
    double progress;
    const char *spoken;
    double drawn;
};

class AccentProgressBarValues : public ::testing::TestWithParam<BarCase> {};

TEST_P(AccentProgressBarValues, ClampsWhatItDrawsAndSays)
{
    AccentProgressBar bar(GetParam().progress);
    bar.resize(200, AccentProgressBar::barHeight);
    EXPECT_EQ(bar.accessibleName(), QStringLiteral("Progress"));
    EXPECT_EQ(bar.accessibleDescription(), QLatin1String(GetParam().spoken));
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The background is left out, so pixels the bar does not paint stay transparent and fail the
    // alpha test below.
    bar.render(&image, {}, {}, QWidget::DrawChildren);
    // The accent reaches as far as the drawn fraction: sample the middle row inside and past the fill.
    const auto isAccent = [&](int x) { return image.pixelColor(x, 2).red() > 200 && image.pixelColor(x, 2).alpha() > 200; };
    // The samples sit 5 pixels either side of the fill's end, and a side is skipped where it could
    // leave the image. For 0.5 the end is 100, so 95 must be accent and 105 must not. For 0.999
    // the end is 199 and just 194 is sampled.
    const int fillEnd = int(200 * GetParam().drawn);
    if (fillEnd >= 10) {
        EXPECT_TRUE(isAccent(fillEnd - 5));
    }
    if (fillEnd <= 190) {
        EXPECT_FALSE(isAccent(fillEnd + 5));
    }
}

// 0.999 is spoken as 99 percent because the value is cut, not rounded, so 100 is not announced
// early. NaN counts as no progress.
INSTANTIATE_TEST_SUITE_P(Values, AccentProgressBarValues,
                         ::testing::Values(BarCase{1.3, "100 percent", 1.0}, BarCase{-0.2, "0 percent", 0.0},
                                           BarCase{0.999, "99 percent", 0.999}, BarCase{0.5, "50 percent", 0.5},
                                           BarCase{std::nan(""), "0 percent", 0.0}));

} // namespace
