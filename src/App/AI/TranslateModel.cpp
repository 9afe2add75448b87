/*
 * Translates documents in three stages: files are parsed and their language checked in the
 * background, their segments are offered through `pendingRequests`, and the returned translations
 * are written to a staging folder and then filed. Setting the target code opens the middle stage,
 * and clearing it closes that stage. The stages share the item list, where a running item is one
 * still waiting for its outcome, so later stages skip the others. A batch number, raised by
 * `clear`, keeps late progress and results of an earlier batch out.
 */
#include "App/AI/TranslateModel.h"

#include "App/AI/AiLogging.h"
#include "App/AI/TranslationSession.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Language/LanguageDetection.h"
#include "Platform/Language/LlamaTranslationBackend.h"
#include "Tools/Language/DocumentTranslator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace {

/// How many of a document's first segments decide its language.
constexpr int kSampleSegments = 6;

// What reading one file came to. A document is present exactly when the file goes on to
// translation; without one, `failure` holds the sentence its item shows.
struct ReadDocument {
    FileItem file;
    std::optional<TranslatableDocument> document; ///< none when it could not be read
    QString failure;                               ///< why not, or why it is refused
    std::optional<QString> language;               ///< detected from its first segments
};

// Parses one file and detects its language. A parse error becomes this file's failure instead of
// leaving the function, so the rest of the batch is still read.
ReadDocument readDocument(const FileItem &file, TranslateLanguage target)
{
    ReadDocument read{file, std::nullopt, {}, std::nullopt};
    try {
        read.document = DocumentTranslator::parse(file.url.toLocalFile());
    } catch (...) {
        qCInfo(lcAiTools).noquote() << "Could not read" << file.displayName() << "for translation:"
                                    << Error::describe(std::current_exception());
        read.failure = ToolError::userMessage(std::current_exception());
        return read;
    }
    // Of nine segments the first six, joined with spaces, form the sample; a shorter document
    // gives all it has.
    read.language = LanguageDetection::detectLanguage(read.document->segments.mid(0, kSampleSegments).join(QLatin1Char(' ')));
    // A document whose language was not detected is let through, with no source language.
    if (read.language && LanguageDetection::sameLanguage(*read.language, TranslateLanguages::code(target))) {
        read.failure = TranslateModel::alreadyInTargetMessage(target);
        // Dropping the document is what makes `publish` list the file as failed instead of
        // queueing it.
        read.document.reset();
    }
    return read;
}

} // namespace

struct TranslateModel::ReadBatch {
    QList<ReadDocument> documents;
};

TranslateModel::TranslateModel(const ToolServices &services, QObject *parent)
    : TranslateModel(services.outputs, *services.language.pool,
                     std::make_shared<LlamaTranslationBackend>(*services.language.model), parent)
{
}

TranslateModel::TranslateModel(OutputPolicy outputs, QThreadPool &pool, std::shared_ptr<TranslationBackend> backend,
                               QObject *parent)
    : QObject(parent), m_outputs(std::move(outputs)), m_reading(pool, this),
      m_writing(BackgroundWork::Lane::light, this)
{
    // Without a backend no session is made, and something else has to fetch the pending work and
    // answer it through `applyTranslations`.
    if (backend)
        m_session = new TranslationSession(*this, std::move(backend), pool, this);
}

TranslateModel::~TranslateModel() = default;

QString TranslateModel::alreadyInTargetMessage(TranslateLanguage target)
{
    return QStringLiteral("This document is already in %1, so there's nothing to translate.")
        .arg(TranslateLanguages::displayName(target));
}

QString TranslateModel::notTranslatedMessage()
{
    return QStringLiteral("This document couldn't be translated.");
}

