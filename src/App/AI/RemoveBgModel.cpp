/*
 * Finds the subjects of a single photo, lets the user choose which to keep with a live preview,
 * and builds the background-removal jobs. `prepare` starts a detection on a worker, which returns
 * an `Outcome` with reduced cut-outs, thumbnails and a first preview; `apply` copies it into the
 * model and enters the ready phase. From then on `toggle` changes the selection and
 * `refreshPreview` merges the stored cut-outs again without another detection. `jobs` passes the
 * selection on only for the photo that was prepared; other files run without one.
 */
#include "App/AI/RemoveBgModel.h"

#include "App/AI/AiLogging.h"
#include "App/ToolModels/ChangeTracking.h"
#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/AI/RemoveBackground/NoSubjectError.h"
#include "Tools/AI/RemoveBackground/RemoveBgJob.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"
#include "Tools/Images/ImageEncoder.h"

#include <memory>

struct RemoveBgModel::Outcome {
    // Failure is the default, so the path for an unreadable photo only has to fill in the message.
    enum class Kind { success, noSubject, failure } kind = Kind::failure;
    QList<Entry> entries;
    QString message;
    /// Every subject kept, on `background`: the first preview, merged on the worker.
    QImage preview;
    RemoveBgBackground background = RemoveBgBackground::transparent;
};

namespace {

RemoveBgModel::Detector detectorOn(std::shared_ptr<const SubjectModel> model)
{
    // The closure shares ownership of the subject model, so a detection still running on a worker
    // keeps it alive.
    return [model = std::move(model)](const QImage &photo, const CancelToken &cancel) {
        return BackgroundRemover::detect(photo, *model, cancel);
    };
}

} // namespace

RemoveBgModel::RemoveBgModel(QObject *parent) : RemoveBgModel(OutputPolicy(), parent) {}

RemoveBgModel::RemoveBgModel(const OutputPolicy &outputs, QObject *parent)
    : RemoveBgModel(outputs, std::make_shared<const SubjectModel>(), {}, parent)
{
}

RemoveBgModel::RemoveBgModel(const OutputPolicy &outputs, Detector detector, QObject *parent)
    : RemoveBgModel(outputs, std::make_shared<const SubjectModel>(), std::move(detector), parent)
{
}

// An empty `detector` selects the built-in one. That one is built from `m_subjectModel` because
// the parameter has already been moved from, so `m_subjectModel` must be declared before
// `m_detector` in the class.
RemoveBgModel::RemoveBgModel(const OutputPolicy &outputs, std::shared_ptr<const SubjectModel> subjectModel,
                             Detector detector, QObject *parent)
    : BatchToolModel(outputs, parent), m_subjectModel(std::move(subjectModel)),
      m_detector(detector ? std::move(detector) : detectorOn(m_subjectModel)),
      m_detection(BackgroundWork::Lane::lengthy, this)
{
}

RemoveBgModel::~RemoveBgModel() = default;

void RemoveBgModel::setOptions(const RemoveBgOptions &options)
{
    storeOptions(m_options, options);
}

bool RemoveBgModel::canRunSingle() const
{
    return m_phase.kind() == Phase::Kind::ready && !m_selected.isEmpty();
}

void RemoveBgModel::prepare(const QList<FileItem> &files)
{
    // Subjects are picked for one photo only; an empty list or several files drop the current
    // detection.
    if (files.size() != 1) {
        clearDetection();
        return;
    }
    // The id is stored when detection starts, not when it ends, so repeated calls for the same
    // photo neither restart a running detection nor discard the user's selection.
    if (m_preparedID == files.first().id)
        return;
    detect(files.first());
}

void RemoveBgModel::clearDetection()
{
    // Invalidating comes first so that an outcome still on its way cannot refill the fields
    // cleared below.
    m_detection.invalidate();
    setSubjects({});
    setSelected({});
    setPreview(QImage());
    m_cutouts.clear();
    m_previewSize = QSize();
    // Forgetting the id lets the next `prepare` detect again, even for the same photo.
    m_preparedID.reset();
    setPhase(Phase::idle());
}

void RemoveBgModel::detect(const FileItem &file)
{
    m_preparedID = file.id;
    setSubjects({});
    setSelected({});
    setPreview(QImage());
    m_cutouts.clear();
    setPhase(Phase::detecting());

    // The worker gets copies of the URL, detector and background and does not touch the model's
    // members, which may change in the meantime.
    m_detection.run<Outcome>(
        [url = file.url, detector = m_detector, background = m_options.background](const CancelToken &cancel) {
            Outcome outcome;
            const QImage photo = ImageEncoder::uprightImage(url);
            if (photo.isNull()) {
                outcome.message = QStringLiteral("Pellovane couldn't read this image.");
                return outcome;
            }
            try {
                const BackgroundRemover::Detection detection = detector(photo, cancel);
                for (const int index : detection.instances.indices()) {
                    // Each cut-out is costly, so a cancel is noticed between subjects and not only
                    // after the last one.
                    cancel.throwIfCancelled();
                    const QImage cutout = BackgroundRemover::cutout(detection, {index});
                    const std::optional<QImage> thumbnail = BackgroundRemover::thumbnail(detection, index);
                    // Only reduced images are kept for display. A subject without a thumbnail
                    // keeps its entry, with a null image in that place.
                    outcome.entries.append(
                        {index, BackgroundRemover::downscaled(cutout, kCutoutSide),
                         thumbnail ? BackgroundRemover::downscaled(*thumbnail, kThumbnailSide) : QImage()});
                }
                outcome.kind = Outcome::Kind::success;
                // Merging full-size cut-outs is the costly part of showing them: done here, not on arrival.
                QList<QImage> all;
                for (const Entry &entry : std::as_const(outcome.entries))
                    all.append(entry.cutout);
                // The first cut-out sets the canvas size for the merge; `apply` stores the same
                // size for later previews.
                const QSize size = outcome.entries.isEmpty() ? QSize(0, 0) : outcome.entries.first().cutout.size();
                if (const std::optional<QImage> composite = BackgroundRemover::composite(all, size))
                    outcome.preview = BackgroundRemover::applyBackground(*composite, background);
                // Recorded so that `apply` can tell whether the preview still matches the chosen
                // background.
                outcome.background = background;
            } catch (const Cancelled &) {
                // Passed on so that the last handler does not turn a cancelled detection into a
                // failure shown to the user.
                throw;
            } catch (const NoSubjectError &) {
                outcome.kind = Outcome::Kind::noSubject;
            } catch (...) {
                qCWarning(lcAiTools).noquote() << "Subject detection failed:" << Error::describe(std::current_exception());
                outcome.message = ToolError::userMessage(std::current_exception());
            }
            return outcome;
        },
        [this](Outcome outcome) { apply(outcome); });
}

