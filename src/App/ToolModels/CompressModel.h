#pragma once

#include "App/ToolModels/BatchToolModel.h"
#include "Model/FileItem.h"
#include "Tools/Video/Compress/CompressOptions.h"

#include <QList>
#include <QObject>

/// The video compress tool's settings, its size estimate and its batch runner: one `CompressVideoJob` per file.
/// Each job keeps its own copy of the options, so later edits never reach a batch already started.
/// GUI thread; owns its runner.
class CompressModel final : public BatchToolModel {
    Q_OBJECT
    Q_PROPERTY(CompressOptions options READ options WRITE setOptions NOTIFY optionsChanged)

public:
    /// What compressing a list of files is predicted to give.
    struct Estimate {
        /// The files' sizes added up.
        qint64 before = 0;
        /// The predicted output sizes added up; a file is never predicted above its own size.
        qint64 after = 0;
        /// At least one file, and every file's duration is known (else `after` is incomplete).
        bool isReady = false;
        /// `after` is below 97 % of `before`.
        bool hasGain = false;

        bool operator==(const Estimate &) const = default;
    };

    explicit CompressModel(QObject *parent = nullptr);
    CompressModel(const OutputPolicy &outputs, QObject *parent);

    const CompressOptions &options() const { return m_options; }
    /// Emits `optionsChanged` only when `options` differs from the current value.
    void setOptions(const CompressOptions &options);

    /// The prediction for `files` under the current options, from the sizes and durations the items already
    /// carry: touches no file, cheap enough for every redraw. Sums saturate instead of overflowing.
    Estimate estimate(const QList<FileItem> &files) const;

    /// Hands one job per file, in file order, to the runner (an empty list starts an empty batch); the runner
    /// ignores it while a batch runs.
    void start(const QList<FileItem> &files);

private:
    CompressOptions m_options;
};