void TranslateModel::setOptions(const TranslateOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

// The mean over all items, a finished one counting as 1 whatever progress it last reported: one
// finished, one at 0.5 and one at 0 give 1.5 / 3 = 0.5.
double TranslateModel::overallProgress() const
{
    if (m_items.isEmpty())
        return 0;
    double sum = 0;
    for (const JobRunner::Item &item : m_items)
        sum += item.state.isFinished() ? 1.0 : item.state.progress();
    return sum / static_cast<double>(m_items.size());
}

int TranslateModel::successCount() const
{
    return static_cast<int>(std::count_if(m_items.cbegin(), m_items.cend(),
                                          [](const JobRunner::Item &item) { return item.state.isDone(); }));
}

int TranslateModel::failureCount() const
{
    return static_cast<int>(std::count_if(m_items.cbegin(), m_items.cend(),
                                          [](const JobRunner::Item &item) { return item.state.isFailed(); }));
}

// Items without a result are left out, so a position here need not match the row in the item list.
QList<FileResult> TranslateModel::results() const
{
    QList<FileResult> results;
    for (const JobRunner::Item &item : m_items) {
        if (const auto result = item.state.result())
            results.append(*result);
    }
    return results;
}

void TranslateModel::start(const QList<FileItem> &files)
{
    // Runs before the check for an empty list, so starting with no files still clears the previous
    // batch.
    clear();
    if (files.isEmpty())
        return;
    setRunning(true);
    // Read once, so the language check and the code set in `publish` use the same target even if
    // the option changes while files are read.
    const TranslateLanguage target = m_options.target;
    m_reading.run<ReadBatch>(
        [files, target](const CancelToken &cancel) {
            ReadBatch read;
            for (const FileItem &file : files) {
                cancel.throwIfCancelled();
                read.documents.append(readDocument(file, target));
            }
            return read;
        },
        [this, target](ReadBatch read) { publish(read, target); });
}

// Turns what was read into the visible list and the queue. A file without a document starts out
// failed; the others start as running at 0 and also enter `m_parsed`, from which the later stages
// draw.
void TranslateModel::publish(const ReadBatch &read, TranslateLanguage target)
{
    QList<JobRunner::Item> items;
    for (const ReadDocument &document : read.documents) {
        if (document.document) {
            m_parsed.append({document.file.id, document.file, *document.document});
            items.append({document.file.id, document.file, JobState::running(0), std::nullopt, std::nullopt});
        } else {
            items.append({document.file.id, document.file, JobState::failed(document.failure), std::nullopt, std::nullopt});
        }
    }
    // Set before the codes, because `pendingRequests` offers only items that already read as
    // running.
    setItems(items);
    // Every file was unreadable or refused, so the batch ends here and the engine is not started.
    if (m_parsed.isEmpty()) {
        setRunning(false);
        setFinished(failureCount() > 0);
        return;
    }
    // The batch has one source code, that of its first readable document: German first and French
    // second gives German. The search cannot miss, since `m_parsed` is not empty here.
    const auto first = std::find_if(read.documents.cbegin(), read.documents.cend(),
                                    [](const ReadDocument &document) { return document.document.has_value(); });
    // The target last: setting it is what starts the engine.
    setCodes(first->language, TranslateLanguages::code(target));
}

// Finished items keep their outcome; the rest go back to pending. The batch number stays the same,
// so `m_cancelRequested` is what turns away an answer that still arrives for this batch.
void TranslateModel::cancel()
{
    if (!m_isRunning)
        return;
    m_cancelRequested = true;
    m_reading.invalidate();
    m_writing.invalidate();
    setCodes(std::nullopt, std::nullopt);
    returnUnfinishedToPending();
    setRunning(false);
    setFinished(false);
}

void TranslateModel::reset()
{
    clear();
    Q_EMIT wasReset();
}

void TranslateModel::clear()
{
    // Raised before the setters below emit anything, so from here on progress and results of the
    // old batch are refused.
    ++m_batch;
    m_reading.invalidate();
    m_writing.invalidate();
    m_cancelRequested = false;
    setCodes(std::nullopt, std::nullopt);
    m_parsed.clear();
    setItems({});
    setRunning(false);
    setFinished(false);
}

// Offers work only while a batch runs and a target code is set, which is from `publish` until the
// batch ends. The batch number travels with the requests so that the answers can be matched to it.
std::optional<TranslateModel::PendingWork> TranslateModel::pendingRequests() const
{
    if (!m_isRunning || !m_pendingTargetCode || m_parsed.isEmpty())
        return std::nullopt;
    PendingWork work{m_batch, {}};
    for (const Queued &queued : m_parsed) {
        if (isRunningItem(queued.id))
            work.requests.append({queued.id, queued.document.segments});
    }
    return work;
}

void TranslateModel::setProgress(quint64 batch, const QUuid &id, double fraction)
{
    if (batch != m_batch || !isRunningItem(id))
        return;
    // Kept below 1 because an item is complete only once its file is filed: 1.0 becomes 0.99 and
    // -0.2 becomes 0. NaN is handled apart, since comparisons with it are false and the clamp
    // would not bound it.
    const double kept = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 0.99);
    setState(id, JobState::running(kept));
}

