/*
 * Keeps the audio extraction options and the helper programs, and gives each file's job both.
 */
#include "App/ToolModels/ExtractAudioModel.h"

#include "Tools/Video/ExtractAudio/ExtractAudioJob.h"

#include <memory>

ExtractAudioModel::ExtractAudioModel(QObject *parent) : ExtractAudioModel(OutputPolicy(), parent) {}

ExtractAudioModel::ExtractAudioModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void ExtractAudioModel::setOptions(const ExtractAudioOptions &options)
{
    storeOptions(m_options, options);
}

void ExtractAudioModel::setHelperPrograms(HelperPrograms programs)
{
    // Nothing is emitted here; the new programs only reach jobs made by a later start.
    m_programs = std::move(programs);
}

void ExtractAudioModel::start(const QList<FileItem> &files)
{
    startEach<ExtractAudioJob>(files, m_options, m_programs);
}
