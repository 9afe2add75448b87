/*
 * Picks the speech engine and builds its transcriber. The forcing setting wins, then an installed
 * system model, and whisper is what remains; the setting and the installed models are looked up
 * anew on each call.
 */
#include "Tools/Speech/TranscriberFactory.h"

#include "Tools/Speech/SystemSpeechTranscriber.h"
#include "Tools/Speech/WhisperTranscriber.h"

#include <QSettings>

bool TranscriptionDefaults::forceWhisper()
{
    return QSettings().value(QStringLiteral("ForceWhisperEngine"), false).toBool();
}

namespace TranscriberFactory {

TranscriptionEngineKind choose(bool forceWhisper, bool systemEngineAvailable)
{
    if (forceWhisper)
        return TranscriptionEngineKind::whisper;
    return systemEngineAvailable ? TranscriptionEngineKind::speech : TranscriptionEngineKind::whisper;
}

TranscriptionEngineKind activeEngine()
{
    // Availability is looked up even when the setting forces whisper, since both arguments are
    // evaluated first.
    return choose(TranscriptionDefaults::forceWhisper(), SystemSpeechTranscriber::isAvailable());
}

std::unique_ptr<Transcriber> make()
{
    if (activeEngine() == TranscriptionEngineKind::speech)
        return std::make_unique<SystemSpeechTranscriber>();
    return std::make_unique<WhisperTranscriber>();
}

} // namespace TranscriberFactory
