/*
 * Runs one composition as a light job: it names the file after the composition, lets
 * PdfComposer::write produce it in the staging folder, and returns its location and size.
 */
#include "Tools/PDF/Pages/PdfPagesJob.h"

#include "Tools/PDF/Pages/PdfComposer.h"

#include <QDir>

PdfPagesJob::PdfPagesJob(FileItem source, PdfComposition composition, QHash<QUrl, QString> passwords, QUuid id)
    : BasicJob(std::move(source), JobClass::light, id), m_composition(std::move(composition)),
      m_passwords(std::move(passwords))
{
}

QString PdfPagesJob::outputName(const PdfComposition &composition)
{
    return composition.name + QStringLiteral(".pdf");
}

JobOutput PdfPagesJob::run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                           const CancelToken &cancel) const
{
    // Cancellation is checked once, before any work, because PdfComposer::write takes no token or
    // progress callback; progress therefore jumps from 0.05 to 1.0.
    cancel.throwIfCancelled();
    progress(0.05);
    const QString outputPath = QDir(stagingDirectory.toLocalFile()).filePath(outputName(m_composition));
    const qint64 size = PdfComposer::write(m_composition, QUrl::fromLocalFile(outputPath), m_passwords);
    progress(1.0);
    return JobOutput{QUrl::fromLocalFile(outputPath), size};
}
