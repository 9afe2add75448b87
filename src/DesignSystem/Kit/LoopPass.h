#pragma once

#include <chrono>

namespace pv {

/// How much CPU time the GUI thread has spent in the passes of its event loop. A pass hands out what was
/// ready when it began: the posted events (a repaint of the window, say), then every due timer, then input.
/// What becomes ready during a pass waits for the end of the next one, behind that pass's posted events and
/// earlier timers. Work that can wait had better not make that wait longer. GUI thread.
class LoopPass final {
public:
    static LoopPass &instance();

    /// CPU time spent in the pass the loop is in.
    std::chrono::nanoseconds spent() const;
    /// CPU time spent since the previous pass began: how long a timer or a key press that became ready
    /// just after has been kept waiting.
    std::chrono::nanoseconds sincePreviousBegan() const;
    /// Whether this pass has already worked about half a frame.
    bool isFull() const { return spent() >= halfFrame; }
    /// Whether what became ready during the previous pass has already waited about half a frame.
    bool hasKeptInputWaiting() const { return sincePreviousBegan() >= halfFrame; }

private:
    LoopPass();
    void begin();

    static constexpr std::chrono::milliseconds halfFrame{6};
    std::chrono::nanoseconds m_startedAt{};
    std::chrono::nanoseconds m_previousStartedAt{};
    bool m_blocking = false; // the pass began by waiting for events: its end says it is awake
};

} // namespace pv
