#pragma once

#include <QString>
#include <QStringList>

/// Tiny media files for tests, made with the ffmpeg program from its lavfi sources (testsrc2, sine,
/// anullsrc). Each named clip is generated once per test process into a folder of the sandboxed temporary
/// folder and then reused, so treat the files as read-only (copy one before changing it). A clip that ffmpeg
/// fails to make adds a test failure and gives an empty path. Any thread.
namespace MediaFixtures {

/// Generates (once) `name` in the shared fixture folder with `ffmpeg -v error -y <arguments> <path>`;
/// returns its path. `name` includes the extension, which picks the container.
QString clip(const QString &name, const QStringList &arguments);

/// The lavfi arguments of a testsrc2 picture source: `size` like "160x120", `seconds` long at `rate`.
QStringList videoSource(double seconds = 2.0, const QString &size = QStringLiteral("160x120"), int rate = 25);
/// The lavfi arguments of a sine tone (`frequency` Hz) of `seconds` at `sampleRate`.
QStringList sineSource(double seconds = 1.0, int sampleRate = 44100, int frequency = 440);

// Video ------------------------------------------------------------------------------------------------

/// 2 s, 160×120 at 25 fps, H.264 ('avc1') with AAC stereo 44.1 kHz sine, MP4.
QString h264WithAudio();
/// 2 s, 160×120, H.264 ('avc1'), no audio, MP4.
QString h264Silent();
/// 1 s, 160×120 stored with a display matrix turning it 90° (shown 120×160), H.264, MP4.
QString rotated90();
/// 1 s, 160×120, HEVC Main ('hvc1'), MP4.
QString hevc();
/// 1 s, 160×120, HEVC Main tagged 'hev1', MP4.
QString hevcHev1();
/// 1 s, 160×120, HEVC Main10 tagged BT.2020 / HLG (arib-std-b67) / bt2020nc, MP4.
QString hlg();
/// 1 s, 160×120, HEVC Main10 tagged BT.2020 / PQ (smpte2084) / bt2020nc, MP4.
QString pq();
/// 1 s, 160×120, H.264 tagged BT.709 throughout, MP4.
QString rec709();
/// 2 s, 160×120, H.264 in Matroska (no codec tags), with AAC audio.
QString matroska();
/// 2 s, 160×120 at 25 fps: one second of black, then testsrc2, H.264 MP4 (thumbnails should skip the black).
QString blackOpening();
/// `seconds` of one colour at 25 fps, `size` like "160x120", H.264 MP4; with `audioFrequency` above 0 it has
/// an AAC tone of that frequency at 44.1 kHz.
QString solidClip(const QString &color, const QString &size = QStringLiteral("160x120"), int audioFrequency = 0,
                  double seconds = 1.0);

// Audio ------------------------------------------------------------------------------------------------

/// 1 s, 440 Hz sine, 44.1 kHz stereo, 16-bit WAV.
QString sineWav();
/// 1 s of silence (anullsrc), 44.1 kHz stereo, 16-bit WAV.
QString silenceWav();
/// 1 s, sine, 48 kHz six channels (5.1), 16-bit WAV.
QString sixChannelWav();
/// 1 s, sine, 22.05 kHz mono, AAC in M4A.
QString monoM4a();
/// 1 s, sine, 44.1 kHz stereo, MP3.
QString mp3();
/// 0.02 s (fewer than 120 windows of 2048 values), sine, 44.1 kHz mono WAV.
QString tinyWav();

// Damaged files (made per call into `folder`) ------------------------------------------------------------

/// A text file named `name` inside `folder`.
QString notMedia(const QString &folder, const QString &name = QStringLiteral("notes.mp4"));
/// An empty file named `name` inside `folder`.
QString emptyFile(const QString &folder, const QString &name = QStringLiteral("empty.mp4"));
/// The first `keepFraction` of `source`'s bytes, as `name` inside `folder`.
QString truncatedCopy(const QString &source, const QString &folder, const QString &name, double keepFraction);
/// A 10 s, 160×120, 25 fps H.264 clip with an AAC tone, its index written first (MP4 `+faststart`), cut
/// after 30 % of its bytes, as `name` inside `folder`: it opens and states 10 s, but its pictures and sound
/// stop near 3 s.
QString cutShortClip(const QString &folder, const QString &name = QStringLiteral("cut-short.mp4"));

} // namespace MediaFixtures
