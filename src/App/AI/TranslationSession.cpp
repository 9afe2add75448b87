/*
 * Turns the model's pending work into one background run and hands the outcome back. A change of
 * the pending codes calls follow(), which copies the batch's requests into a pool task; the task
 * prepares the engine, then sends each document through translateDocument. Progress and outcome
 * return with the batch number, so the model can tell a late message from a current one. m_batch
 * marks the run in flight and is touched only outside the pool task, which works on captured
 * copies.
 */
#include "App/AI/TranslationSession.h"

#include "App/AI/AiLogging.h"
#include "App/AI/TranslateModel.h"
#include "Engine/ToolError.h"
#include "Model/ToolRequirement.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageModelError.h"
#include "Platform/Language/TranslationBackend.h"
#include "Tools/Language/IntelligenceError.h"
#include "Tools/Language/TranslateLanguage.h"
#include "Tools/Language/TranslationBatches.h"

#include <QHash>
#include <QPointer>

namespace {

// In a returned outcome each request's id is in one of the two maps: translateDocument throws
// before the insert into results can happen, and the handler then fills failures.
struct Outcome {
    QHash<QUuid, QStringList> results;
    QHash<QUuid, QString> failures;
};

/// `texts` as one batch, with their offsets "0", "1", … as ids.
QList<TranslationSegment> numbered(const QStringList &texts)
{
    QList<TranslationSegment> batch;
    for (qsizetype i = 0; i < texts.size(); ++i)
        batch.append({QString::number(i), texts.at(i)});
    return batch;
}

/// The engine's answers for `texts` (one batch); a text the engine leaves out comes back empty.
QStringList translateBatch(TranslationBackend &backend, const QStringList &texts, const TranslationTarget &target,
                           const CancelToken &cancel)
{
    const QHash<QString, QString> answer = backend.translate(numbered(texts), target, cancel);
    QStringList translated;
    // value() gives an empty string for an absent id, so the list keeps one entry per text and an
    // offset means the same in texts and in the result.
    for (qsizetype i = 0; i < texts.size(); ++i)
        translated.append(answer.value(QString::number(i)));
    return translated;
}

/// The document's segments in `target`, in batches of at most `TranslationBackend::kMaxBatch` texts that the
/// engine's context holds, request and answer alike. The texts an answer leaves out are asked again once,
/// together; a text still missing fails the document rather than leaving it half translated and reported as
/// done.
QStringList translateDocument(TranslationBackend &backend, const QStringList &segments,
                              const TranslationTarget &target, const CancelToken &cancel,
                              const std::function<void(double)> &progress)
{
    const QList<TranslationBatches::Batch> batches =
        TranslationBatches::plan(segments, TranslationBackend::kMaxBatch, [&](const QStringList &texts) {
            // Measured in the same numbered form that translateBatch sends, so the ids count
            // towards the size too.
            return backend.measure(numbered(texts), target);
        });
    qsizetype pieces = 0;
    for (const TranslationBatches::Batch &batch : batches)
        pieces += batch.size();

    QList<QStringList> translated;
    qsizetype done = 0;
    for (const TranslationBatches::Batch &batch : batches) {
        const QStringList source = TranslationBatches::texts(batch);
        QStringList answers = translateBatch(backend, source, target, cancel);
        // Offsets into this batch, not into the document. With four texts and empty answers at 1
        // and 3, missing is {1, 3}; the retry numbers those texts "0" and "1", and retried.at(1)
        // fills answers[3].
        QList<qsizetype> missing;
        for (qsizetype i = 0; i < answers.size(); ++i)
            if (answers.at(i).isEmpty())
                missing.append(i);
        if (!missing.isEmpty()) {
            QStringList again;
            for (const qsizetype i : missing)
                again.append(source.at(i));
            const QStringList retried = translateBatch(backend, again, target, cancel);
            for (qsizetype k = 0; k < missing.size(); ++k) {
                // Throwing drops the batches already translated for this document as well. The
                // offset goes through missing and then batch to reach the segment number for the
                // error detail.
                if (retried.at(k).isEmpty())
                    throw ToolError(TranslateModel::notTranslatedMessage(),
                                    QStringLiteral("The engine left segment %1 untranslated twice")
                                        .arg(batch.at(missing.at(k)).segment));
                answers[missing.at(k)] = retried.at(k);
            }
        }
        translated.append(answers);
        done += batch.size();
        // Reported after the retry, so a batch counts only once all its texts are there. Batches
        // of 3 and 1 pieces give 0.75 and then 1.0. Without batches the loop is skipped, so
        // nothing is divided by zero.
        progress(static_cast<double>(done) / static_cast<double>(pieces));
    }
    return TranslationBatches::assemble(segments, batches, translated);
}

} // namespace

