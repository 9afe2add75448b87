/*
 * Makes WebP files by running an external program on a temporary uncompressed copy of the picture.
 * `encode` only adds the reading of an upright picture and then goes through `encodePicture`,
 * which finds the helper, builds the PAM bytes, writes them to the hand-off file, runs the program
 * and turns its outcome into errors. Both look for the helper first, so a missing one is reported
 * before any costly pixel work.
 */
#include "Tools/Images/WebPEncoder.h"

#include "Engine/ToolError.h"
#include "Platform/Core/CancelToken.h"
#include "Platform/Core/HelperProgram.h"
#include "Platform/Core/HelperPrograms.h"
#include "Platform/Core/PrivateTemporaryFile.h"
#include "Tools/Images/ImageEncoder.h"

#include <QColorSpace>
#include <QStringDecoder>

#include <cmath>

namespace WebPEncoder {
namespace {

std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    // Invalid UTF-8 gives nothing instead of text full of replacement characters, so garbled
    // program output never ends up in an error's detail.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString requireHelper(const HelperPrograms &programs)
{
    const std::optional<QString> helper = helperURL(programs);
    if (!helper)
        throw ToolError(QStringLiteral("WebP needs Pellovane's libwebp helper, which isn't installed yet."));
    return *helper;
}

} // namespace

QString programName()
{
    return QStringLiteral("cwebp");
}

std::optional<QString> helperURL(const HelperPrograms &programs)
{
    return programs.url(programName());
}

bool isAvailable(const HelperPrograms &programs)
{
    return helperURL(programs).has_value();
}

// The value isn't clamped, so callers have to keep it within 0 to 1.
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
    // The PAM header has no field for a color space, so colors in another space would shift if
    // they weren't converted. A picture without a valid color space goes through with its values
    // unchanged.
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
    // Widened before multiplying so that large pictures don't overflow int. At 4000 × 3000 a row
    // takes 16,000 bytes and all rows 48,000,000, reserved at once to spare regrowth.
    const qsizetype rowBytes = qsizetype(width) * 4;
    bytes.reserve(bytes.size() + rowBytes * height);
    // Going row by row and taking exactly rowBytes keeps any scan line padding out of the file.
    for (int y = 0; y < height; ++y)
        bytes.append(reinterpret_cast<const char *>(rgba.constScanLine(y)), rowBytes);
    return bytes;
}

void encode(const QUrl &sourceURL, const QUrl &outputURL, double quality, bool /*stripGPS*/,
            const HelperPrograms &programs, const CancelToken &cancel)
{
    // Called only for its exception, before the picture is decoded; encodePicture looks the helper
    // up again for its path.
    requireHelper(programs);
    const QImage picture = ImageEncoder::uprightImage(sourceURL);
    if (picture.isNull())
        throw ToolError(QStringLiteral("Pellovane couldn't read this image."));
    encodePicture(picture, outputURL, quality, programs, cancel);
}

void encodePicture(const QImage &picture, const QUrl &outputURL, double quality, const HelperPrograms &programs,
                   const CancelToken &cancel)
{
    const QString helper = requireHelper(programs);
    const QByteArray pam = pamBytes(picture);
    // The conversion above can't be interrupted, so a cancellation during it takes effect here,
    // before the hand-off file is written.
    cancel.throwIfCancelled();

    // Has to stay in scope until the program has ended, because the program opens the file by its
    // path.
    PrivateTemporaryFile handOff(QStringLiteral("pellovane-webp-"), QStringLiteral(".pam"));
    handOff.write(pam);

    // Terminates cwebp and throws Cancelled when the token fires while it runs.
    const HelperProgram::Outcome outcome =
        HelperProgram::run(helper, arguments(quality, handOff.path(), outputURL.toLocalFile()), cancel);
    const QString sentence = QStringLiteral("Pellovane couldn't write the WebP file.");
    // cwebp tells a full disk or a read-only folder only in its own words, and exits with 0 when the last
    // part of the file is refused as it closes it: the folder tells either way.
    if (const std::optional<Error> refused = HelperProgram::refusedOutput(outcome, outputURL.toLocalFile()))
        throw ToolError(sentence, *refused);
    // What remains is a failure not put down to the output folder, so the program's own error text
    // goes along as detail.
    if (!outcome.succeeded())
        throw ToolError(sentence, decodeUtf8(outcome.standardError));
}

} // namespace WebPEncoder
