#pragma once

#include "Engine/Job.h"
#include "Tools/AI/ScanToPdf/ScanToPdfOptions.h"

#include <QList>

/// Scans all its photos, in order, into one "Scan.pdf". Heavy. Its `source` is the first photo, or a
/// placeholder record of "/" when it has none.
class ScanToPdfJob final : public BasicJob {
public:
    ScanToPdfJob(QList<FileItem> sources, ScanToPdfOptions options, QUuid id = QUuid::createUuid());

    const QList<FileItem> &sources() const { return m_sources; }
    const ScanToPdfOptions &options() const { return m_options; }

    static QString outputName() { return QStringLiteral("Scan.pdf"); }

    /// Throws DocumentScanner's ToolErrors and Cancelled.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    QList<FileItem> m_sources;
    ScanToPdfOptions m_options;
};
