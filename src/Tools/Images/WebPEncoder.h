#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/// Makes WebP files with the `cwebp` program: the upright picture is handed over as a PAM file
/// ("pellovane-webp-<UUID>.pam" in the temporary folder, readable by the user alone), `cwebp` encodes it,
/// and the hand-off file is removed however the call ends. The WebP file holds pixels only, never metadata.
///
/// Threads: `encode` blocks its worker thread until the program ends (it is not stopped on cancellation);
/// several calls may run at once. The overrides are for tests: set them before work starts.
namespace WebPEncoder {

/// A program used as `cwebp` without any check; none by default and never set by the application.
std::optional<QString> overrideHelperURL();
void setOverrideHelperURL(const std::optional<QString> &path);
/// Replaces the folders searched for `cwebp` (the application's "helpers" folder, then /usr/bin).
void setHelperFoldersOverride(const std::optional<QStringList> &folders);

/// The override when set; else the first executable `cwebp` in the helper folders; else nothing.
std::optional<QString> helperURL();
bool isAvailable();

/// Encodes the picture at `sourceURL` into `outputURL` at `quality` (0 to 1). `stripGPS` has no effect: the
/// output never carries metadata. Throws ToolError "WebP needs Pellovane's libwebp helper, which isn't
/// installed yet." (before anything is read), "Pellovane couldn't read this image.", "Pellovane couldn't
/// prepare this image for WebP.", or "Pellovane couldn't write the WebP file." with the program's error
/// output as detail; FileSystemError when the hand-off file cannot be written; std::runtime_error when the
/// program cannot start.
void encode(const QUrl &sourceURL, const QUrl &outputURL, double quality, bool stripGPS);

/// The quality as `cwebp` takes it: quality × 100 rounded half away from zero (0.85 → 85, 0.005 → 1).
int qualityArgument(double quality);
/// The exact argument list: "-quiet", "-q", <quality>, <PAM path>, "-o", <output path>.
QStringList arguments(double quality, const QString &pamPath, const QString &outputPath);

/// The PAM ("P7") hand-off of `image`: the header, then rows top to bottom of R, G, B, A bytes in sRGB with
/// straight alpha, no padding. Throws ToolError "Pellovane couldn't prepare this image for WebP." when the
/// pixels cannot be converted.
QByteArray pamBytes(const QImage &image);

} // namespace WebPEncoder
