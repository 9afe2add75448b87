#pragma once

#include "App/Background/BackgroundWork.h"
#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/Trim/TrimOptions.h"
#include "Tools/Video/Trim/VideoTrimmer.h"

#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

/// The video trim editor's state for the one file it shows: the marked ranges, the segment being edited, and
/// a prediction of whether the export can copy the video as stored. Only a single kept range that starts
/// after the beginning needs the file's key frames; that look-up waits until the ranges have been still for
/// `lookUpDelayMs`, runs on `BackgroundWork`'s pool, and is dropped when the ranges change meanwhile.
/// GUI thread; owns its runner.
class TrimModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(TrimOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(std::optional<QUuid> activeSegmentID READ activeSegmentID WRITE setActiveSegmentID NOTIFY
                   activeSegmentIDChanged)
    Q_PROPERTY(std::optional<VideoTrimmer::Mode> predictedMode READ predictedMode NOTIFY predictedModeChanged)

public:
    /// How the kept ranges of the file at a path will be trimmed. Called on a worker thread; must honour its
    /// token (throwing Cancelled) and should not throw otherwise.
    using ModeLookup =
        std::function<VideoTrimmer::Mode(const QList<TimeRange> &keptRanges, const QString &path, const CancelToken &)>;

    /// How long the ranges must stay unchanged before the key frames are read.
    static constexpr int lookUpDelayMs = 300;

    explicit TrimModel(QObject *parent = nullptr);
    TrimModel(const OutputPolicy &outputs, QObject *parent);

    const TrimOptions &options() const { return m_options; }
    void setOptions(const TrimOptions &options);
    const std::optional<QUuid> &activeSegmentID() const { return m_activeSegmentID; }
    void setActiveSegmentID(const std::optional<QUuid> &id);
    /// None until something is predicted for the prepared file.
    const std::optional<VideoTrimmer::Mode> &predictedMode() const { return m_predictedMode; }

    /// Replaces the key-frame look-up (by default `VideoTrimmer::mode`), e.g. to observe it in tests.
    void setModeLookup(ModeLookup lookup);

    /// Prepares the editor for `file`: another file than the last starts over (keep mode, no segments, no
    /// prediction); a file with a known duration and no segments gets one whole-length segment, made active,
    /// and a prediction. No file only forgets which file was prepared.
    void prepare(const std::optional<FileItem> &file);
    /// Predicts the export mode of `file` under the current options: at once when no file access is needed,
    /// else after `lookUpDelayMs` through the look-up. Each call drops the previous pending look-up.
    void updateMode(const FileItem &file);

    /// Hands one trim job for `file` with the current options to the runner; ignored while a batch runs.
    void start(const FileItem &file);

Q_SIGNALS:
    void activeSegmentIDChanged();
    void predictedModeChanged();

private:
    void setPredictedMode(std::optional<VideoTrimmer::Mode> mode);
    void dropPendingLookUp();
    void lookUp();

    TrimOptions m_options;
    std::optional<QUuid> m_activeSegmentID;
    std::optional<VideoTrimmer::Mode> m_predictedMode;
    std::optional<QUuid> m_preparedFileID;

    ModeLookup m_modeLookup;
    QTimer m_lookUpDelay;
    BackgroundWork *const m_lookUp;
    /// What the delayed look-up asks about.
    QList<TimeRange> m_pendingRanges;
    QString m_pendingPath;
};
