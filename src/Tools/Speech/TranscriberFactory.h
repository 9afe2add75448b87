#pragma once

#include "Tools/Speech/Transcriber.h"
#include "Tools/Speech/TranscriptionEngineKind.h"

#include <memory>

/// The user's choice of engine: "ForceWhisperEngine" in the application's settings, read on every access
/// (false when absent). Nothing in the application writes it.
namespace TranscriptionDefaults {
bool forceWhisper();
}

/// Which speech engine transcribes now, and a transcriber of it. Both read the settings and the system
/// engine's availability on every call, so a changed setting takes effect at the next transcription; a
/// transcriber made earlier keeps its engine. Any thread.
namespace TranscriberFactory {

/// The whisper program when the setting forces it or the system speech engine has no model installed,
/// otherwise the system speech engine.
TranscriptionEngineKind activeEngine();

/// A new transcriber of `activeEngine()`, asked once.
std::unique_ptr<Transcriber> make();

/// The rule itself, for the given setting and availability.
TranscriptionEngineKind choose(bool forceWhisper, bool systemEngineAvailable);

} // namespace TranscriberFactory
