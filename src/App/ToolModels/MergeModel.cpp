/*
 * Keeps the merge options, works out from already known pixel sizes which canvas they would give,
 * and hands the whole selection to a single job.
 */
#include "App/ToolModels/MergeModel.h"

#include "Tools/Video/Merge/MergeVideoJob.h"

#include <QUuid>

#include <memory>

MergeModel::MergeModel(QObject *parent) : MergeModel(OutputPolicy(), parent) {}

MergeModel::MergeModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void MergeModel::setOptions(const MergeOptions &options)
{
    storeOptions(m_options, options);
}

std::optional<QSizeF> MergeModel::canvasSize(const QList<FileItem> &files) const
{
    QList<QSizeF> sizes;
    for (const FileItem &file : files) {
        // Of three files with two known sizes, the canvas rests on those two.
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
    // Each start makes a new id, so merging the same files twice gives two different ones.
    runner()->start({std::make_shared<MergeVideoJob>(files, m_options, QUuid::createUuid())});
}
