#include "Tools/Audio/Mp3/Mp3EncoderCore.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/HelperProgram.h"
#include "Engine/JobFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

namespace Mp3EncoderCore {
namespace {

/// Owns the temporary WAV file: created exclusively and private to the user, removed when the scope ends,
/// whatever way it ends. A failure to remove is ignored.
class TemporaryWav {
public:
    TemporaryWav()
        : m_path(QDir(QDir::tempPath())
                     .filePath(QStringLiteral("pellovane-mp3-%1.wav")
                                   .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())))
    {
        // O_EXCL with O_NOFOLLOW: never reuse or follow something another user put in a shared folder.
        const QByteArray native = QFile::encodeName(m_path);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            throw FileSystemError::fromErrno(QStringLiteral("create temporary file"), m_path);
        ::close(fd);
    }
    ~TemporaryWav() { QFile::remove(m_path); }
    TemporaryWav(const TemporaryWav &) = delete;
    TemporaryWav &operator=(const TemporaryWav &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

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
    const TemporaryWav wav;
    decode(
        wav.path(), [&progress](double fraction) { progress(fraction * 0.9); }, cancel);
    JobFiles::removeExisting(outputPath);
    cancel.throwIfCancelled();

    // Terminates lame and throws Cancelled when the token fires while it runs; throws when it cannot start.
    const HelperProgram::Outcome outcome = HelperProgram::run(helper, arguments(preset, wav.path(), outputPath), cancel);
    cancel.throwIfCancelled();
    if (outcome.succeeded()) {
        progress(1.0);
        return;
    }
    throw ToolError(QStringLiteral("Pellovane couldn't write the MP3 file."), utf8Text(outcome.standardError));
}

} // namespace Mp3EncoderCore