void RemoveBgModel::apply(const Outcome &outcome)
{
    switch (outcome.kind) {
    case Outcome::Kind::failure:
        setPhase(Phase::failed(outcome.message));
        return;
    case Outcome::Kind::noSubject:
        setPhase(Phase::noSubject());
        return;
    case Outcome::Kind::success:
        break;
    }
    QList<Subject> subjects;
    QSet<int> all;
    for (const Entry &entry : outcome.entries) {
        m_cutouts.insert(entry.index, entry.cutout);
        subjects.append({entry.index, entry.thumbnail});
        all.insert(entry.index);
    }
    // Cut-outs, subjects, selection and size are all in place before the ready phase is announced,
    // so its slots see a complete state. With subjects 1 and 2 found, both start out selected.
    setSubjects(subjects);
    setSelected(all);
    m_previewSize = outcome.entries.isEmpty() ? QSize(0, 0) : outcome.entries.first().cutout.size();
    setPhase(Phase::ready());
    // The worker's preview is used only if it was made for the current background. A null one,
    // left when the merge gave no image, also leads to a new merge, which needs the ready phase
    // set above.
    if (outcome.background == m_options.background && !outcome.preview.isNull())
        setPreview(outcome.preview);
    else
        refreshPreview(); // the background changed while the subjects were found
}

void RemoveBgModel::refreshPreview()
{
    if (m_phase.kind() != Phase::Kind::ready)
        return;
    QList<QImage> kept;
    // Walks the subject list rather than the set, because a `QSet` has no defined order and the
    // cut-outs should be merged in the same order each time.
    for (const Subject &subject : std::as_const(m_subjects)) {
        if (m_selected.contains(subject.index) && m_cutouts.contains(subject.index))
            kept.append(m_cutouts.value(subject.index));
    }
    if (const std::optional<QImage> composite = BackgroundRemover::composite(kept, m_previewSize))
        setPreview(BackgroundRemover::applyBackground(*composite, m_options.background));
}

void RemoveBgModel::toggle(int index)
{
    QSet<int> selected = m_selected;
    // `remove` returns false when the index was not selected, and then it is added: from {1, 2},
    // toggling 2 gives {1}, and toggling it again gives {1, 2}. Working on a copy lets
    // `setSelected` see the difference and emit its signal.
    if (!selected.remove(index))
        selected.insert(index);
    setSelected(selected);
    refreshPreview();
}

QList<JobPtr> RemoveBgModel::jobs(const QList<FileItem> &files) const
{
    const std::shared_ptr<const SubjectModel> &model = m_subjectModel;
    QList<JobPtr> jobs;
    // The id check matters because the selection holds subject indices of the prepared photo,
    // which mean nothing for another file.
    if (files.size() == 1 && m_phase.kind() == Phase::Kind::ready && m_preparedID == files.first().id) {
        // The job receives the original file and the chosen indices, not the reduced cut-outs, so
        // the preview size does not limit the result.
        jobs.append(std::make_shared<RemoveBgJob>(files.first(), m_options, m_selected, model));
        return jobs;
    }
    // `std::nullopt` means that no selection was made, which is different from an empty set of
    // chosen subjects.
    for (const FileItem &file : files)
        jobs.append(std::make_shared<RemoveBgJob>(file, m_options, std::nullopt, model));
    return jobs;
}

void RemoveBgModel::start(const QList<FileItem> &files)
{
    runner()->start(jobs(files));
}

void RemoveBgModel::setPhase(const Phase &phase)
{
    if (storeIfChanged(m_phase, phase))
        Q_EMIT phaseChanged();
}

void RemoveBgModel::setSubjects(QList<Subject> subjects)
{
    if (storeIfChanged(m_subjects, std::move(subjects)))
        Q_EMIT subjectsChanged();
}

void RemoveBgModel::setSelected(QSet<int> selected)
{
    if (storeIfChanged(m_selected, std::move(selected)))
        Q_EMIT selectedChanged();
}

void RemoveBgModel::setPreview(const QImage &preview)
{
    if (storeIfChanged(m_preview, preview))
        Q_EMIT previewChanged();
}