void TranslateModel::applyTranslations(quint64 batch, const QHash<QUuid, QStringList> &results,
                                       const QHash<QUuid, QString> &failures, bool cancelled)
{
    // Nothing is touched here, because the items and flags now belong to whatever replaced that
    // batch.
    if (batch != m_batch) {
        qCInfo(lcAiTools) << "Ignored the translations of an earlier batch" << batch;
        return;
    }
    if (cancelled || m_cancelRequested) {
        returnUnfinishedToPending();
        setRunning(false);
        setCodes(std::nullopt, std::nullopt);
        return;
    }
    QString staging;
    try {
        staging = m_outputs.makeStagingDirectory().toLocalFile();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        qCWarning(lcAiTools).noquote() << "No staging folder for the translations:" << Error::describe(error);
        // With nowhere to write, every item still running fails with the same error and the batch
        // ends.
        for (const Queued &queued : std::as_const(m_parsed)) {
            if (isRunningItem(queued.id))
                setState(queued.id, JobState::failure(error));
        }
        finish();
        return;
    }
    // Writing a document (a long EPUB or DOCX) takes time, so it happens on the pool; filing is a rename.
    QList<Queued> documents;
    for (const Queued &queued : std::as_const(m_parsed)) {
        if (!isRunningItem(queued.id))
            continue;
        // A translation wins if an item has both a result and a failure; with neither, the general
        // sentence is shown.
        if (results.contains(queued.id))
            documents.append(queued);
        else
            setState(queued.id, JobState::failed(failures.value(queued.id, notTranslatedMessage())));
    }
    // The task works from copies alone, so it does not reach into the model's fields while the GUI
    // thread uses them.
    m_writing.run<QList<Written>>(
        [staging, documents, results, options = m_options](const CancelToken &cancel) {
            try {
                return writeTranslations(staging, documents, results, options, cancel);
            } catch (...) {
                // A task that ends by an exception, such as a cancel between two documents,
                // returns no list to file, so it removes the folder itself.
                OutputPolicy::cleanUpStaging(QUrl::fromLocalFile(staging));
                throw;
            }
        },
        [this, staging](QList<Written> written) {
            // Filing precedes the cleanup because the written files still lie in the staging
            // folder, and `finish` comes last because it counts the outcomes filing has set.
            fileTranslations(written, staging);
            OutputPolicy::cleanUpStaging(QUrl::fromLocalFile(staging));
            finish();
        });
}

