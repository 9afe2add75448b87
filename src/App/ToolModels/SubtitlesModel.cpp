/*
 * Takes a clip from speech to captions to an exported file. Each transcription runs in the
 * background under a run number, and its reports and outcome count only while that number is the
 * current one, so changing the number is enough to silence an old run. The result is cut into
 * captions, which playback, selection and search then look up by time or text. Seeking, starting
 * playback and exporting first commit a pending edit.
 */
#include "App/ToolModels/SubtitlesModel.h"

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/JobRunner.h"
#include "Engine/ToolError.h"
#include "Platform/Core/GuiDelivery.h"
#include "Platform/Core/Logging.h"
#include "Tools/Speech/CaptionSegmenter.h"
#include "Tools/Speech/TranscriberFactory.h"
#include "Tools/Video/Subtitles/SubtitlesExportJob.h"

#include <QPointer>

#include <algorithm>

namespace {

/// Spaces and tabs, not line breaks: what a search query is trimmed of.
bool isBlankInLine(QChar character)
{
    // The category takes in the no-break space too; a newline is a control character and U+2028 a
    // line separator, so neither is trimmed.
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

QString trimmedInLine(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // A tab, a space, "hi" and a space give first 2 and last 4, hence "hi"; for blanks alone first
    // meets last and the result is empty.
    while (first < last && isBlankInLine(text.at(first)))
        ++first;
    while (last > first && isBlankInLine(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

} // namespace

SubtitlesModel::SubtitlesModel(QObject *parent) : SubtitlesModel(OutputPolicy(), parent) {}

SubtitlesModel::SubtitlesModel(const OutputPolicy &outputs, QObject *parent)
    : BatchToolModel(outputs, parent), m_transcription(new BackgroundWork(BackgroundWork::Lane::lengthy, this)),
      m_makeTranscriber(&TranscriberFactory::make)
{
}

SubtitlesModel::~SubtitlesModel() = default;

void SubtitlesModel::setTranscriberMaker(TranscriberMaker make)
{
    // An empty maker brings the default factory back, so startTranscription can call the member
    // without testing it.
    m_makeTranscriber = make ? std::move(make) : TranscriberMaker(&TranscriberFactory::make);
}

// Transcription

void SubtitlesModel::prepare(const std::optional<FileItem> &file)
{
    if (!file) {
        // Forgetting the id lets the same file be transcribed afresh when it is chosen again.
        m_preparedFileID.reset();
        resetTranscription();
        return;
    }
    // The same file keeps its captions and their edits; retranscribe is the way to run it again.
    if (m_preparedFileID == file->id)
        return;
    m_preparedFileID = file->id;
    startTranscription(*file);
}

void SubtitlesModel::resetTranscription()
{
    endRun();
    setCaptions({});
    setSelectedCaptionID(std::nullopt);
    setActiveCaptionID(std::nullopt);
    setEditingCaptionID(std::nullopt);
    // Dropped and not committed, since the captions it could apply to have just been cleared.
    m_pendingEdit.reset();
    setLanguageLabel(std::nullopt);
    setPhase(Phase::idle());
}

void SubtitlesModel::endRun()
{
    m_transcription->invalidate();
    // 0 stands for no current run: reports already queued for the GUI thread carry the old number
    // and are dropped on arrival.
    m_currentRun = 0;
}

void SubtitlesModel::startTranscription(const FileItem &file)
{
    endRun();
    setCaptions({});
    setSelectedCaptionID(std::nullopt);
    setActiveCaptionID(std::nullopt);
    setEditingCaptionID(std::nullopt);
    m_pendingEdit.reset();
    setLanguageLabel(std::nullopt);
    setPhase(Phase::preparing());

    // The worker gets copies of the language, path and transcriber, so options changed during the
    // run do not affect it.
    const TranscriptionLanguage language = m_options.language;
    const std::shared_ptr<const Transcriber> transcriber = m_makeTranscriber();
    setEngineKind(transcriber->engineKind());

    // Counted apart from m_currentRun, which endRun sets to 0; a late report of run 4 can
    // therefore not pass for one of run 5.
    const quint64 run = ++m_lastRun;
    m_currentRun = run;
    const QString path = file.url.toLocalFile();
    // A guarded pointer, because an engine thread may still report after the model is gone.
    const QPointer<SubtitlesModel> self(this);
    // Reports come from the engine's threads; each hops to the GUI thread on its own and counts only while
    // its run is the current one.
    const TranscriptionPhaseHandler onPhase = [self, run](const TranscriptionPhase &report) {
        deliverIfAlive(self, [run, report](SubtitlesModel &model) { model.applyPhaseReport(run, report); });
    };
    m_transcription->run<TranscriptionResult>(
        [transcriber, path, language, onPhase](const CancelToken &cancel) {
            return transcriber->transcribe(path, language, cancel, onPhase);
        },
        [this, run](TranscriptionResult result) { finishTranscription(run, result); },
        [this, run](std::exception_ptr error) { failTranscription(run, error); });
}

void SubtitlesModel::retranscribe(const FileItem &file)
{
    runner()->reset();
    // Called directly, since prepare would return early for the file it already holds.
    startTranscription(file);
}

// The file stays prepared, so a prepare for the same file does nothing after this, while
// retranscribe starts it again.
void SubtitlesModel::cancelTranscription()
{
    endRun();
    setPhase(Phase::idle());
}

void SubtitlesModel::applyPhaseReport(quint64 run, const TranscriptionPhase &report)
{
    if (run != m_currentRun)
        return;
    // Preparing may go without a fraction and passes that on; transcribing needs a number, so a
    // missing one counts as 0.
    if (report.kind == TranscriptionPhase::Kind::preparing)
        setPhase(Phase::preparing(report.fraction));
    else
        setPhase(Phase::transcribing(report.fraction.value_or(0)));
}

void SubtitlesModel::finishTranscription(quint64 run, const TranscriptionResult &result)
{
    if (run != m_currentRun)
        return;
    // Closes the run, so that a phase report still on its way cannot turn the finished phase back
    // into transcribing.
    m_currentRun = 0;
    setCaptions(CaptionSegmenter::captions(result.words));
    setLanguageLabel(result.languageLabel);
    setSelectedCaptionID(m_captions.isEmpty() ? std::nullopt : std::optional<QUuid>(m_captions.first().id));
    // Set last, so listeners of the phase find captions, label and selection in place. A result
    // that yields no captions ends as empty, not as failed.
    setPhase(m_captions.isEmpty() ? Phase::empty() : Phase::ready());
}

void SubtitlesModel::failTranscription(quint64 run, const std::exception_ptr &error)
{
    if (run != m_currentRun)
        return;
    m_currentRun = 0;
    const QString message = ToolError::userMessage(error);
    qCWarning(lcSpeech).noquote() << "Transcription failed:" << message << Error::describe(error);
    setPhase(Phase::failed(message));
}

// Playback and search

void SubtitlesModel::updatePlayhead(double seconds)
{
    setActiveCaptionID(captionIDAt(seconds));
}

std::optional<QUuid> SubtitlesModel::captionIDAt(double seconds) const
{
    // The captions are in start order: find the last one starting at or before the time.
    qsizetype low = 0;
    qsizetype high = m_captions.size() - 1;
    // With starts 0, 2 and 5 and the time 3, the middle index 1 fits and becomes best, then index
    // 2 fails and the search ends with best 1. A time before the first start leaves best unset.
    std::optional<qsizetype> best;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        if (seconds >= m_captions.at(middle).start) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // The end is exclusive: a caption from 2 to 4 is active at 2 but no longer at 4, and in a gap
    // between captions none is.
    if (best && m_captions.at(*best).end > seconds)
        return m_captions.at(*best).id;
    return std::nullopt;
}

std::optional<Caption> SubtitlesModel::captionAtOrBefore(double seconds) const
{
    // Unlike captionIDAt this ignores the end, so a time in a gap gives the caption before it, and
    // a time before the first start gives the first caption.
    for (auto caption = m_captions.crbegin(); caption != m_captions.crend(); ++caption) {
        if (caption->start <= seconds)
            return *caption;
    }
    if (m_captions.isEmpty())
        return std::nullopt;
    return m_captions.first();
}

std::optional<int> SubtitlesModel::currentPosition() const
{
    // The caption at the playhead wins over the selected one; index 0 is reported as position 1.
    const std::optional<int> index = indexOf(m_activeCaptionID ? m_activeCaptionID : m_selectedCaptionID);
    return index ? std::optional<int>(*index + 1) : std::nullopt;
}

void SubtitlesModel::seek(double seconds)
{
    commitPendingEdit(nullptr);
    // Ends the pause that scrolling puts on following, so the list can go to the new place.
    setScrollingList(false);
    setSeekTarget(std::max(seconds, 0.0));
    // A second seek to the same time leaves seekTarget unchanged and silent, so the token rises
    // each time to announce it. The target is set first, so whoever reacts to the token reads the
    // new time.
    ++m_seekToken;
    Q_EMIT seekTokenChanged();
}

void SubtitlesModel::selectAndSeek(const Caption &caption)
{
    setSelectedCaptionID(caption.id);
    seek(caption.start);
}

void SubtitlesModel::playbackStarted()
{
    commitPendingEdit(nullptr);
    setScrollingList(false);
}

bool SubtitlesModel::shouldFollowActiveCaption() const
{
    // Scrolling or an open edit suspends following without changing the user's setting, which
    // takes effect again afterwards.
    return m_followPlayback && !m_isScrollingList && !m_editingCaptionID;
}

QList<QUuid> SubtitlesModel::matches(const QString &query) const
{
    const QString needle = trimmedInLine(query);
    QList<QUuid> found;
    // An empty needle is contained in any text and would match every caption.
    if (needle.isEmpty())
        return found;
    for (const Caption &caption : m_captions) {
        if (caption.flattened().contains(needle, Qt::CaseInsensitive))
            found.append(caption.id);
    }
    return found;
}

void SubtitlesModel::exportCaptions(const FileItem &file)
{
    // Has to come before the job is built, because the job is given the captions as they stand at
    // that point.
    commitPendingEdit(nullptr);
    const auto job = std::make_shared<SubtitlesExportJob>(file, m_captions, m_options, QUuid::createUuid());
    runner()->start({job});
    const QList<JobRunner::Item> &items = runner()->items();
    // The runner may ignore a start while it is busy; finding this job's id among its items shows
    // that it was taken. Otherwise the last exported output keeps its former value.
    const bool started = std::any_of(items.cbegin(), items.cend(),
                                     [&](const JobRunner::Item &item) { return item.id == job->id(); });
    if (started)
        setLastExportedOutput(m_options.output);
}

// Setters

void SubtitlesModel::setOptions(const SubtitlesOptions &options)
{
    // The value is stored before the signal goes out, so a slot reads the new one, and setting an
    // equal value stays silent. The setters below work the same way.
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void SubtitlesModel::setPhase(const Phase &phase)
{
    if (storeIfChanged(m_phase, phase))
        Q_EMIT phaseChanged();
}

void SubtitlesModel::setCaptions(const QList<Caption> &captions)
{
    if (storeIfChanged(m_captions, captions))
        Q_EMIT captionsChanged();
}

void SubtitlesModel::setSelectedCaptionID(const std::optional<QUuid> &id)
{
    if (storeIfChanged(m_selectedCaptionID, id))
        Q_EMIT selectedCaptionIDChanged();
}

void SubtitlesModel::setActiveCaptionID(const std::optional<QUuid> &id)
{
    // updatePlayhead comes through here on each call, yet the signal goes out only when the
    // playhead enters another caption or a gap.
    if (storeIfChanged(m_activeCaptionID, id))
        Q_EMIT activeCaptionIDChanged();
}

void SubtitlesModel::setFollowPlayback(bool follow)
{
    if (storeIfChanged(m_followPlayback, follow))
        Q_EMIT followPlaybackChanged();
}

void SubtitlesModel::setEditingCaptionID(const std::optional<QUuid> &id)
{
    if (storeIfChanged(m_editingCaptionID, id))
        Q_EMIT editingCaptionIDChanged();
}

void SubtitlesModel::setScrollingList(bool scrolling)
{
    if (storeIfChanged(m_isScrollingList, scrolling))
        Q_EMIT isScrollingListChanged();
}

void SubtitlesModel::setEngineKind(std::optional<TranscriptionEngineKind> kind)
{
    if (storeIfChanged(m_engineKind, kind))
        Q_EMIT engineKindChanged();
}

void SubtitlesModel::setLanguageLabel(const std::optional<QString> &label)
{
    if (storeIfChanged(m_languageLabel, label))
        Q_EMIT languageLabelChanged();
}

void SubtitlesModel::setLastExportedOutput(std::optional<SubtitleOutput> output)
{
    if (storeIfChanged(m_lastExportedOutput, output))
        Q_EMIT lastExportedOutputChanged();
}

void SubtitlesModel::setSeekTarget(double seconds)
{
    if (storeIfChanged(m_seekTarget, seconds))
        Q_EMIT seekTargetChanged();
}
