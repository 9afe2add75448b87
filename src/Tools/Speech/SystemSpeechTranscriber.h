#pragma once

#include "Platform/Speech/PocketsphinxModel.h"
#include "Tools/Speech/Transcriber.h"

#include <QString>

/// The system's own speech engine: recognition with the speech models the system's packages install
/// (English from Debian's pocketsphinx-en-us). It installs and downloads nothing; a language without an
/// installed model is one it cannot recognise. Auto-detect means the user's own language when it has a
/// model, else the first language that has one; the engine does not detect the spoken language.
///
/// Phases: preparing (no fraction) first; then transcribing from 0 to 0.2 while the audio is read and
/// converted to 16 kHz mono, from 0.2 to 1.0 while it is recognised; transcribing(1.0) last.
/// Failures (ToolError): no model for the language, a clip without audio, audio that cannot be read, a model
/// that cannot be loaded or a recogniser that fails; Cancelled when `cancel` fires.
class SystemSpeechTranscriber final : public Transcriber {
public:
    /// Looks models up under `modelRoot`: the system's model folder unless a test points elsewhere.
    explicit SystemSpeechTranscriber(QString modelRoot = PocketsphinxModel::systemRoot());

    TranscriptionEngineKind engineKind() const override { return TranscriptionEngineKind::speech; }

    TranscriptionResult transcribe(const QString &path, const TranscriptionLanguage &language,
                                   const CancelToken &cancel,
                                   const TranscriptionPhaseHandler &onPhase) const override;

    /// Whether the engine can run on this computer: at least one language has a model under `modelRoot`.
    /// Reads the file system on every call; any thread.
    static bool isAvailable(const QString &modelRoot = PocketsphinxModel::systemRoot());
    /// Whether `language` can be recognised here: it resolves to a language with a model under `modelRoot`.
    static bool isAvailable(const TranscriptionLanguage &language,
                            const QString &modelRoot = PocketsphinxModel::systemRoot());

private:
    QString m_modelRoot;
};
