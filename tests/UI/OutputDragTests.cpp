// Dragging an output file out of a view: only a left press followed by a move of at least the platform's
// drag distance starts a drag, it carries the file under the press, and the picture of that part goes with it.

#include "UI/Components/OutputDrag.h"

#include "Platform/Desktop/Desktop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class DragRecorder final : public pv::Desktop {
public:
    void open(const QUrl &) override {}
    void reveal(const QList<QUrl> &) override {}
    void dragFiles(QObject *, const QList<QUrl> &files, const QPixmap &image) override
    {
        dragged << files;
        pictures << image.deviceIndependentSize().toSize();
    }
    QList<QList<QUrl>> dragged;
    QList<QSize> pictures;
};

void move(QWidget *view, QPoint to, Qt::MouseButtons held)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

struct DragCase {
    const char *name;
    Qt::MouseButton button;
    QPoint press;
    int distance; ///< how far right of the press the pointer moves, in drag distances
    int extra;    ///< points added to that distance
    bool releaseFirst;
    bool drags;
};

class OutputDragCases : public ::testing::TestWithParam<DragCase> {};

TEST_P(OutputDragCases, StartsOnlyPastTheDistanceFromAPressOnAnOutput)
{
    const DragCase c = GetParam();
    DragRecorder desktop;
    QWidget view;
    view.resize(200, 100);
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/outputs/talk.srt"));
    // The top half holds the output, the bottom half nothing.
    new OutputDrag(desktop, &view, [file](const QPoint &at) -> std::optional<OutputDrag::Source> {
        if (at.y() >= 50)
            return std::nullopt;
        return OutputDrag::Source{file, QRect(0, 0, 200, 50)};
    });
    QTest::mousePress(&view, c.button, {}, c.press);
    if (c.releaseFirst)
        QTest::mouseRelease(&view, c.button, {}, c.press);
    move(&view, c.press + QPoint(c.distance * QApplication::startDragDistance() + c.extra, 0), c.releaseFirst ? Qt::NoButton : c.button);
    if (c.drags) {
        ASSERT_EQ(desktop.dragged.size(), 1);
        EXPECT_EQ(desktop.dragged.first(), QList<QUrl>{file});
        EXPECT_EQ(desktop.pictures.first(), QSize(200, 50));
    } else {
        EXPECT_TRUE(desktop.dragged.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, OutputDragCases,
    ::testing::Values(DragCase{"exactlyTheDistance", Qt::LeftButton, {20, 20}, 1, 0, false, true},
                      DragCase{"farPastIt", Qt::LeftButton, {20, 20}, 3, 0, false, true},
                      DragCase{"justShortOfIt", Qt::LeftButton, {20, 20}, 1, -1, false, false},
                      DragCase{"rightButton", Qt::RightButton, {20, 20}, 3, 0, false, false},
                      DragCase{"pressWhereThereIsNoOutput", Qt::LeftButton, {20, 70}, 3, 0, false, false},
                      DragCase{"afterTheRelease", Qt::LeftButton, {20, 20}, 3, 0, true, false}),
    [](const ::testing::TestParamInfo<DragCase> &info) { return info.param.name; });

TEST(OutputDrag, TheWholeViewDragsItsFileOncePerPress)
{
    DragRecorder desktop;
    QWidget row;
    row.resize(300, 72);
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/outputs/talk subtitled.mp4"));
    OutputDrag::wholeView(desktop, &row, file);
    const QPoint from(150, 36);
    QTest::mousePress(&row, Qt::LeftButton, {}, from);
    move(&row, from + QPoint(3 * QApplication::startDragDistance(), 0), Qt::LeftButton);
    move(&row, from + QPoint(6 * QApplication::startDragDistance(), 0), Qt::LeftButton);
    ASSERT_EQ(desktop.dragged.size(), 1);
    EXPECT_EQ(desktop.dragged.first(), QList<QUrl>{file});
    EXPECT_EQ(desktop.pictures.first(), QSize(300, 72));
}

} // namespace
