#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/AI/RemoveBackground/BackgroundRemover.h"
#include "Tools/AI/RemoveBackground/RemoveBgOptions.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

/// The remove-background tool: its options and batch runner, and, while exactly one photo is in the list,
/// its separate subjects found on the pool, each shown as a thumbnail the user keeps or drops, with a live
/// preview of the kept subjects on the chosen background. A batch of that one photo keeps only the subjects
/// left selected; any other batch keeps every subject. GUI thread.
class RemoveBgModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(RemoveBgOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(QImage preview READ preview NOTIFY previewChanged)

public:
    /// Where the subject detection of the prepared photo stands; `failed` carries the sentence shown. Equal
    /// when the case and the message are equal.
    class Phase {
    public:
        enum class Kind { idle, detecting, ready, noSubject, failed };
        static Phase idle() { return Phase(Kind::idle, {}); }
        static Phase detecting() { return Phase(Kind::detecting, {}); }
        static Phase ready() { return Phase(Kind::ready, {}); }
        static Phase noSubject() { return Phase(Kind::noSubject, {}); }
        static Phase failed(QString message) { return Phase(Kind::failed, std::move(message)); }
        Phase() = default;
        Kind kind() const { return m_kind; }
        const QString &message() const { return m_message; }
        bool operator==(const Phase &) const = default;

    private:
        Phase(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}
        Kind m_kind = Kind::idle;
        QString m_message;
    };

    /// One detected subject: its index in the detection and its picture on its own, for the picker.
    struct Subject {
        int index = 0;
        QImage thumbnail; ///< null when none could be made

        bool operator==(const Subject &) const = default;
    };

    /// Finds the subjects of an upright photo; throws as `BackgroundRemover::detect` does. Called on a worker.
    using Detector = std::function<BackgroundRemover::Detection(const QImage &photo, const CancelToken &cancel)>;

    /// Cut-outs are kept at most this long on their long side, thumbnails at most `kThumbnailSide`.
    static constexpr int kCutoutSide = 1600;
    static constexpr int kThumbnailSide = 240;

    explicit RemoveBgModel(QObject *parent = nullptr);
    RemoveBgModel(const OutputPolicy &outputs, QObject *parent);
    /// Detects with `detector` instead of the background model.
    RemoveBgModel(const OutputPolicy &outputs, Detector detector, QObject *parent = nullptr);
    ~RemoveBgModel() override;

    /// The background model every job and preview of this tool shares: loaded when a photo first needs it,
    /// kept warm between batches and previews of the session, released after a while unused.
    const std::shared_ptr<const SubjectModel> &subjectModel() const { return m_subjectModel; }

    const RemoveBgOptions &options() const { return m_options; }
    void setOptions(const RemoveBgOptions &options);

    const Phase &phase() const { return m_phase; }
    const QList<Subject> &subjects() const { return m_subjects; }
    const QSet<int> &selected() const { return m_selected; }
    /// The kept subjects on the chosen background; null before a detection is ready.
    const QImage &preview() const { return m_preview; }
    bool canRunSingle() const;
    int subjectCount() const { return static_cast<int>(m_subjects.size()); }
    int selectedCount() const { return static_cast<int>(m_selected.size()); }
    bool isKept(int index) const { return m_selected.contains(index); }

    /// Detects the subjects of the one photo of `files` (once per file id); any other number of files clears
    /// the detection.
    void prepare(const QList<FileItem> &files);
    /// Recomposes the preview from the kept subjects on the current background.
    void refreshPreview();
    /// Keeps subject `index` when it is dropped, drops it when it is kept, then refreshes the preview.
    void toggle(int index);

    /// The jobs `start` hands the runner: the prepared photo alone with the selected subjects, otherwise one
    /// job per photo keeping every subject. All share one background model, loaded once for the batch.
    QList<JobPtr> jobs(const QList<FileItem> &files) const;
    void start(const QList<FileItem> &files);

Q_SIGNALS:
    void phaseChanged();
    void subjectsChanged();
    void selectedChanged();
    void previewChanged();

private:
    struct Entry {
        int index = 0;
        QImage cutout;
        QImage thumbnail;
    };
    struct Outcome;

    void clearDetection();
    void detect(const FileItem &file);
    void apply(const Outcome &outcome);
    void setPhase(const Phase &phase);
    void setSubjects(QList<Subject> subjects);
    void setSelected(QSet<int> selected);
    void setPreview(const QImage &preview);

    RemoveBgModel(const OutputPolicy &outputs, std::shared_ptr<const SubjectModel> subjectModel, Detector detector,
                  QObject *parent);

    std::shared_ptr<const SubjectModel> m_subjectModel;
    Detector m_detector;
    RemoveBgOptions m_options;
    Phase m_phase;
    QList<Subject> m_subjects;
    QSet<int> m_selected;
    QImage m_preview;
    QHash<int, QImage> m_cutouts;
    QSize m_previewSize;
    std::optional<QUuid> m_preparedID;
    BackgroundWork m_detection;
};
