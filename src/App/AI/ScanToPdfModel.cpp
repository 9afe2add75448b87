/*
 * Filters the list down to its photos and bundles them into a single job, so five photos make one
 * entry in the runner, not five.
 */
#include "App/AI/ScanToPdfModel.h"

#include "Tools/AI/ScanToPdf/ScanToPdfJob.h"

ScanToPdfModel::ScanToPdfModel(QObject *parent) : ScanToPdfModel(OutputPolicy(), parent) {}

ScanToPdfModel::ScanToPdfModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void ScanToPdfModel::setOptions(const ScanToPdfOptions &options)
{
    storeOptions(m_options, options);
}

QList<JobPtr> ScanToPdfModel::jobs(const QList<FileItem> &files) const
{
    QList<FileItem> photos;
    for (const FileItem &file : files) {
        if (file.kind == FileKind::image)
            photos.append(file);
    }
    if (photos.isEmpty())
        return {};
    return {std::make_shared<ScanToPdfJob>(photos, m_options)};
}

void ScanToPdfModel::start(const QList<FileItem> &files)
{
    const QList<JobPtr> scan = jobs(files);
    // A list without a photo leaves the runner untouched instead of giving it an empty batch.
    if (!scan.isEmpty())
        runner()->start(scan);
}
