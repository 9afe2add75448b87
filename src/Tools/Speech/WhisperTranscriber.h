#pragma once

#include "Platform/Core/HelperPrograms.h"
#include "Tools/Speech/Transcriber.h"
#include "Tools/Speech/WhisperModelManager.h"

#include <QString>

#include <optional>

/// The offline speech engine: runs the whisper program (`whisper-cli`, from the helper folders) on a 16 kHz
/// mono float WAV made from the clip, with a speech model installed on first use, and spreads each transcript
/// segment's time over its words. Keeps no state between calls; one object serves any number of calls, from
/// any worker thread. Working files live in a private folder (mode 0700) that is removed on every way out.
///
/// Failures, beyond `Transcriber`'s: ToolError "Pellovane's offline speech engine isn't installed yet." (before
/// any report) when the program is missing or does not accept the options used; the model manager's and the
/// audio extractor's errors unchanged; ToolError "Pellovane couldn't transcribe this clip." when the program
/// cannot start or fails (its whole error output as detail); Error (stage "read") for an unreadable transcript.
/// On cancel the program is terminated, then killed if it lingers.
class WhisperTranscriber final : public Transcriber {
public:
    struct Setup {
        HelperPrograms programs;
        WhisperModelManager models;
        /// The model to use; none means the one the "WhisperModel" setting names, read at each call.
        std::optional<WhisperModelFile> model;
    };

    /// The application's helper folders, the user's models folder and the model the settings name.
    WhisperTranscriber();
    explicit WhisperTranscriber(Setup setup);

    TranscriptionEngineKind engineKind() const override { return TranscriptionEngineKind::whisper; }

    TranscriptionResult transcribe(const QString &path, const TranscriptionLanguage &language,
                                   const CancelToken &cancel, const TranscriptionPhaseHandler &onPhase) const override;

    /// Whether the program is found in `programs` and accepts the options used. Runs `whisper-cli --help`
    /// (milliseconds); any thread, better not the GUI thread.
    static bool isAvailable(const HelperPrograms &programs = HelperPrograms());

    /// The program's language argument: the two-letter code of the language's locale ("pt-BR" gives "pt"), or
    /// "auto" when it has none.
    static QString languageArgument(const TranscriptionLanguage &language);
    /// The English name of a language code ("de" gives "German"); none for none or an unknown code.
    static std::optional<QString> languageLabel(const std::optional<QString> &code);

private:
    Setup m_setup;
};
