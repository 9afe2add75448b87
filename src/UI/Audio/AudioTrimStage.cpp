/*
 * Sets up the shared range trim stage for audio: config() supplies the names, texts, file kind and
 * text functions, and the base class does the rest.
 */
#include "UI/Audio/AudioTrimStage.h"

#include "UI/Audio/AudioTexts.h"

#include "App/ToolModels/AudioTrimModel.h"
#include "Model/ToolIds.h"

namespace {

RangeTrimStage::Config config()
{
    RangeTrimStage::Config config;
    config.name = QStringLiteral("audioTrimStage");
    config.emptyPrompt = QStringLiteral("Drop audio to trim");
    config.formats = QStringLiteral("M4A · MP3 · WAV · AIFF · CAF");
    config.keepGoing = {ToolIds::audioConvert, ToolIds::aiTranscribe};
    config.kind = FileKind::audio;
    // The strip finds its file with this same function, so the stage and the Trim button agree on
    // the file.
    config.fileOf = &AudioTexts::trimFile;
    config.note = &AudioTexts::trimNote;
    return config;
}

} // namespace

AudioTrimStage::AudioTrimStage(const ToolStageInputs &inputs, AppModel &app, AppServices &services, AudioTrimModel &trim,
                               QWidget *parent)
    : RangeTrimStage(inputs, app, services, trim, config(), parent)
{
}
