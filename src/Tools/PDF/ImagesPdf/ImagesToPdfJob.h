#pragma once

#include "Engine/Job.h"
#include "Tools/PDF/ImagesPdf/ImagesPdfOptions.h"

#include <QList>

/// Puts the selected pictures into one PDF, "Combined.pdf", one page each in list order. Light. The batch
/// lists it under its first picture (a placeholder item for an empty list).
class ImagesToPdfJob : public BasicJob {
public:
    ImagesToPdfJob(QList<FileItem> sources, ImagesPdfOptions options, QUuid id = QUuid::createUuid());

    const QList<FileItem> &sources() const { return m_sources; }
    const ImagesPdfOptions &options() const { return m_options; }

    static QString outputName();

    /// Throws ToolError "Add at least one image to make a PDF." for an empty list; otherwise whatever
    /// ImagesToPdfComposer::compose throws.
    JobOutput run(const QUrl &stagingDirectory, const ProgressCallback &progress,
                  const CancelToken &cancel) const override;

private:
    QList<FileItem> m_sources;
    ImagesPdfOptions m_options;
};
