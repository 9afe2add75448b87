/*
 * Runs the password tool on one file: it names the output, lets PdfPasswordProcessor write it into
 * the staging folder and reports the result.
 */
#include "Tools/PDF/Password/PdfPasswordJob.h"

#include "Engine/JobFiles.h"
#include "Tools/PDF/Password/PdfPasswordProcessor.h"

#include <QDir>

PdfPasswordJob::PdfPasswordJob(FileItem source, PdfPasswordMode mode, std::optional<QString> newPassword,
                               std::optional<QString> unlockPassword, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_mode(mode), m_newPassword(std::move(newPassword)),
      m_unlockPassword(std::move(unlockPassword))
{
}

QString PdfPasswordJob::outputName(const FileItem &source, PdfPasswordMode mode)
{
    // A stem of "report" gives "report protected.pdf" in add mode and "report unlocked.pdf"
    // otherwise.
    return JobFiles::stem(source) +
           (mode == PdfPasswordMode::add ? QStringLiteral(" protected.pdf") : QStringLiteral(" unlocked.pdf"));
}

JobOutput PdfPasswordJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                              const CancelToken &cancel) const
{
    // The only point where cancelling takes effect: the processor gets no token, so once it has
    // started it runs to its end or throws.
    cancel.throwIfCancelled();
    progress(0.1);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(source(), m_mode));
    PdfPasswordProcessor::process(source().url, QUrl::fromLocalFile(outputPath), m_mode, m_newPassword,
                                  m_unlockPassword);
    progress(1.0);
    return JobFiles::outputOf(outputPath);
}
