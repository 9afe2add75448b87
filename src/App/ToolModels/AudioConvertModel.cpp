/*
 * Keeps the options and the helper programs' location until `start` passes both to one
 * `ConvertAudioJob` per file. Options and programs must therefore be set before `start` to affect
 * that batch.
 */
#include "App/ToolModels/AudioConvertModel.h"

#include "Tools/Audio/Convert/ConvertAudioJob.h"

#include <memory>

AudioConvertModel::AudioConvertModel(QObject *parent) : AudioConvertModel(OutputPolicy(), parent) {}

AudioConvertModel::AudioConvertModel(const OutputPolicy &outputs, QObject *parent) : BatchToolModel(outputs, parent) {}

void AudioConvertModel::setOptions(const AudioConvertOptions &options)
{
    storeOptions(m_options, options);
}

void AudioConvertModel::setHelperPrograms(HelperPrograms programs)
{
    m_programs = std::move(programs);
}

void AudioConvertModel::start(const QList<FileItem> &files)
{
    startEach<ConvertAudioJob>(files, m_options, m_programs);
}
