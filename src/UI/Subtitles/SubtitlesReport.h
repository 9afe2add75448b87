#pragma once

#include "UI/Components/RunReport.h"
#include "UI/Stage/StageServices.h"

class AppModel;
class SubtitlesModel;

/// The subtitle export once it started: the run's report, whose result card ("Subtitle another" empties the
/// list) says how many captions went where. GUI thread; the models and the services outlive it.
class SubtitlesReport final : public RunReport {
    Q_OBJECT

public:
    SubtitlesReport(const Tool &tool, AppModel &app, SubtitlesModel &subtitles, StageServices services,
                    QWidget *parent = nullptr);
};
