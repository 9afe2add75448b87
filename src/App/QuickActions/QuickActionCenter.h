#pragma once

#include "App/QuickActions/QuickAction.h"
#include "App/QuickActions/QuickActionHUDModel.h"
#include "Engine/Job.h"
#include "Engine/OutputPolicy.h"
#include "Model/FileItem.h"
#include "Platform/Core/HelperPrograms.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class JobRunner;

/// One output of a quick action that succeeded: the file it was made from and where the result went.
struct QuickActionOutput {
    FileItem source;
    FileResult result;
    bool operator==(const QuickActionOutput &) const = default;
};

/// How often the quick-action centre refreshes a running request's progress, and how long its finished panels
/// and its last HUD stay, in milliseconds.
struct QuickActionTiming {
    int refreshMs = 120;
    int lingerMs = 4000;
    int dismissMs = 4000;
};

/// Runs the quick actions that file-manager requests and tray drops start, one request at a time on a runner
/// of its own (never a tool's, so the main window is not disturbed); requests that arrive meanwhile wait in
/// order. While a request runs its progress is copied into `hud` and `activity` every `refreshMs`; at the end
/// the HUD says done or failed, a request with outputs keeps a finished panel for `lingerMs`, the success hook
/// runs, and the HUD clears `dismissMs` later unless another request starts first.
///
/// A request whose every job failed shows the failed HUD; a cancelled one with no output shows nothing; one
/// with some failures shows the done HUD and its panel counts the files that could not be finished.
/// GUI thread. Its timers run only while a request runs or something waits to be cleared.
class QuickActionCenter final : public QObject {
    Q_OBJECT

public:
    /// A running or finished request as the HUD and the tray show it. Equal when every field is.
    struct Activity {
        /// The same for the whole request, so a finished panel keeps the running card's identity.
        QUuid id;
        QuickAction action = QuickAction::compressVideo;
        /// The source of the job being worked on (the first unfinished one, else the first).
        FileItem file;
        /// The number of jobs: one per file, one for a whole merge.
        int count = 0;
        double progress = 0;
        std::optional<double> secondsLeft;
        /// Once finished: the total size of the files that went into the jobs that succeeded.
        std::optional<qint64> beforeBytes;
        /// Once finished: the total size of the outputs.
        std::optional<qint64> afterBytes;
        /// Once finished: the output files, in job order.
        QList<QUrl> outputs;
        /// Once finished: how many jobs failed.
        int failedCount = 0;

        bool isFinished() const { return beforeBytes.has_value(); }
        bool operator==(const Activity &) const = default;
    };

    /// Called after a request produced at least one output, with the catalogue id of the tool that does the
    /// same work and the outputs in job order. Whoever installs it must not be kept alive by it.
    using SuccessHook = std::function<void(const QString &toolId, const QList<QuickActionOutput> &outputs)>;
    /// Shows files selected in the file manager.
    using RevealFiles = std::function<void(const QList<QUrl> &files)>;
    /// Builds a request's jobs; by default `QuickActions::jobs` with the centre's helper programs.
    using JobMaker = std::function<QList<JobPtr>(QuickAction action, const QList<FileItem> &files)>;

    using Timing = QuickActionTiming;

    /// The sentence of the failed HUD.
    static QString failureDetail();

    explicit QuickActionCenter(const OutputPolicy &outputs = OutputPolicy(), Timing timing = {},
                               QObject *parent = nullptr);
    ~QuickActionCenter() override;

    const std::optional<QuickActionHUDModel> &hud() const { return m_hud; }
    const std::optional<Activity> &activity() const { return m_activity; }
    /// Requests that finished with at least one output, oldest first, each for `lingerMs`.
    const QList<Activity> &finishedPanels() const { return m_finishedPanels; }
    int waitingCount() const { return int(m_waiting.size()); }
    /// Nothing runs, waits or is on show.
    bool isIdle() const;
    JobRunner *runner() const { return m_runner; }

    /// Starts `action` on `files`, or queues it while a request runs. False, and nothing changes, for the
    /// subtitles action and for files it builds no job for.
    bool run(QuickAction action, const QList<FileItem> &files);
    /// Cancels the running request; the waiting ones stay.
    void cancel();
    /// Shows the activity's outputs in the file manager; nothing without outputs.
    void show(const Activity &activity) const;

    const SuccessHook &onSuccess() const { return m_onSuccess; }
    void setOnSuccess(SuccessHook hook) { m_onSuccess = std::move(hook); }
    void setReveal(RevealFiles reveal) { m_reveal = std::move(reveal); }
    /// Where the conversions started from now on find their helper program.
    void setHelperPrograms(const HelperPrograms &programs) { m_programs = programs; }
    /// Replaces how jobs are built (tests).
    void setJobMaker(JobMaker maker) { m_makeJobs = std::move(maker); }

Q_SIGNALS:
    void hudChanged();
    void activityChanged();
    void finishedPanelsChanged();
    void waitingCountChanged();

private:
    struct Waiting {
        QuickAction action;
        QList<FileItem> files;
    };

    QList<JobPtr> makeJobs(QuickAction action, const QList<FileItem> &files) const;
    void start(QuickAction action, const QList<FileItem> &files, const QList<JobPtr> &jobs);
    void refresh();
    void finish();
    void linger(const Activity &activity);
    void startNextWaiting();
    void setHud(const std::optional<QuickActionHUDModel> &hud);
    void setActivity(const std::optional<Activity> &activity);

    JobRunner *m_runner;
    Timing m_timing;
    QTimer m_refresh;
    QTimer m_dismissal;
    std::optional<QuickActionHUDModel> m_hud;
    std::optional<Activity> m_activity;
    QList<Activity> m_finishedPanels;
    QList<Waiting> m_waiting;
    SuccessHook m_onSuccess;
    RevealFiles m_reveal;
    JobMaker m_makeJobs;
    HelperPrograms m_programs;

    // The request started last.
    bool m_busy = false;
    bool m_cancelRequested = false;
    QuickAction m_currentAction = QuickAction::compressVideo;
    QList<FileItem> m_currentFiles;
    int m_currentCount = 0;
    QUuid m_currentId;
};

Q_DECLARE_METATYPE(QuickActionCenter::Activity)
