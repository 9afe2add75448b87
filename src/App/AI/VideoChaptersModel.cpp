/*
 * Makes a chapter list for one video: the background task extracts its words, has the language
 * model generate chapters from them, and publishes the text through the base class.
 */
#include "App/AI/VideoChaptersModel.h"

#include "Engine/JobFiles.h"
#include "Platform/Core/CancelToken.h"
#include "Tools/Language/SourceText.h"
#include "Tools/Language/VideoChaptersGenerator.h"

VideoChaptersModel::VideoChaptersModel(const ToolServices &services, QObject *parent)
    : VideoChaptersModel(services.language, services.outputs, parent)
{
}

VideoChaptersModel::VideoChaptersModel(LanguageServices language, OutputPolicy outputs, QObject *parent)
    : TextResultModel(language, std::move(outputs), QStringLiteral("Video"), parent)
{
}

void VideoChaptersModel::start(const QList<FileItem> &files)
{
    // Returns before beginRun, so an empty list starts no run. Files after the first are ignored.
    if (files.isEmpty())
        return;
    const FileItem video = files.first();
    beginRun(JobFiles::stem(video));
    startRun<QString>(
        QStringLiteral("Transcribing…"),
        [video, maker = transcriberMaker()](LanguageModel &model, const CancelToken &cancel,
                                           const LanguageStatusHandler &status) {
            const SourceText::Extracted extracted = SourceText::extract(video, cancel, status, maker);
            // Stops a cancelled run between the two long stages, before the language model is
            // asked for anything.
            cancel.throwIfCancelled();
            // An unknown duration is passed as 0.0.
            return VideoChaptersGenerator::generate(model, extracted.words, video.durationSeconds.value_or(0.0),
                                                    cancel, status);
        },
        [this](QString chapters) { publish(chapters); });
}

QString VideoChaptersModel::savedName() const
{
    // A source name of "talk" gives "talk chapters.txt".
    return sourceName() + QStringLiteral(" chapters.txt");
}
