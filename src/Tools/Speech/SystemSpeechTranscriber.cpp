/*
 * Turns the first audio track of a media file into timed words with a locally installed speech
 * model. A call settles the language, finds and loads its model, reads the whole track into
 * memory, recognises it, and then moves the word times onto the media's own clock. A missing model
 * therefore fails before the audio is read. Errors of the media and recognition layers become
 * ToolErrors with a message for people, while other exceptions pass through. Both availability
 * checks use the same model lookup as transcription.
 */
#include "Tools/Speech/SystemSpeechTranscriber.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Speech/PocketsphinxRecognizer.h"
#include "Platform/Speech/RecognitionError.h"
#include "Tools/Shared/SourceMedia.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The audio share of the transcribing stage: reading and converting the clip's sound comes first.
constexpr double audioShare = 0.2;

QString noAudioMessage()
{
    return QStringLiteral("This clip has no audio to make subtitles from.");
}

QString unreadableAudioMessage()
{
    return QStringLiteral("Pellovane couldn't read this clip's audio.");
}

/// The language the engine will listen for: its ISO 639-1 code and its name for people.
struct ResolvedLanguage {
    QString code;
    QString label;
};

ResolvedLanguage resolvedFrom(const QLocale &locale, const QString &fallbackName)
{
    // QLocale turns a name it does not know into the C locale; the name then serves as both code
    // and label. For the user's own locale that name is empty, which resolve() takes as no
    // language.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {fallbackName, fallbackName};
    // The region is dropped: "pt-BR" gives the code "pt".
    return {QLocale::languageToCode(locale.language(), QLocale::ISO639Part1),
            QLocale::languageToString(locale.language())};
}

/// A named language stands for itself (a regional variant is served by its language's model); auto-detect
/// is the user's own language when it has a model, else the first language that has one, else English.
ResolvedLanguage resolve(const TranscriptionLanguage &language, const QString &modelRoot)
{
    if (language.localeIdentifier)
        return resolvedFrom(QLocale(*language.localeIdentifier), *language.localeIdentifier);
    const ResolvedLanguage own = resolvedFrom(QLocale(), QString());
    if (!own.code.isEmpty() && PocketsphinxModel::find(own.code, modelRoot))
        return own;
    const QStringList installed = PocketsphinxModel::installedLanguages(modelRoot);
    // With no model installed this yields "en", so the error from modelFor() names English.
    return resolvedFrom(QLocale(installed.isEmpty() ? QStringLiteral("en-US") : installed.first()), QString());
}

PocketsphinxModel modelFor(const ResolvedLanguage &language, const QString &modelRoot)
{
    if (std::optional<PocketsphinxModel> model = PocketsphinxModel::find(language.code, modelRoot))
        return *model;
    throw ToolError(QStringLiteral("The system speech engine can't recognise %1 on this computer.").arg(language.label),
                    QStringLiteral("No speech model for the language \"%1\" is installed in %2.")
                        .arg(language.code, modelRoot));
}

/// The clip's first audio track as 16 kHz mono 16-bit samples, and the time of its first sample.
struct SpeechAudio {
    std::vector<std::int16_t> samples;
    double startSeconds = 0;
};

