#pragma once

#include "UI/Video/JobToolStage.h"

#include "Tools/Audio/Convert/AudioConvertOptions.h"

#include <QList>

#include <optional>

class AudioConvertModel;

/// The audio convert tool's main area: the job stage over its runner, a batch queue from two files on,
/// titled "Converting to WAV" (the chosen format) while it works, each file with its expected size from the
/// current options (none until its length is known). GUI thread.
class AudioConvertStage final : public JobToolStage {
    Q_OBJECT

public:
    AudioConvertStage(const ToolStageInputs &inputs, AudioConvertModel &convert, QWidget *parent = nullptr);

    /// The size of `file` converted with `options`, shown before a run: its length times the format's bytes
    /// per second, truncated, at least 1 byte (the MP3 preset does not enter it), at most the largest 64-bit
    /// size (an endless length). None while the length is unknown or not positive, and for a file that is
    /// neither audio nor video: it never gets a length.
    static std::optional<qint64> estimate(const FileItem &file, const AudioConvertOptions &options);
    /// The expected size of the whole batch: the sum of the audio and video files' estimates, none while one
    /// of them has no length yet. Other files are never converted, so they add nothing (rather than leaving
    /// the total "Estimating…" for ever).
    static std::optional<qint64> total(const QList<FileItem> &files, const AudioConvertOptions &options);
};
