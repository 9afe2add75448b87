#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/Records/ToolServices.h"
#include "Engine/JobRunner.h"
#include "Engine/OutputPolicy.h"
#include "Model/FileItem.h"
#include "Tools/Language/TranslatableDocument.h"
#include "Tools/Language/TranslateOptions.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <exception>
#include <optional>

class QThreadPool;
class TranslationBackend;
class TranslationSession;

/// The translate tool: reads the chosen documents into text segments, refuses those already in the target
/// language, queues the others for the translation engine and writes the translated documents through a
/// staging folder into the day's results folder. Its rows use the runner's item states, so the shared queue
/// views can show them; the engine is driven by a `TranslationSession`.
///
/// Every start begins a new batch with its own number; the engine's work (`pendingRequests`), its progress
/// (`setProgress`) and its outcome (`applyTranslations`) carry that number, and whatever arrives for an
/// earlier batch is ignored. Reading and language detection run on the pool; their result applies only to
/// the batch that asked for it. GUI thread.
class TranslateModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(TranslateOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(QList<JobRunner::Item> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY isFinishedChanged)

public:
    /// One queued document's work for the engine: its id and its segments, in document order.
    struct Request {
        QUuid id;
        QStringList segments;

        friend bool operator==(const Request &, const Request &) = default;
    };
    /// The engine's work of one batch.
    struct PendingWork {
        quint64 batch = 0;
        QList<Request> requests;

        friend bool operator==(const PendingWork &, const PendingWork &) = default;
    };

    /// The local language model translates, driven by a session this model owns.
    TranslateModel(const ToolServices &services, QObject *parent);
    /// Reads on `pool` and files into `outputs`; a session of its own drives `backend`, or, without one,
    /// whoever calls `pendingRequests`, `setProgress` and `applyTranslations` does.
    TranslateModel(OutputPolicy outputs, QThreadPool &pool, std::shared_ptr<TranslationBackend> backend,
                   QObject *parent = nullptr);
    ~TranslateModel() override;

    const TranslateOptions &options() const { return m_options; }
    void setOptions(const TranslateOptions &options);

    /// One row per input file of the current batch, in input order; the row's id is the file's.
    const QList<JobRunner::Item> &items() const { return m_items; }
    /// A batch is being read, is queued for the engine or is being translated.
    bool isRunning() const { return m_isRunning; }
    /// The last batch ended with at least one document done or failed.
    bool isFinished() const { return m_isFinished; }
    /// The number of the current batch (0 before the first start).
    quint64 batch() const { return m_batch; }
    /// The target's code while the engine's work waits or runs: the engine is wanted exactly while it is set.
    const std::optional<QString> &pendingTargetCode() const { return m_pendingTargetCode; }
    /// The language detected in the first queued document, for display only: the engine finds each text's
    /// language itself.
    const std::optional<QString> &pendingSourceCode() const { return m_pendingSourceCode; }

    /// Mean over the items of 0 (pending), the fraction (running) or 1 (done, failed); 0 without items.
    double overallProgress() const;
    int successCount() const;
    int failureCount() const;
    /// The result of every done item, in item order.
    QList<FileResult> results() const;

    /// Begins a new batch with `files` (anything going on is dropped first); an empty list leaves the model
    /// empty. Reading and detection run on the pool.
    void start(const QList<FileItem> &files);
    /// Abandons the running batch: unfinished rows go back to pending and its engine work ends.
    void cancel();
    /// Back to empty (the options stay); announced by `wasReset`.
    void reset();

    /// The current batch's queued documents still running, in input order; none while nothing is queued.
    std::optional<PendingWork> pendingRequests() const;
    /// The engine's progress for one document of `batch`, kept between 0 and 0.99 (a value that is not a
    /// number counts as 0); only a running row of the current batch changes.
    void setProgress(quint64 batch, const QUuid &id, double fraction);
    /// The engine's outcome for `batch`: translated segments by document id (in the document's order), or a
    /// failure sentence. Ignored for an earlier batch; after a cancel, or with `cancelled`, nothing is
    /// written and unfinished rows go back to pending. Otherwise each queued document still running is
    /// written (segments win over a failure) and moved into the results folder, or fails.
    void applyTranslations(quint64 batch, const QHash<QUuid, QStringList> &results,
                           const QHash<QUuid, QString> &failures, bool cancelled);

    /// "This document is already in <language>, so there's nothing to translate."
    static QString alreadyInTargetMessage(TranslateLanguage target);
    /// "This document couldn't be translated."
    static QString notTranslatedMessage();

Q_SIGNALS:
    void optionsChanged();
    /// The list of rows changed as a whole.
    void itemsChanged();
    /// Only the row at `row` changed.
    void itemChanged(int row);
    void isRunningChanged();
    void isFinishedChanged();
    /// `pendingTargetCode` or `pendingSourceCode` changed.
    void pendingCodesChanged();
    void wasReset();

private:
    struct Queued {
        QUuid id;
        FileItem source;
        TranslatableDocument document;
    };
    struct ReadBatch;

    void clear();
    void publish(const ReadBatch &read, TranslateLanguage target);
    void finish();
    void setItems(QList<JobRunner::Item> items);
    void setState(const QUuid &id, const JobState &state);
    bool isRunningItem(const QUuid &id) const;
    void returnUnfinishedToPending();
    void setRunning(bool running);
    void setFinished(bool finished);
    void setCodes(std::optional<QString> source, std::optional<QString> target);
    /// One translated document as written into the staging folder: its path and size, or why it failed.
    struct Written {
        QUuid id;
        QString path;
        qint64 size = 0;
        std::exception_ptr error;
    };
    /// Writes each of `documents` with its text of `results` into `staging`. Blocking: on the pool.
    static QList<Written> writeTranslations(const QString &staging, const QList<Queued> &documents,
                                            const QHash<QUuid, QStringList> &results, const TranslateOptions &options,
                                            const CancelToken &cancel);
    /// Moves the written documents into the results folder and shows each item's outcome.
    void fileTranslations(const QList<Written> &written, const QString &staging);

    OutputPolicy m_outputs;
    BackgroundWork m_reading;
    BackgroundWork m_writing;
    TranslateOptions m_options;
    QList<JobRunner::Item> m_items;
    bool m_isRunning = false;
    bool m_isFinished = false;
    std::optional<QString> m_pendingTargetCode;
    std::optional<QString> m_pendingSourceCode;
    QList<Queued> m_parsed;
    bool m_cancelRequested = false;
    quint64 m_batch = 0;
    TranslationSession *m_session = nullptr; // child; null without a backend
};
