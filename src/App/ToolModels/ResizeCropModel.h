#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/ResizeCrop/ResizeCropOptions.h"

#include <QObject>
#include <QSizeF>
#include <QUuid>

#include <optional>

/// The resize-and-crop tool's settings for the one clip it shows: a choice of shape becomes a centred crop,
/// and while resizing is off the output size follows the crop. GUI thread; owns its runner.
class ResizeCropModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(ResizeCropOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    Q_PROPERTY(std::optional<QUuid> preparedFileID READ preparedFileID NOTIFY preparedFileIDChanged)

public:
    explicit ResizeCropModel(QObject *parent = nullptr);
    ResizeCropModel(const OutputPolicy &outputs, QObject *parent);

    const ResizeCropOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const ResizeCropOptions &options);
    /// The `id` of the file last prepared for; none before the first or after preparing for no file.
    const std::optional<QUuid> &preparedFileID() const { return m_preparedFileID; }

    /// Another file than the last starts from the whole frame at its own size (the default options); the same
    /// file keeps its crop; no file only forgets which file was prepared.
    void prepare(const std::optional<FileItem> &file);
    /// Applies a choice of shape: original takes the whole frame; free turns a crop that nearly fills the
    /// frame into a box the user can drag; a fixed ratio becomes the largest centred crop, but only when
    /// `displaySize` (the clip's upright pixel size) is known and positive, which also syncs the output size.
    void setAspect(CropAspect aspect, const std::optional<QSizeF> &displaySize);
    /// The clip's display size is known: a fixed shape chosen before it was gets its centred crop now (once).
    void displaySizeKnown(const QSizeF &displaySize);
    /// While resizing is off, makes the output size the crop's size in pixels (each side even); a typed size
    /// (resizing on) is never overwritten.
    void syncOutputSize(const QSizeF &displaySize);

    /// Hands one job for `file` with the current options to the runner; ignored while a batch runs.
    void start(const FileItem &file);

Q_SIGNALS:
    void preparedFileIDChanged();

private:
    ResizeCropOptions m_options;
    std::optional<QUuid> m_preparedFileID;
    /// A fixed shape was chosen while the clip's size was unknown, so its crop is still the whole frame.
    bool m_shapeAwaitsSize = false;
};
