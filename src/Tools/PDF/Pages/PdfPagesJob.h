#pragma once

#include "Engine/Job.h"
#include "Tools/PDF/Pages/PdfComposition.h"

#include <QHash>
#include <QString>
#include <QUrl>

/// Writes one output document of the page editor (or of the merge quick action) into its staging folder as
/// "<composition name>.pdf". Light. `passwords` holds the unlock password of each protected source by URL;
/// they stay in memory and go to the PDF library only.
class PdfPagesJob : public BasicJob {
public:
    PdfPagesJob(FileItem source, PdfComposition composition, QHash<QUrl, QString> passwords,
                QUuid id = QUuid::createUuid());

    const PdfComposition &composition() const { return m_composition; }
    const QHash<QUrl, QString> &passwords() const { return m_passwords; }

    /// The composition's name followed by ".pdf".
    static QString outputName(const PdfComposition &composition);

    /// Reports 0.05, writes through PdfComposer::write (whose ToolError is the job's), reports 1.0.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    PdfComposition m_composition;
    QHash<QUrl, QString> m_passwords;
};
