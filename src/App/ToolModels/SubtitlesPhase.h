#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

/// Where the subtitles tool's transcription stands: nothing (`idle`), the engine getting ready (`preparing`,
/// with a fraction only when the engine measures it), recognising (`transcribing`, 0 to 1), finished with
/// captions (`ready`) or without (`empty`), or `failed` with the sentence the screens show as it stands.
/// A plain value; equal by case and payload.
class SubtitlesPhase {
public:
    enum class Kind { idle, preparing, transcribing, failed, ready, empty };

    SubtitlesPhase() = default;

    static SubtitlesPhase idle() { return SubtitlesPhase(Kind::idle); }
    static SubtitlesPhase preparing(std::optional<double> fraction = std::nullopt)
    {
        return SubtitlesPhase(Kind::preparing, fraction);
    }
    static SubtitlesPhase transcribing(double fraction) { return SubtitlesPhase(Kind::transcribing, fraction); }
    static SubtitlesPhase failed(QString message) { return SubtitlesPhase(Kind::failed, std::nullopt, std::move(message)); }
    static SubtitlesPhase ready() { return SubtitlesPhase(Kind::ready); }
    static SubtitlesPhase empty() { return SubtitlesPhase(Kind::empty); }

    Kind kind() const { return m_kind; }
    /// The fraction of `preparing` (when the engine gave one) and of `transcribing`; none otherwise.
    std::optional<double> fraction() const { return m_fraction; }
    /// The sentence of `failed`; empty otherwise.
    const QString &message() const { return m_message; }
    /// Preparing or transcribing.
    bool isTranscribing() const { return m_kind == Kind::preparing || m_kind == Kind::transcribing; }

    friend bool operator==(const SubtitlesPhase &, const SubtitlesPhase &) = default;

private:
    explicit SubtitlesPhase(Kind kind, std::optional<double> fraction = std::nullopt, QString message = {})
        : m_kind(kind), m_fraction(fraction), m_message(std::move(message))
    {
    }

    Kind m_kind = Kind::idle;
    std::optional<double> m_fraction;
    QString m_message;
};

Q_DECLARE_METATYPE(SubtitlesPhase)
