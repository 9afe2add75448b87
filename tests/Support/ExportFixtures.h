#pragma once

#include <QByteArrayList>
#include <QJsonObject>
#include <QString>

/// Small clips for the export, trim and mute tests, made with the ffmpeg program at test time, and the
/// ffprobe readings the tests check outputs with.
namespace ExportFixtures {

struct ClipSpec {
    double seconds = 2.0;
    /// Frames between key frames (25 fps, so 25 puts one at every whole second).
    int keyFrameInterval = 25;
    bool video = true;
    int audioTracks = 1;
    /// Give the video B-frames (x264's default) or none.
    bool bFrames = true;
};

/// Writes a 160x120, 25 fps H.264 clip (container from the extension) with `audioTracks` AAC tracks (a sine tone) to `path`. Returns false
/// (and adds a test failure) when ffmpeg fails.
bool makeClip(const QString &path, const ClipSpec &spec = {});

/// Rewrites the video track header's matrix of an MP4/MOV at `path` to a quarter turn clockwise (the way a
/// phone marks a portrait recording). Returns false when no video track header is found.
bool markRotated90(const QString &path);

/// ffprobe readings.
int streamCount(const QString &path, const QString &codecType);
double formatDuration(const QString &path);
double streamDuration(const QString &path, const QString &codecType);
/// When the first stream of a type starts showing (ffprobe's start_time).
double streamStart(const QString &path, const QString &codecType);
QString codecName(const QString &path, const QString &codecType);
/// The rotation ffprobe reports for the first video stream's display matrix (0 when none).
int rotation(const QString &path);
/// One MD5 per video packet, as ffmpeg's framemd5 muxer hashes the stream-copied packets.
QByteArrayList videoPacketHashes(const QString &path);
/// The loudness and the frequency of a steady tone in the first audio stream from `fromSeconds` on (for
/// `seconds`, or to the end when 0), as ffmpeg's astats filter measures them (frequency from the
/// zero-crossing rate).
struct Tone {
    double frequency = 0;
    double rmsDb = -1000;
};
Tone tone(const QString &path, double fromSeconds = 0, double seconds = 0);

/// What ffprobe complains about while decoding every stream of the file (empty for a clean file).
QString decodeErrors(const QString &path);
/// How many pictures of the first video stream a player shows: ffprobe decodes them all (-count_frames),
/// so a picture the track's length or edit list leaves out is not counted. -1 when ffprobe fails.
int shownFrameCount(const QString &path);
/// Presentation times of the first video stream's key frames.
QList<double> keyFrameTimes(const QString &path);

} // namespace ExportFixtures