// Holds the whole track in memory before recognition starts: a minute takes 16000 * 60 * 2 bytes,
// about 1.9 MB. `progress` gets fractions of the reading alone, which the caller scales.
SpeechAudio readSpeechAudio(const QString &path, const CancelToken &cancel,
                            const std::function<void(double)> &progress)
{
    const MediaAsset asset = SourceMedia::open(path, unreadableAudioMessage(), cancel);
    const std::optional<MediaTrack> track = asset.firstTrack(TrackKind::audio);
    if (!track)
        throw ToolError(noAudioMessage());
    const double duration = asset.durationSeconds().value_or(0.0);

    MediaReader::AudioSettings settings;
    settings.sampleFormat = SampleFormat::s16;
    settings.sampleRate = PocketsphinxRecognizer::sampleRate;
    settings.channels = 1;
    SpeechAudio audio;
    try {
        MediaReader reader = MediaReader::audio(path, track->index, settings, cancel);
        bool first = true;
        while (const std::optional<AudioBuffer> buffer = reader.nextAudioBuffer()) {
            cancel.throwIfCancelled();
            const double seconds = buffer->time().seconds();
            // The first buffer alone sets the offset: a start before zero counts as 0, and a first
            // time that is not finite leaves 0, whatever later buffers say.
            if (first && std::isfinite(seconds))
                audio.startSeconds = std::max(0.0, seconds);
            first = false;
            // With one channel of 16-bit samples a frame is a single sample, so frameCount() is
            // also the length of the array. Other settings above would break this arithmetic.
            const auto *samples = reinterpret_cast<const std::int16_t *>(buffer->plane(0));
            audio.samples.insert(audio.samples.end(), samples, samples + buffer->frameCount());
            if (duration > 0 && std::isfinite(seconds))
                progress(std::clamp(seconds / duration, 0.0, 1.0));
        }
    } catch (const MediaError &error) {
        throw ToolError(unreadableAudioMessage(), error);
    }
    cancel.throwIfCancelled();
    // Completes the reading share, also when the duration was unknown and the loop reported
    // nothing.
    progress(1.0);
    return audio;
}

} // namespace

SystemSpeechTranscriber::SystemSpeechTranscriber(QString modelRoot) : m_modelRoot(std::move(modelRoot)) {}

TranscriptionResult SystemSpeechTranscriber::transcribe(const QString &path, const TranscriptionLanguage &language,
                                                        const CancelToken &cancel,
                                                        const TranscriptionPhaseHandler &onPhase) const
{
    // Calling an empty std::function throws, so a caller without a handler is caught here.
    const auto report = [&onPhase](const TranscriptionPhase &phase) {
        if (onPhase)
            onPhase(phase);
    };
    report(TranscriptionPhase::preparing());

    const ResolvedLanguage resolved = resolve(language, m_modelRoot);
    const PocketsphinxModel model = modelFor(resolved, m_modelRoot);
    cancel.throwIfCancelled();
    // Optional so that construction can sit inside the try block while the recogniser outlives it.
    std::optional<PocketsphinxRecognizer> recognizer;
    try {
        recognizer.emplace(model);
    } catch (const RecognitionError &error) {
        throw ToolError(QStringLiteral("Pellovane couldn't load the system speech engine's %1 model.")
                            .arg(resolved.label),
                        error);
    }
    cancel.throwIfCancelled();

    const SpeechAudio audio = readSpeechAudio(path, cancel, [&report](double fraction) {
        // Half the audio read is reported as 0.2 * 0.5 = 0.1.
        report(TranscriptionPhase::transcribing(audioShare * std::clamp(fraction, 0.0, 1.0)));
    });

    QList<RecognizedWord> heard;
    try {
        heard = recognizer->recognize(audio.samples, cancel, [&report](double fraction) {
            // Half the recognition is reported as 0.2 + 0.8 * 0.5 = 0.6.
            if (fraction < 1.0) // the final report below says 1.0 once
                report(TranscriptionPhase::transcribing(audioShare + (1.0 - audioShare) * std::max(0.0, fraction)));
        });
    } catch (const RecognitionError &error) {
        throw ToolError(QStringLiteral("The system speech engine couldn't recognise this clip's speech."), error);
    }

    TranscriptionResult result;
    result.words.reserve(heard.size());
    // The recogniser is given bare samples without a time, so a track that begins at 1.5 s moves a
    // word heard at 0.25 s to 1.75 s.
    for (const RecognizedWord &word : heard)
        result.words.append(TranscribedWord(word.text, audio.startSeconds + word.start, audio.startSeconds + word.end));
    result.languageLabel = resolved.label;
    report(TranscriptionPhase::transcribing(1.0));
    return result;
}

bool SystemSpeechTranscriber::isAvailable(const QString &modelRoot)
{
    return !PocketsphinxModel::installedLanguages(modelRoot).isEmpty();
}

bool SystemSpeechTranscriber::isAvailable(const TranscriptionLanguage &language, const QString &modelRoot)
{
    // Unlike modelFor(), a missing model gives false here rather than an error.
    return PocketsphinxModel::find(resolve(language, modelRoot).code, modelRoot).has_value();
}
