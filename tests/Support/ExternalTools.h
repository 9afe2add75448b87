#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QJsonObject>
#include <QString>
#include <QStringList>

/// Runs the independent command-line tools the tests use to make fixtures and to check outputs (ffmpeg,
/// ffprobe, qpdf, pdfinfo, exiv2, …). Argument lists, never a shell.
namespace ExternalTools {

struct Result {
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    bool ok() const { return exitCode == 0; }
};

/// Runs `program` with `arguments` and waits up to `timeoutSeconds`.
Result run(const QString &program, const QStringList &arguments, int timeoutSeconds = 120);

/// Runs `program` and adds a test failure with its error output when it does not exit with 0.
Result runOrFail(const QString &program, const QStringList &arguments, int timeoutSeconds = 120);

/// `ffmpeg -v error -y <arguments>`; adds a failure when it fails. Returns whether it succeeded.
bool ffmpeg(const QStringList &arguments);

/// ffprobe's JSON (`-show_format -show_streams`) for a media file; empty when ffprobe fails.
QJsonObject ffprobe(const QString &path);

/// The first stream of `codecType` ("video", "audio", …) in ffprobe's JSON, or in that of the file at `path`;
/// an empty object when there is none.
QJsonObject firstStream(const QJsonObject &probe, const QString &codecType);
QJsonObject firstStream(const QString &path, const QString &codecType);

/// The rows of ffmpeg's framemd5 muxer for the stream-copied packets of `streamMap` (e.g. "0:v", "0:a:0"):
/// one row per packet, its comma-separated fields (stream, dts, pts, duration, size, hash) trimmed. Adds a
/// failure when ffmpeg fails.
QList<QByteArrayList> copiedPacketRows(const QString &path, const QString &streamMap);

} // namespace ExternalTools
