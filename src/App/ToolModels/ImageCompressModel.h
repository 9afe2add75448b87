#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Images/Compress/ImageCompressOptions.h"

#include <QList>
#include <QObject>

/// The image compress tool's settings, its size estimate and its batch runner: one `CompressImageJob` per file.
/// Each job keeps its own copy of the options, so later edits never reach a batch already started.
/// GUI thread; owns its runner.
class ImageCompressModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(ImageCompressOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    /// What compressing a list of pictures is predicted to give.
    struct Estimate {
        /// The files' sizes added up.
        qint64 before = 0;
        /// The per-file predictions added up.
        qint64 after = 0;
        /// `after` is below 97 % of `before`.
        bool hasGain = false;

        bool operator==(const Estimate &) const = default;
    };

    explicit ImageCompressModel(QObject *parent = nullptr);
    ImageCompressModel(const OutputPolicy &outputs, QObject *parent);

    const ImageCompressOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const ImageCompressOptions &options);

    /// The prediction for `files` under the current options. Touches no file; sums saturate.
    Estimate estimate(const QList<FileItem> &files) const;
    /// The predicted size of one picture: the target size, never above the file's own size (a target below
    /// one byte predicts 0). The format and the location choice do not enter it.
    qint64 perFileEstimate(const FileItem &file) const;

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    ImageCompressOptions m_options;
};
