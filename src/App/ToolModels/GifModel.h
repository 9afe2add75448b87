#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/Gif/GifOptions.h"
#include "Tools/Video/Gif/GifPlanner.h"

#include <QObject>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

class BackgroundWork;
class GifPreview;
class JobRunner;

/// The GIF tool's model: the options of one clip at a time, the job that writes the GIF, and a small
/// throw-away preview of the current options that the screens show with its size.
///
/// GUI thread. The preview is encoded on a worker (newest request only) into a private temporary file that
/// belongs to the model: it is deleted when the preview is invalidated or replaced and with the model. The
/// first build also removes this user's previews older than a day, left behind by a run that ended
/// abruptly. A failed or cancelled build leaves nothing and reports nothing (the reason is logged).
class GifModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(GifOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(QUuid rangeID READ rangeID CONSTANT)
    Q_PROPERTY(std::optional<QUrl> previewURL READ previewURL NOTIFY previewURLChanged)
    Q_PROPERTY(std::optional<qint64> previewBytes READ previewBytes NOTIFY previewBytesChanged)
    Q_PROPERTY(bool isBuildingPreview READ isBuildingPreview NOTIFY isBuildingPreviewChanged)
    Q_PROPERTY(std::optional<QUuid> preparedFileID READ preparedFileID NOTIFY preparedFileIDChanged)
    Q_PROPERTY(std::optional<GifOptions> previewOptions READ previewOptions NOTIFY previewOptionsChanged)

public:
    explicit GifModel(QObject *parent = nullptr);
    GifModel(const OutputPolicy &outputs, QObject *parent);
    ~GifModel() override;

    const GifOptions &options() const { return m_options; }
    void setOptions(const GifOptions &options);
    /// The one range segment the stage's scrubber edits; never changes.
    QUuid rangeID() const { return m_rangeID; }
    /// The finished preview file, its size and the options it was made with: all set or all none.
    std::optional<QUrl> previewURL() const { return m_previewURL; }
    std::optional<qint64> previewBytes() const { return m_previewBytes; }
    std::optional<GifOptions> previewOptions() const { return m_previewOptions; }
    bool isBuildingPreview() const { return m_isBuildingPreview; }
    std::optional<QUuid> preparedFileID() const { return m_preparedFileID; }

    /// Without a file: forgets the prepared file only. The prepared file again: nothing. Another file: the
    /// whole clip becomes the range and the preview is discarded.
    void prepare(const std::optional<FileItem> &file);
    /// What the current options give for `file`; an unknown size counts as a square of the base width, an
    /// unknown duration as 0. Touches no file.
    GifPlan plan(const FileItem &file) const;
    /// Encodes a preview (at most 360 pixels wide) of the current options for `file`, unless the preview on
    /// show was made with them; a build in progress is replaced.
    void buildPreview(const FileItem &file);
    /// Discards the preview, finished or in progress, and deletes its file.
    void invalidatePreview();
    /// Starts one GIF job for `file`; the preview is not touched.
    void start(const FileItem &file);
    /// Cancels the running job; the preview is not touched.

Q_SIGNALS:
    void previewURLChanged();
    void previewBytesChanged();
    void isBuildingPreviewChanged();
    void preparedFileIDChanged();
    void previewOptionsChanged();

private:
    void setPreviewURL(const std::optional<QUrl> &url);
    void setPreviewBytes(std::optional<qint64> bytes);
    void setPreviewOptions(const std::optional<GifOptions> &options);
    void setBuildingPreview(bool building);
    void setPreparedFileID(const std::optional<QUuid> &id);

    BackgroundWork *const m_previewWork;
    const QUuid m_rangeID;
    GifOptions m_options;
    std::shared_ptr<const GifPreview> m_preview;
    std::optional<QUrl> m_previewURL;
    std::optional<qint64> m_previewBytes;
    std::optional<GifOptions> m_previewOptions;
    bool m_isBuildingPreview = false;
    std::optional<QUuid> m_preparedFileID;
    bool m_sweptOldPreviews = false;
};
