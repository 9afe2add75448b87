/*
 * Keeps the conversion settings and copies them into one job per file when a batch starts.
 */
#include "App/ToolModels/ConvertVideoModel.h"

#include "Tools/Video/Convert/ConvertVideoJob.h"

ConvertVideoModel::ConvertVideoModel(QObject *parent) : ConvertVideoModel(OutputPolicy(), parent) {}

ConvertVideoModel::ConvertVideoModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void ConvertVideoModel::setOptions(const ConvertVideoOptions &options)
{
    storeOptions(m_options, options);
}

void ConvertVideoModel::setCodec(ConvertCodec codec)
{
    // Both fields change on a copy and are stored together, so listeners never see the new codec
    // with a container that can't hold it.
    ConvertVideoOptions options = m_options;
    options.codec = codec;
    if (ConvertCodecs::requiresMOV(codec))
        options.container = ConvertContainer::mov;
    setOptions(options);
}

void ConvertVideoModel::start(const QList<FileItem> &files)
{
    startEach<ConvertVideoJob>(files, m_options);
}
