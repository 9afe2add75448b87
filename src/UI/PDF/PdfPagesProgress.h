#pragma once

#include "UI/Components/RunReport.h"

class AppModel;

/// The page editor once a run has started: the run's report, one row per output being written, whose result
/// card ("Edit more" empties the list) sums up what was written. GUI thread; the models and services outlive it.
class PdfPagesProgress final : public RunReport {
    Q_OBJECT

public:
    PdfPagesProgress(const Tool &tool, AppModel &app, JobRunner &runner, pv::Desktop &desktop, ThumbnailCache &thumbnails,
                     QWidget *parent = nullptr);
};
