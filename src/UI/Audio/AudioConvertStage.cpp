/*
 * Sets up the job stage for audio conversion and predicts output sizes before a run. The estimate
 * for one file serves both the stage's file entries and, through the total, the batch figure, so
 * the two follow the same rule. The callbacks refer to the model and read its options when called,
 * so a format change reaches the next estimate or title.
 */
#include "UI/Audio/AudioConvertStage.h"

#include "UI/Audio/AudioTexts.h"

#include "UI/Video/VideoTexts.h"

#include "App/ToolModels/AudioConvertModel.h"
#include "Model/ToolIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The captured reference means the model has to outlive the spec and its callbacks.
JobStage::Spec spec(const AudioConvertModel &convert)
{
    JobStage::Spec spec;
    spec.emptyPrompt = QStringLiteral("Drop audio to convert");
    spec.formats = QStringLiteral("M4A · MP3 · WAV · AIFF · CAF");
    spec.workingTitle = AudioTexts::convertWorkingTitle(convert.options());
    spec.workingTitleOf = [&convert] { return AudioTexts::convertWorkingTitle(convert.options()); };
    spec.batches = true;
    spec.keepGoing = {ToolIds::audioTrim, ToolIds::aiTranscribe};
    spec.estimate = [&convert](const FileItem &file) { return AudioConvertStage::estimate(file, convert.options()); };
    return spec;
}

} // namespace

std::optional<qint64> AudioConvertStage::estimate(const FileItem &file, const AudioConvertOptions &options)
{
    if (file.kind != FileKind::audio && file.kind != FileKind::video)
        return std::nullopt;
    const double seconds = file.durationSeconds.value_or(0);
    // Zero, negative and NaN lengths all fail this test and count as unknown.
    if (!(seconds > 0))
        return std::nullopt;
    const double bytes = std::trunc(seconds * AudioConvertFormats::estimatedBytesPerSecond(options.format));
    // A length beyond any real file (a broken header, or an endless stream) is known all the same: hold it at
    // the largest size rather than converting an out-of-range double, or leaving the total waiting for ever.
    if (!(bytes < 9.2e18))
        return std::numeric_limits<qint64>::max();
    // A tiny file whose product truncates to 0 still shows 1 byte.
    return std::max<qint64>(1, qint64(bytes));
}

std::optional<qint64> AudioConvertStage::total(const QList<FileItem> &files, const AudioConvertOptions &options)
{
    // Other kinds are dropped before summing, because their estimate is none, the same answer as a
    // file whose length is still to come.
    QList<FileItem> media;
    for (const FileItem &file : files)
        if (file.kind == FileKind::audio || file.kind == FileKind::video)
            media << file;
    return VideoTexts::totalEstimate(media, [&options](const FileItem &file) { return estimate(file, options); });
}

AudioConvertStage::AudioConvertStage(const ToolStageInputs &inputs, AudioConvertModel &convert, QWidget *parent)
    : JobToolStage(inputs, convert, spec(convert), parent)
{
    setObjectName(QStringLiteral("audioConvertStage"));
}
