/*
 * Runs a transcode in three steps, construction, start and run, and turns each step's MediaError
 * into a ToolError with the caller's sentence. Other exceptions pass through unchanged.
 */
#include "Tools/Video/Compress/TranscodeDriver.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaError.h"

#include <memory>

namespace TranscodeDriver {

void run(const MediaAsset &source, const QString &outputPath, const TranscodeSettings &settings,
         const Sentences &sentences, const ProgressCallback &progress, const CancelToken &cancel)
{
    const auto sourceOr = [&sentences](const MediaError &error, const QString &outputSentence) {
        // The error's stage picks the sentence: write problems get the step's own, everything else
        // the read sentence.
        return ToolError(error.mediaStage() == MediaError::Stage::write ? outputSentence : sentences.read, error);
    };

    std::unique_ptr<Transcoder> transcoder;
    try {
        transcoder = std::make_unique<Transcoder>(source, outputPath, settings, cancel);
    } catch (const MediaError &error) {
        throw sourceOr(error, sentences.setUp);
    }
    try {
        transcoder->start();
    } catch (const MediaError &error) {
        // Starting uses the write sentence whatever stage the error names.
        throw ToolError(sentences.write, error);
    }
    try {
        transcoder->run(progress);
    } catch (const MediaError &error) {
        throw sourceOr(error, sentences.finish);
    }
}

} // namespace TranscodeDriver
