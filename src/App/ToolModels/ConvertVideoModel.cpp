#include "App/ToolModels/ConvertVideoModel.h"

#include "App/ToolModels/ChangeTracking.h"
#include "Tools/Video/Convert/ConvertVideoJob.h"

#include <QUuid>

#include <memory>

ConvertVideoModel::ConvertVideoModel(QObject *parent) : QObject(parent), m_runner(new JobRunner(OutputPolicy(), this))
{
}

void ConvertVideoModel::setOptions(const ConvertVideoOptions &options)
{
    if (storeIfChanged(m_options, options))
        Q_EMIT optionsChanged();
}

void ConvertVideoModel::setCodec(ConvertCodec codec)
{
    ConvertVideoOptions options = m_options;
    options.codec = codec;
    if (ConvertCodecs::requiresMOV(codec))
        options.container = ConvertContainer::mov;
    setOptions(options);
}

void ConvertVideoModel::start(const QList<FileItem> &files)
{
    QList<JobPtr> jobs;
    jobs.reserve(files.size());
    for (const FileItem &file : files)
        jobs.append(std::make_shared<ConvertVideoJob>(file, m_options, QUuid::createUuid()));
    m_runner->start(jobs);
}

void ConvertVideoModel::cancel()
{
    m_runner->cancel();
}
