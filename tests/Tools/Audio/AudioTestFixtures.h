#pragma once

#include "Model/FileItem.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

/// Small audio files made by ffmpeg for the audio tool tests, and what ffprobe says about outputs.
namespace AudioTestFixtures {

/// Makes `path` from a sine tone: `seconds` long, `rate` Hz, `channels` channels, encoded with `codecArguments`
/// (e.g. {"-c:a", "aac"}). Adds a test failure and returns false when ffmpeg fails.
bool makeTone(const QString &path, double seconds, int rate, int channels, const QStringList &codecArguments);

/// A tiny video with a sine soundtrack (or none when `codecArguments` is empty).
bool makeVideo(const QString &path, double seconds, const QStringList &audioCodecArguments);

/// An item for an existing file with the duration the probe would fill in (none when `duration` is absent).
FileItem itemFor(const QString &path, std::optional<double> duration = std::nullopt);

/// ffprobe's first audio stream (empty object when none) and the number of streams.
QJsonObject audioStream(const QString &path);
int streamCount(const QString &path);
/// The container's duration in seconds; -1 when ffprobe cannot tell.
double duration(const QString &path);
/// ffprobe's format_name ("wav", "aiff", "mp3", "mov,mp4,m4a,3gp,3g2,mj2").
QString formatName(const QString &path);

/// One stored packet of an audio stream: its presentation time in stream ticks and "size md5".
struct Packet {
    qint64 pts = 0;
    QString digest;
};

/// Every packet of the first audio stream, in order (ffmpeg's framemd5 muxer, stream copy).
QList<Packet> packets(const QString &path);

/// The packets' digests only: equal lists mean the packets were copied unchanged.
QStringList packetDigests(const QString &path);

/// Whether `copy` holds the source's packets unchanged: a run of consecutive source packets that includes
/// every source packet presented from time 0 on (the encoder-delay packet before 0 may be left out).
bool isStreamCopy(const QString &copy, const QString &source);

} // namespace AudioTestFixtures
