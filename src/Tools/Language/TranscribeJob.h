#pragma once

#include "Engine/Job.h"
#include "Tools/Language/TranscribeOptions.h"
#include "Tools/Speech/Transcriber.h"
#include "Tools/Speech/TranscriptionPhase.h"

#include <functional>
#include <memory>

/// Transcribes one recording or video with the active speech engine and writes the transcript as plain
/// text, SubRip or WebVTT into its staging folder. A heavy job: transcriptions run one at a time.
class TranscribeJob final : public BasicJob {
public:
    /// Makes the speech engine when the job runs; called on the job's worker thread and must return one.
    using TranscriberMaker = std::function<std::unique_ptr<Transcriber>()>;

    /// An empty `makeTranscriber` means `TranscriberFactory::make()`, the engine active when the job runs.
    TranscribeJob(FileItem source, TranscribeOptions options, TranscriberMaker makeTranscriber = {},
                  QUuid id = QUuid::createUuid());

    const TranscribeOptions &options() const { return m_options; }

    /// The source's file name without its last extension, then "." and the format's extension.
    static QString outputName(const FileItem &source, TranscribeFormat format);

    /// The job's progress for a phase report: preparing 0 (or 0.1 × its fraction, at most 0.1), transcribing
    /// 0.1 + 0.88 × its fraction; writing the file takes it to 1.
    static double progress(const TranscriptionPhase &phase);

    /// Throws the transcriber's errors unchanged, Cancelled, ToolError "Pellovane didn't find any speech in
    /// this file." when the words make no caption, and ToolError "Couldn't write the transcript." (with the
    /// file system's reason) when the file cannot be written; a failed job writes nothing.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    TranscribeOptions m_options;
    TranscriberMaker m_makeTranscriber;
};