TranslationSession::TranslationSession(TranslateModel &model, std::shared_ptr<TranslationBackend> backend,
                                       QThreadPool &pool, QObject *parent)
    : QObject(parent), m_model(model), m_backend(std::move(backend)), m_work(pool, this)
{
    // Only changes made after construction are seen; a target published earlier would wait for the
    // next signal.
    connect(&m_model, &TranslateModel::pendingCodesChanged, this, &TranslationSession::follow);
}

QString TranslationSession::engineMissingMessage()
{
    // Relies on this requirement having a message, since the optional is dereferenced unchecked.
    return *ToolRequirements::unmetMessage(ToolRequirement::translationEngine);
}

void TranslationSession::follow()
{
    const std::optional<QString> code = m_model.pendingTargetCode();
    const std::optional<TranslateModel::PendingWork> work = m_model.pendingRequests();
    if (!code || !work) {
        // Runs whenever either code changes, so it must tolerate calls with nothing to do. Only a
        // run in flight is invalidated.
        if (m_batch != 0)
            m_work.invalidate();
        m_batch = 0;
        return;
    }
    if (work->batch == m_batch)
        return; // already translating this batch
    m_batch = work->batch;
    const std::optional<TranslateLanguage> language = TranslateLanguages::fromString(*code);
    // A code that TranslateLanguages does not know is used as its own display name.
    const TranslationTarget target{*code, language ? TranslateLanguages::displayName(*language) : *code};
    const quint64 batch = work->batch;
    const QList<TranslateModel::Request> requests = work->requests;
    std::shared_ptr<TranslationBackend> backend = m_backend;
    // Progress is posted and may be delivered after the model is gone; the guarded pointer is then
    // null and the update is dropped.
    QPointer<TranslateModel> model(&m_model);

    m_work.runReporting<Outcome>(
        [backend, requests, target, batch, model](const CancelToken &cancel, const BackgroundWork::Reporter &reporter) {
            Outcome outcome;
            try {
                // Prepared once for the whole batch. A failure here gives every document the same
                // message, while a cancellation is rethrown so that it is not recorded as a
                // failure.
                backend->prepare(cancel);
            } catch (const Cancelled &) {
                throw;
            } catch (...) {
                qCWarning(lcAiTools).noquote() << "The translation engine is not ready:"
                                               << Error::describe(std::current_exception());
                for (const TranslateModel::Request &request : requests)
                    outcome.failures.insert(request.id, engineMissingMessage());
                return outcome;
            }
            for (const TranslateModel::Request &request : requests) {
                const auto progress = [&reporter, model, batch, id = request.id](double fraction) {
                    reporter.post([model, batch, id, fraction] {
                        if (model)
                            model->setProgress(batch, id, fraction);
                    });
                };
                // Caught per document, so one failure leaves the other documents' results intact
                // and the loop goes on.
                try {
                    outcome.results.insert(request.id,
                                           translateDocument(*backend, request.segments, target, cancel, progress));
                } catch (const Cancelled &) {
                    throw;
                } catch (...) {
                    const std::exception_ptr error = IntelligenceError::map(std::current_exception());
                    qCWarning(lcAiTools).noquote() << "A document was not translated:" << Error::describe(error);
                    outcome.failures.insert(request.id, ToolError::userMessage(error));
                }
            }
            return outcome;
        },
        [this, batch](Outcome outcome) {
            // Cleared before the call because applyTranslations may change the pending codes and
            // so re-enter follow(), which must not take this batch for one still running.
            m_batch = 0;
            m_model.applyTranslations(batch, outcome.results, outcome.failures, false);
        });
}
