#pragma once

#include "UI/Strips/StripContainer.h"

#include <functional>

class JobRunner;

/// The face of a running batch: the tool's controls (shown, not reacting), the status ("Running" or "Paused"
/// over "3 of 10 done" or "Pausing after this file"), Options holding the confirmed "Cancel batch", and Pause
/// (Ctrl+.) or Resume (Ctrl+Return). Follows the runner's signals. GUI thread; the runner must outlive it.
class BatchRunningStrip final : public StripContainer {
    Q_OBJECT

public:
    BatchRunningStrip(JobRunner *runner, std::function<void()> cancel, pv::Factory leading, QWidget *parent = nullptr);
};
