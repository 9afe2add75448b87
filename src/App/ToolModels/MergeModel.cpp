#include "App/ToolModels/MergeModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Video/Merge/MergeVideoJob.h"

#include <QUuid>

#include <memory>

MergeModel::MergeModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void MergeModel::setOptions(const MergeOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

std::optional<QSizeF> MergeModel::canvasSize(const QList<FileItem> &files) const
{
    QList<QSizeF> sizes;
    for (const FileItem &file : files) {
        if (file.pixelSize)
            sizes.append(*file.pixelSize);
    }
    if (sizes.isEmpty())
        return std::nullopt;
    return MergeCanvases::size(m_options.canvas, sizes);
}

void MergeModel::start(const QList<FileItem> &files)
{
    if (files.size() < 2)
        return;
    m_runner->start({std::make_shared<MergeVideoJob>(files, m_options, QUuid::createUuid())});
}

void MergeModel::cancel()
{
    m_runner->cancel();
}
