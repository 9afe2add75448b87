#include "App/AI/TranscribeModel.h"

#include "Tools/Language/TranscribeJob.h"

TranscribeModel::TranscribeModel(QObject *parent) : TranscribeModel(OutputPolicy(), parent) {}

TranscribeModel::TranscribeModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void TranscribeModel::setOptions(const TranscribeOptions &options)
{
    storeOptions(m_options, options);
}

void TranscribeModel::start(const QList<FileItem> &files)
{
    // An empty maker: each job asks for the engine that is active when it runs.
    startEach<TranscribeJob>(files, m_options, TranscribeJob::TranscriberMaker());
}