QList<TranslateModel::Written> TranslateModel::writeTranslations(const QString &staging,
                                                                 const QList<Queued> &documents,
                                                                 const QHash<QUuid, QStringList> &results,
                                                                 const TranslateOptions &options,
                                                                 const CancelToken &cancel)
{
    QList<Written> written;
    for (const Queued &queued : documents) {
        cancel.throwIfCancelled();
        try {
            const QString folder = QDir(staging).filePath(queued.id.toString(QUuid::WithoutBraces).toUpper());
            // The umask narrows the mode, so 022 leaves 0755. A folder that already exists counts
            // as a failure too.
            if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
                throw ToolError(notTranslatedMessage(), FileSystemError::fromErrno(QStringLiteral("create"), folder));
            const QString path = QDir(folder).filePath(
                DocumentTranslator::outputName(queued.source.url.toLocalFile(), queued.document.input, options));
            DocumentTranslator::write(queued.document, results.value(queued.id), path, options);
            written.append({queued.id, path, QFileInfo(path).size(), {}});
        } catch (...) {
            qCWarning(lcAiTools).noquote() << "Could not write the translation of" << queued.source.displayName()
                                           << Error::describe(std::current_exception());
            written.append({queued.id, {}, 0, std::current_exception()});
        }
    }
    return written;
}

void TranslateModel::fileTranslations(const QList<Written> &written, const QString &staging)
{
    // One time for the whole list, so files are filed under the same date even when the loop
    // crosses midnight.
    const QDateTime now = QDateTime::currentDateTime();
    for (const Written &file : written) {
        // An item that has left the running state since the writing began keeps the state it has.
        if (!isRunningItem(file.id))
            continue;
        if (file.error) {
            // A write the system refused reads as filing's own sentence for it, as in the batch runner.
            setState(file.id, JobState::failure(m_outputs.savingFailure(file.error, QUrl::fromLocalFile(staging))));
            continue;
        }
        // Caught per file, so one that cannot be filed fails alone.
        try {
            const QUrl final = m_outputs.finalize(QUrl::fromLocalFile(file.path), now);
            setState(file.id, JobState::done({final, file.size}));
        } catch (...) {
            qCWarning(lcAiTools).noquote() << "Could not file a translation:" << Error::describe(std::current_exception());
            setState(file.id, JobState::failure(std::current_exception()));
        }
    }
}

void TranslateModel::finish()
{
    setRunning(false);
    setCodes(std::nullopt, std::nullopt);
    setFinished(successCount() > 0 || failureCount() > 0);
}

void TranslateModel::setItems(QList<JobRunner::Item> items)
{
    if (storeIfChanged(m_items, std::move(items)))
        Q_EMIT itemsChanged();
}

// Updates one row and announces only that row. An unknown id or an equal state does nothing, and
// an id found in several rows reaches only the first.
void TranslateModel::setState(const QUuid &id, const JobState &state)
{
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).id != id)
            continue;
        if (m_items.at(row).state == state)
            return;
        m_items[row].state = state;
        Q_EMIT itemChanged(static_cast<int>(row));
        return;
    }
}

bool TranslateModel::isRunningItem(const QUuid &id) const
{
    const auto item = std::find_if(m_items.cbegin(), m_items.cend(),
                                   [&id](const JobRunner::Item &candidate) { return candidate.id == id; });
    return item != m_items.cend() && item->state.isRunning();
}

// Announces the whole list once after the loop, and only if some item really changed.
void TranslateModel::returnUnfinishedToPending()
{
    bool changed = false;
    for (JobRunner::Item &item : m_items) {
        if (!item.state.isFinished() && !item.state.isPending()) {
            item.state = JobState::pending();
            changed = true;
        }
    }
    if (changed)
        Q_EMIT itemsChanged();
}

void TranslateModel::setRunning(bool running)
{
    if (storeIfChanged(m_isRunning, running))
        Q_EMIT isRunningChanged();
}

void TranslateModel::setFinished(bool finished)
{
    if (storeIfChanged(m_isFinished, finished))
        Q_EMIT isFinishedChanged();
}

void TranslateModel::setCodes(std::optional<QString> source, std::optional<QString> target)
{
    // Both codes are stored before the single signal, so a listener does not see a new source
    // beside an old target. The results are held in variables because joining the calls with `||`
    // would skip storing the target whenever the source changed.
    const bool sourceChanged = storeIfChanged(m_pendingSourceCode, std::move(source));
    const bool targetChanged = storeIfChanged(m_pendingTargetCode, std::move(target));
    if (sourceChanged || targetChanged)
        Q_EMIT pendingCodesChanged();
}
