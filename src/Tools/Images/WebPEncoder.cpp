#include "Tools/Images/WebPEncoder.h"

#include "Engine/FileSystemError.h"
#include "Engine/ToolError.h"
#include "Platform/Core/HelperProgram.h"
#include "Tools/Images/ImageEncoder.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUuid>

#include <cmath>
#include <mutex>

namespace WebPEncoder {
namespace {

HelperProgram::Location &location()
{
    static HelperProgram::Location instance(QStringLiteral("cwebp"));
    return instance;
}

/// Removes the hand-off file when the call ends, however it ends.
class TemporaryFileRemover {
public:
    explicit TemporaryFileRemover(QString path) : m_path(std::move(path)) {}
    ~TemporaryFileRemover() { QFile::remove(m_path); }
    TemporaryFileRemover(const TemporaryFileRemover &) = delete;
    TemporaryFileRemover &operator=(const TemporaryFileRemover &) = delete;

private:
    QString m_path;
};

QString handOffPath()
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QDir(QDir::tempPath()).filePath(QStringLiteral("pellovane-webp-%1.pam").arg(uuid));
}

void writePAM(const QImage &image, const QString &path)
{
    const QByteArray bytes = pamBytes(image);
    QFile file(path);
    // Created new and readable by the user alone: the picture may be private.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw FileSystemError(QStringLiteral("create"), path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw FileSystemError(QStringLiteral("write"), path, file.errorString());
}

std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> overrideHelperURL()
{
    return location().overrideURL();
}

void setOverrideHelperURL(const std::optional<QString> &path)
{
    location().setOverrideURL(path);
}

void setHelperFoldersOverride(const std::optional<QStringList> &folders)
{
    location().setFoldersOverride(folders);
}

std::optional<QString> helperURL()
{
    return location().url();
}

bool isAvailable()
{
    return helperURL().has_value();
}

int qualityArgument(double quality)
{
    return int(std::lround(quality * 100.0));
}

QStringList arguments(double quality, const QString &pamPath, const QString &outputPath)
{
    return {QStringLiteral("-quiet"), QStringLiteral("-q"), QString::number(qualityArgument(quality)),
            pamPath,                  QStringLiteral("-o"), outputPath};
}

QByteArray pamBytes(const QImage &image)
{
    QImage rgba = image;
    if (rgba.colorSpace().isValid() && rgba.colorSpace() != QColorSpace(QColorSpace::SRgb))
        rgba = rgba.convertedToColorSpace(QColorSpace(QColorSpace::SRgb));
    // Format_RGBA8888 is R, G, B, A in memory with straight alpha: premultiplied sources are undone here.
    rgba = rgba.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't prepare this image for WebP."));

    const int width = rgba.width();
    const int height = rgba.height();
    QByteArray bytes = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
                           .arg(width)
                           .arg(height)
                           .toLatin1();
    const qsizetype rowBytes = qsizetype(width) * 4;
    bytes.reserve(bytes.size() + rowBytes * height);
    for (int y = 0; y < height; ++y)
        bytes.append(reinterpret_cast<const char *>(rgba.constScanLine(y)), rowBytes);
    return bytes;
}

void encode(const QUrl &sourceURL, const QUrl &outputURL, double quality, bool /*stripGPS*/)
{
    const std::optional<QString> helper = helperURL();
    if (!helper)
        throw ToolError(QStringLiteral("WebP needs Pellovane's libwebp helper, which isn't installed yet."));

    const QImage picture = ImageEncoder::uprightImage(sourceURL);
    if (picture.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't read this image."));

    const QString pamPath = handOffPath();
    const TemporaryFileRemover remover(pamPath);
    writePAM(picture, pamPath);

    const HelperProgram::Outcome outcome =
        HelperProgram::run(*helper, arguments(quality, pamPath, outputURL.toLocalFile()), CancelToken::none());
    if (!outcome.succeeded())
        throw ToolError(QStringLiteral("Pellovane couldn't write the WebP file."), decodeUtf8(outcome.standardError));
}

} // namespace WebPEncoder
