#pragma once

#include "App/Background/BackgroundWork.h"

#include <QObject>

#include <memory>

class QThreadPool;
class TranslateModel;
class TranslationBackend;

/// Drives the translation engine for a `TranslateModel`: when the model publishes a target, the session
/// takes the batch's queued documents, gets the engine ready and translates each document in batches of at
/// most `TranslationBackend::kMaxBatch` texts that the engine's context holds (`TranslationBatches`) on the
/// pool, reporting each document's progress and handing the outcome back with the batch's number. Segments
/// the engine leaves out or returns empty are asked again once; a document with a segment still missing, or
/// whose pieces fail, gets the failure's sentence. When the target is withdrawn (cancel, reset, a new start)
/// the work stops and nothing more reaches the model. GUI thread; the model owns the session.
class TranslationSession final : public QObject {
    Q_OBJECT

public:
    TranslationSession(TranslateModel &model, std::shared_ptr<TranslationBackend> backend, QThreadPool &pool,
                       QObject *parent = nullptr);

    /// "Needs a translation engine.", for documents the engine could not even start on.
    static QString engineMissingMessage();

private:
    void follow();

    TranslateModel &m_model;
    std::shared_ptr<TranslationBackend> m_backend;
    BackgroundWork m_work;
    quint64 m_batch = 0; // the batch being translated; 0: none
};
