#pragma once

#include "App/AI/TextPhase.h"
#include "App/Background/BackgroundWork.h"
#include "App/Intelligence/LanguageServices.h"
#include "Engine/OutputPolicy.h"
#include "Tools/Language/LanguageStatus.h"
#include "Tools/Language/SourceText.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class CancelToken;

/// What the text-result tools share (summaries, meeting notes, chapters, receipts): the phase with its status
/// text, one run at a time on the language pool, and the results folder their saves go to.
///
/// A run is one pool task with its own cancel token and run number. Its status reports and its outcome reach
/// the GUI thread only while it is the current run: `cancel()`, `reset()` and a newer start fire its token and
/// make whatever it still sends stale. Before it reads any file a run asks the language model whether it can
/// answer; when it cannot, the run fails with the model's own sentence and nothing is read or transcribed.
/// GUI thread; the language services (not owned) must outlive the model.
class LanguageRunModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY phaseChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY phaseChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    const TextPhase &phase() const { return m_phase; }
    bool isRunning() const { return m_phase.isRunning(); }
    /// The running phase's status; empty in every other phase.
    QString statusLabel() const { return m_phase.status(); }

    /// Stops the run: the phase is idle at once and nothing the run still sends is applied.
    void cancel();

    /// Why the last save failed, as the sentence shown beside the result; empty when it did not. A failed save
    /// keeps the phase, the result and its edits, so the user can save again; the next change of phase or a
    /// successful save clears it.
    const QString &saveError() const { return m_saveError; }

    /// How recordings are transcribed; by default the active speech engine, chosen when each run reads them.
    void setTranscriberMaker(SourceText::TranscriberMaker maker) { m_makeTranscriber = std::move(maker); }

Q_SIGNALS:
    void phaseChanged();
    void saveErrorChanged();

protected:
    LanguageRunModel(LanguageServices language, OutputPolicy outputs, QObject *parent);

    /// The work of a run, on a worker: the language model, the run's token and the status reporter.
    template <class Result>
    using Work = std::function<Result(LanguageModel &model, const CancelToken &cancel,
                                      const LanguageStatusHandler &status)>;

    /// Starts a run in the running phase with `firstStatus`, replacing any run still going. Its statuses set
    /// the running phase while it lasts; its result goes to `finished` and any failure but `Cancelled` sets
    /// the failed phase with the error's sentence, both only while it is current.
    template <class Result>
    void startRun(const QString &firstStatus, Work<Result> work, std::function<void(Result)> finished)
    {
        setPhase(TextPhase::running(firstStatus));
        LanguageModel *model = m_language.model;
        m_run.runReporting<Result>(
            [this, model, work = std::move(work)](const CancelToken &cancel, const BackgroundWork::Reporter &reporter) {
                requireModel(*model);
                return work(*model, cancel, statusReporter(reporter));
            },
            std::move(finished), [this](std::exception_ptr error) { fail(error); });
    }

    /// Fires the current run's token and makes its reports stale, leaving the phase as it is.
    void stopRun() { m_run.invalidate(); }
    void setPhase(const TextPhase &phase);
    /// The failed phase with the sentence of `error` (its detail goes to the log).
    void fail(const std::exception_ptr &error);
    /// A save that failed: `saveError` takes the sentence of `error` (its detail goes to the log); the phase
    /// and the result stay.
    void failSave(const std::exception_ptr &error);
    void setSaveError(const QString &sentence);

    const OutputPolicy &outputs() const { return m_outputs; }
    const SourceText::TranscriberMaker &transcriberMaker() const { return m_makeTranscriber; }

    /// Saves a new file named `name` into the day's results folder: `write` makes it at the path it is given,
    /// and it is filed under a free name, never over another file. Returns where it went. Throws ToolError with
    /// the sentence for a results folder that is full, read-only or a file, and whatever else `write` or
    /// the filing throws; a failed save leaves nothing behind.
    QString saveOutput(const QString &name, const std::function<void(const QString &path)> &write) const;

private:
    /// Throws ToolError with the model's unavailable sentence when it cannot answer.
    static void requireModel(const LanguageModel &model);
    /// Status texts of the run behind `reporter`, applied while it is current and the phase is running.
    LanguageStatusHandler statusReporter(const BackgroundWork::Reporter &reporter);

    LanguageServices m_language;
    OutputPolicy m_outputs;
    BackgroundWork m_run;
    TextPhase m_phase;
    QString m_saveError;
    SourceText::TranscriberMaker m_makeTranscriber;
};
