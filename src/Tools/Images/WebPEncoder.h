#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class CancelToken;
class HelperPrograms;

/// Makes WebP files with the `cwebp` program: the picture (a file's upright picture for `encode`, the caller's
/// own pixels for `encodePicture`) is handed over as a PAM file ("pellovane-webp-<UUID>.pam" in the temporary
/// folder, readable by the user alone), `cwebp` encodes it, and the hand-off file is removed however the call
/// ends. The WebP file holds pixels only, never metadata.
///
/// Threads: both calls block their worker thread until the program ends or the token fires; several calls may
/// run at once. Where `cwebp` is found comes from the `HelperPrograms` the caller hands in.
namespace WebPEncoder {

/// The name the encoder program is found under.
QString programName();

/// The encoder program among `programs` (its override, else the first executable `cwebp` in its folders);
/// nothing when there is none.
std::optional<QString> helperURL(const HelperPrograms &programs);
bool isAvailable(const HelperPrograms &programs);

/// Encodes the picture at `sourceURL` into `outputURL` at `quality` (0 to 1) with the `cwebp` of `programs`.
/// `stripGPS` has no effect: the output never carries metadata. Throws ToolError "WebP needs Pellovane's
/// libwebp helper, which isn't installed yet." (before anything is read), "Pellovane couldn't read this
/// image.", then whatever `encodePicture` throws.
void encode(const QUrl &sourceURL, const QUrl &outputURL, double quality, bool stripGPS,
            const HelperPrograms &programs, const CancelToken &cancel);

/// Encodes `picture` as it stands (the caller has turned, scaled or drawn on it) into `outputURL` at `quality`
/// (0 to 1) with the `cwebp` of `programs`, keeping its transparency. Throws ToolError "WebP needs
/// Pellovane's libwebp helper, which isn't installed yet." (before anything else), "Pellovane couldn't
/// prepare this image for WebP.", or "Pellovane couldn't write the WebP file." with the program's error
/// output as detail; Cancelled when `cancel` fires (`cwebp` is terminated); Error when the hand-off file
/// cannot be written; std::runtime_error when the program cannot start.
void encodePicture(const QImage &picture, const QUrl &outputURL, double quality, const HelperPrograms &programs,
                   const CancelToken &cancel);

/// The quality as `cwebp` takes it: quality × 100 rounded half away from zero (0.85 → 85, 0.005 → 1).
int qualityArgument(double quality);
/// The exact argument list: "-quiet", "-q", <quality>, <PAM path>, "-o", <output path>.
QStringList arguments(double quality, const QString &pamPath, const QString &outputPath);

/// The PAM ("P7") hand-off of `image`: the header, then rows top to bottom of R, G, B, A bytes in sRGB with
/// straight alpha, no padding. Throws ToolError "Pellovane couldn't prepare this image for WebP." when the
/// pixels cannot be converted.
QByteArray pamBytes(const QImage &image);

} // namespace WebPEncoder
