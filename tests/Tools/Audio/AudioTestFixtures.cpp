/*
 * Builds small media files from ffmpeg's synthetic sources and reads back what ffprobe and a
 * packet dump say about a file. Nothing is cached: each query runs the external program again on
 * the path it is given. packets() is the base of the copy check: packetDigests() drops its times,
 * and isStreamCopy() compares the digests of two files while using only the source's times.
 */
#include "AudioTestFixtures.h"

#include "Support/ExternalTools.h"

#include <QFileInfo>
#include <QJsonArray>

namespace AudioTestFixtures {

bool makeTone(const QString &path, double seconds, int rate, int channels, const QStringList &codecArguments)
{
    return ExternalTools::ffmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2")
                                                 .arg(rate)
                                                 .arg(seconds),
                                             QStringLiteral("-ac"), QString::number(channels)}
                                 + codecArguments + QStringList{path});
}

bool makeVideo(const QString &path, double seconds, const QStringList &audioCodecArguments)
{
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("testsrc2=size=160x120:rate=25:duration=%1").arg(seconds)};
    // The sound is a second input, so it has to be listed before the first output option. Without
    // codec arguments the file gets no audio stream at all.
    if (!audioCodecArguments.isEmpty())
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=330:sample_rate=44100:duration=%1").arg(seconds);
    arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-pix_fmt")
              << QStringLiteral("yuv420p");
    arguments += audioCodecArguments;
    arguments << QStringLiteral("-shortest") << path;
    return ExternalTools::ffmpeg(arguments);
}

FileItem itemFor(const QString &path, std::optional<double> duration)
{
    // The size is read here, so the file must already have its final content. The kind is audio
    // even when the path is a video from makeVideo().
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::audio, QFileInfo(path).size());
    item.durationSeconds = duration;
    return item;
}

QJsonObject audioStream(const QString &path)
{
    return ExternalTools::firstStream(path, QStringLiteral("audio"));
}

int streamCount(const QString &path)
{
    return int(ExternalTools::ffprobe(path).value(QStringLiteral("streams")).toArray().size());
}

double duration(const QString &path)
{
    bool ok = false;
    // ffprobe's JSON holds the duration as a string, so it goes through toString() first. A
    // missing value becomes an empty string, which fails to parse and ends as -1.
    const double seconds = ExternalTools::ffprobe(path)
                               .value(QStringLiteral("format"))
                               .toObject()
                               .value(QStringLiteral("duration"))
                               .toString()
                               .toDouble(&ok);
    return ok ? seconds : -1;
}

QString formatName(const QString &path)
{
    return ExternalTools::ffprobe(path)
        .value(QStringLiteral("format"))
        .toObject()
        .value(QStringLiteral("format_name"))
        .toString();
}

QList<Packet> packets(const QString &path)
{
    QList<Packet> list;
    // A row with fewer than six fields is skipped. The fields 0, 0, 1024, 1024, 372, h give pts
    // 1024 and the digest "372 h".
    for (const QByteArrayList &fields : ExternalTools::copiedPacketRows(path, QStringLiteral("0:a:0"))) {
        // stream, dts, pts, duration, size, hash
        if (fields.size() >= 6)
            list << Packet{fields.at(2).toLongLong(), QString::fromLatin1(fields.at(4) + ' ' + fields.at(5))};
    }
    return list;
}

QStringList packetDigests(const QString &path)
{
    QStringList digests;
    for (const Packet &packet : packets(path))
        digests << packet.digest;
    return digests;
}

bool isStreamCopy(const QString &copy, const QString &source)
{
    const QList<Packet> original = packets(source);
    const QStringList copied = packetDigests(copy);
    qsizetype first = 0;
    // Counts the leading source packets with a negative time. With times -1024, 0, 1024 the count
    // is 1, so the loop below tries the whole list and then the list without its first packet.
    while (first < original.size() && original.at(first).pts < 0)
        ++first;
    for (qsizetype skipped = 0; skipped <= first; ++skipped) {
        QStringList expected;
        for (qsizetype i = skipped; i < original.size(); ++i)
            expected << original.at(i).digest;
        // Two empty lists would compare equal, so a copy without packets is refused explicitly.
        if (!copied.isEmpty() && copied == expected)
            return true;
    }
    return false;
}

} // namespace AudioTestFixtures
