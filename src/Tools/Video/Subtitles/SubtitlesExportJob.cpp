/*
 * Runs one subtitle export, choosing its route by the output option. Burning in is delegated
 * together with the progress callback and the cancel token, while SRT and VTT text is formatted in
 * memory and written as a single file. Both routes write to the same kind of path, a name derived
 * from the source inside the staging folder, and end by describing the finished file.
 */
#include "Tools/Video/Subtitles/SubtitlesExportJob.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/OutputFile.h"
#include "Tools/Speech/SubtitleWriter.h"
#include "Tools/Video/Subtitles/SubtitleBurnIn.h"

#include <QDir>

namespace {

/// `text` as UTF-8 without a byte-order mark, replacing a file at `path`; the file appears whole or not at all.
void writeSubtitleFile(const QString &text, const QString &path, const CancelToken &cancel)
{
    // Sits outside the try block, so a cancellation is not caught there and reworded as a write
    // failure. The write itself is not given the token.
    cancel.throwIfCancelled();
    try {
        OutputFile::writeFile(path, text.toUtf8(), OutputFile::Existing::replace);
    } catch (const Error &failure) {
        throw ToolError(QStringLiteral("Couldn't write the subtitle file."), failure);
    }
}

} // namespace

// The base class is initialised before the members, so options.output is read before options is
// moved into m_options.
SubtitlesExportJob::SubtitlesExportJob(FileItem source, QList<Caption> captions, SubtitlesOptions options, QUuid id)
    : BasicJob(std::move(source), options.output == SubtitleOutput::burnIn ? JobClass::heavy : JobClass::light, id),
      m_captions(std::move(captions)), m_options(std::move(options))
{
}

QString SubtitlesExportJob::outputName(const FileItem &source, SubtitleOutput output)
{
    const QString stem = JobFiles::stem(source);
    switch (output) {
    case SubtitleOutput::burnIn:
        return stem + QStringLiteral(" subtitled.mp4");
    case SubtitleOutput::srt:
        return stem + QStringLiteral(".srt");
    case SubtitleOutput::vtt:
        return stem + QStringLiteral(".vtt");
    }
    // Reached only by a value outside the enumerators; the name then has no extension.
    return stem;
}

JobOutput SubtitlesExportJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                                  const CancelToken &cancel) const
{
    if (m_captions.isEmpty())
        throw ToolError(QStringLiteral("There are no captions to export yet."));
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_options.output));
    switch (m_options.output) {
    case SubtitleOutput::burnIn:
        SubtitleBurnIn().burnIn(source().url.toLocalFile(), outputPath, m_captions, m_options.style, progress, cancel);
        break;
    case SubtitleOutput::srt:
    case SubtitleOutput::vtt:
        writeSubtitleFile(m_options.output == SubtitleOutput::srt ? SubtitleWriter::srt(m_captions)
                                                                  : SubtitleWriter::vtt(m_captions),
                          outputPath, cancel);
        // Follows the write, so a failed one does not report completion; the callback may be
        // empty.
        if (progress)
            progress(1.0);
        break;
    }
    return JobFiles::outputOf(outputPath);
}
