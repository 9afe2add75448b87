#pragma once

#include <QString>

#include <functional>

class CancelToken;

/// Decodes one audio track to uncompressed 16-bit PCM and writes it as a WAV or AIFF file (`PcmFileWriter`),
/// streaming one block at a time. Used by the audio converter (WAV and AIFF output); the MP3 encoder's
/// temporary WAV follows the same rate and channel rules.
namespace PcmDecoding {

/// The rate the file is written at: the track's own, or 44,100 Hz when it reports none.
int outputSampleRate(int trackSampleRate);
/// The channel count written: the track's own up to 2 (more are mixed down to stereo); 2 when unknown.
int outputChannels(int trackChannels);

/// Decodes track `trackIndex` of `sourcePath` into `outputPath`. The container follows the extension:
/// "wav" writes WAVE (little-endian samples), "aiff" or "aif" writes AIFF (big-endian samples).
/// `progress` (may be empty) gets the fraction of the source decoded, from the block times over the source's
/// duration (nothing while the duration is unknown or 0), then 1.0 once the file is complete and closed.
///
/// Blocking; any worker thread. Throws:
/// - MediaError with stage open or read when the source cannot be opened, the track is not audio, or reading
///   or decoding fails (tools show their "couldn't read this audio" sentence);
/// - MediaError with stage write when the output cannot be made or written (an unknown extension, an
///   existing file — it is never overwritten — or a failed write);
/// - Cancelled when `cancel` fires; it is checked before each block.
/// After any failure nothing of the output is left: the writer removes the unfinished file.
void decodeToFile(const QString &sourcePath, int trackIndex, const QString &outputPath,
                  const std::function<void(double)> &progress, const CancelToken &cancel);

/// The samples a file is written with when the caller chooses them.
struct OutputFormat {
    int sampleRate = 44100;
    int channels = 2;
    /// 32-bit float samples (WAVE only) instead of 16-bit.
    bool floatSamples = false;
};

/// The same, resampled and mixed to `format` whatever the track holds.
void decodeToFile(const QString &sourcePath, int trackIndex, const QString &outputPath, const OutputFormat &format,
                  const std::function<void(double)> &progress, const CancelToken &cancel);

} // namespace PcmDecoding
