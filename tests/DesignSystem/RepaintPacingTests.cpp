#include "DesignSystem/Kit/RepaintPacing.h"
#include "DesignSystem/Kit/TurnQueue.h"

#include "Support/CpuWork.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class CountingWindow final : public QWidget {
public:
    int paints = 0;
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        if (onPaint)
            onPaint();
    }
};

/// A window on screen whose first paints are over, with repaints paced.
class RepaintPacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        pv::RepaintPacing::install();
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > 0; }, 5000));
        QTest::qWait(50);
    }

    CountingWindow window;
};

// A repaint asked for in one pass of the event loop is handled, after the posted calls, in the next; the
// timers and input that became ready meanwhile come only at the end of that pass. When they have already
// waited half a frame (the pass so far, or the one before, was busy), the repaint hops over the next pass and
// is drawn in the one after; only once in a row, so a run of busy passes still paints; after a quiet pass it
// paints straight away.
TEST_F(RepaintPacing, ARepaintHopsOverAPassWhenTimersAndInputHaveWaitedHalfAFrame)
{
    const auto busyCall = [&](auto &&then) {
        QMetaObject::invokeMethod(&window, [then] { CpuWork::busyFor(12ms); then(); }, Qt::QueuedConnection);
    };
    const auto pass = [&] {
        window.paints = 0;
        QCoreApplication::processEvents();
        return window.paints;
    };

    // Busy in the same pass.
    window.update();
    busyCall([] {});
    EXPECT_EQ(pass(), 0) << "the repaint ran in a pass that had already worked 12 ms";
    EXPECT_EQ(pass(), 0) << "the repaint put off did not hop over the next pass";
    EXPECT_EQ(pass(), 1) << "the repaint put off did not come after its hop";

    // Busy in the pass before.
    busyCall([&] { window.update(); });
    EXPECT_EQ(pass(), 0);
    EXPECT_EQ(pass(), 0) << "the repaint ran straight after a pass that had worked 12 ms";
    EXPECT_EQ(pass(), 0);
    EXPECT_EQ(pass(), 1);

    // Busy passes in a row: the repaint put off arrives in a busy pass and is drawn there all the same.
    window.update();
    busyCall([] {});
    EXPECT_EQ(pass(), 0);
    busyCall([] {});
    EXPECT_EQ(pass(), 0);
    busyCall([] {});
    EXPECT_EQ(pass(), 1) << "the repaint was put off a second time";

    // Quiet.
    pass();
    window.update();
    EXPECT_EQ(pass(), 1) << "a repaint after a quiet pass did not paint";
}

// A queued turn that falls in a pass whose repaint was put off waits for it: the window shows what is done
// before the turn adds to it.
TEST_F(RepaintPacing, ATurnWaitsForTheRepaintPutOffBeforeIt)
{
    std::vector<std::string> order;
    window.onPaint = [&] { order.push_back("paint"); };
    pv::TurnQueue turns(10s, 4);
    // A busy pass asks for a repaint and queues a turn: both fall in the next pass, the repaint first.
    QMetaObject::invokeMethod(
        &window,
        [&] {
            CpuWork::busyFor(12ms);
            window.update();
            turns.post(&window, [&] { order.push_back("turn"); });
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() >= 2; }, 5000));
    EXPECT_EQ(order, (std::vector<std::string>{"paint", "turn"}));
}

} // namespace
