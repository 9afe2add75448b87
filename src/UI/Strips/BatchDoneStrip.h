#pragma once

#include "UI/Strips/StripContainer.h"

class JobRunner;
class StripContext;

/// The face of a finished batch: "Saved to" and the results folder (a click opens it), "Remove failed file(s)"
/// while any item failed, and "Show in Files" selecting every output. Neither button carries a key. Follows
/// the runner's signals. GUI thread; the context and the runner must outlive it.
class BatchDoneStrip final : public StripContainer {
    Q_OBJECT

public:
    BatchDoneStrip(StripContext &context, JobRunner *runner, QWidget *parent = nullptr);
};
