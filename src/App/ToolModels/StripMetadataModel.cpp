/*
 * Holds the options and the helper programs and passes both with the files to startEach for a
 * batch of StripMetadataJob. A start uses the programs as last set, so setHelperPrograms has to
 * come before it.
 */
#include "App/ToolModels/StripMetadataModel.h"

#include "Tools/Images/StripMetadata/StripMetadataJob.h"

StripMetadataModel::StripMetadataModel(QObject *parent) : StripMetadataModel(OutputPolicy(), parent) {}

StripMetadataModel::StripMetadataModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void StripMetadataModel::setOptions(const StripMetadataOptions &options)
{
    storeOptions(m_options, options);
}

void StripMetadataModel::setHelperPrograms(HelperPrograms programs)
{
    m_programs = std::move(programs);
}

void StripMetadataModel::start(const QList<FileItem> &files)
{
    startEach<StripMetadataJob>(files, m_options, m_programs);
}
