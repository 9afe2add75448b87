#include "Tools/Audio/Mp3/Mp3EncoderCore.h"

#include "Engine/JobFiles.h"
#include "Engine/ToolError.h"
#include "Platform/Core/HelperProgram.h"
#include "Platform/Core/PrivateTemporaryFile.h"

#include <QStringDecoder>

namespace Mp3EncoderCore {
namespace {

std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QStringList arguments(Mp3Preset preset, const QString &wavPath, const QString &outputPath)
{
    return QStringList{QStringLiteral("--quiet")} + Mp3Presets::lameArguments(preset)
        + QStringList{wavPath, outputPath};
}

void run(const QString &helper, const DecodeWAV &decode, const QString &outputPath, Mp3Preset preset,
         const ProgressCallback &progress, const CancelToken &cancel)
{
    const PrivateTemporaryFile wav(QStringLiteral("pellovane-mp3-"), QStringLiteral(".wav"));
    decode(
        wav.path(), [&progress](double fraction) { progress(fraction * 0.9); }, cancel);
    JobFiles::removeExisting(outputPath);
    cancel.throwIfCancelled();

    // Terminates lame and throws Cancelled when the token fires while it runs; throws when it cannot start.
    const HelperProgram::Outcome outcome = HelperProgram::run(helper, arguments(preset, wav.path(), outputPath), cancel);
    cancel.throwIfCancelled();
    const QString sentence = QStringLiteral("Pellovane couldn't write the MP3 file.");
    // lame tells a full disk or a read-only folder only in its own words, and exits with 0 when its last
    // write (the header it rewrites at the end) is refused: the folder tells either way.
    if (const std::optional<Error> refused = HelperProgram::refusedOutput(outcome, outputPath))
        throw ToolError(sentence, *refused);
    if (outcome.succeeded()) {
        progress(1.0);
        return;
    }
    throw ToolError(sentence, utf8Text(outcome.standardError));
}

} // namespace Mp3EncoderCore
