#include "App/ResultStatus.h"

#include "Engine/JobRunner.h"
#include "Util/Format.h"

namespace {

std::optional<QString> elapsedDetail(const JobRunner &runner)
{
    const std::optional<double> elapsed = runner.elapsed();
    if (!elapsed)
        return std::nullopt;
    return QStringLiteral("in ") + Format::duration(*elapsed);
}

} // namespace

namespace ResultStatuses {

const QHash<QString, QString> &resultTitles()
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("video.compress"), QStringLiteral("Compressed")},
        {QStringLiteral("video.convert"), QStringLiteral("Converted")},
        {QStringLiteral("video.trim"), QStringLiteral("Trimmed")},
        {QStringLiteral("video.gif"), QStringLiteral("GIF made")},
        {QStringLiteral("video.merge"), QStringLiteral("Merged")},
        {QStringLiteral("video.resize"), QStringLiteral("Resized")},
        {QStringLiteral("video.speed"), QStringLiteral("Speed changed")},
        {QStringLiteral("video.mute"), QStringLiteral("Muted")},
        {QStringLiteral("video.replaceAudio"), QStringLiteral("Audio replaced")},
        {QStringLiteral("video.extractAudio"), QStringLiteral("Audio extracted")},
        {QStringLiteral("video.frames"), QStringLiteral("Frames extracted")},
        {QStringLiteral("video.watermark"), QStringLiteral("Watermarked")},
        {QStringLiteral("ai.transcribe"), QStringLiteral("Transcribed")},
        {QStringLiteral("ai.removeBg"), QStringLiteral("Background removed")},
        {QStringLiteral("ai.smartRename"), QStringLiteral("Renamed")},
        {QStringLiteral("ai.blurFaces"), QStringLiteral("Blurred")},
        {QStringLiteral("ai.scanToPdf"), QStringLiteral("Scanned")},
        {QStringLiteral("ai.upscale"), QStringLiteral("Enlarged")},
        {QStringLiteral("pdf.compress"), QStringLiteral("Compressed")},
        {QStringLiteral("pdf.ocr"), QStringLiteral("Searchable")},
        {QStringLiteral("pdf.password"), QStringLiteral("Password updated")},
        {QStringLiteral("pdf.imagesToPdf"), QStringLiteral("Converted")},
        {QStringLiteral("pdf.pageNumbers"), QStringLiteral("Numbered")},
        {QStringLiteral("pdf.watermark"), QStringLiteral("Watermarked")},
        {QStringLiteral("image.convert"), QStringLiteral("Converted")},
        {QStringLiteral("image.compress"), QStringLiteral("Compressed")},
        {QStringLiteral("image.resize"), QStringLiteral("Resized")},
        {QStringLiteral("image.stripMetadata"), QStringLiteral("Cleaned")},
        {QStringLiteral("image.watermark"), QStringLiteral("Watermarked")},
        {QStringLiteral("audio.trim"), QStringLiteral("Trimmed")},
        {QStringLiteral("audio.convert"), QStringLiteral("Converted")},
    };
    return titles;
}

std::optional<ResultStatus> batchStatus(const JobRunner &runner)
{
    const qsizetype total = runner.items().size();
    if (!runner.isFinished() || total < 2)
        return std::nullopt;
    ResultStatus status;
    status.title = QStringLiteral("%1 of %2 done").arg(runner.successCount()).arg(total);
    const int failures = runner.failureCount();
    if (failures == 0)
        status.detail = elapsedDetail(runner);
    else
        status.detail = QStringLiteral("%1 %2 attention")
                            .arg(failures)
                            .arg(failures == 1 ? QStringLiteral("needs") : QStringLiteral("need"));
    return status;
}

std::optional<ResultStatus> singleStatus(const JobRunner &runner, const QString &title)
{
    if (!runner.isFinished() || runner.items().size() != 1 || runner.successCount() != 1)
        return std::nullopt;
    return ResultStatus{title, elapsedDetail(runner)};
}

} // namespace ResultStatuses
