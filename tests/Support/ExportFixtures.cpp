/*
 * Makes short synthetic clips by assembling ffmpeg command lines, writes a rotation into a
 * finished clip, and measures files through ffprobe and ffmpeg. No state is kept between calls:
 * each reading starts its own process on the given path, so the file must be completely written
 * first. Readings taken from ffprobe's JSON come back as 0 or an empty string when the probe fails
 * or the stream is absent, without adding a test failure. Readings that go through runOrFail do
 * add one when the tool fails.
 */
#include "Support/ExportFixtures.h"

#include "Support/ExternalTools.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace ExportFixtures {

using ExternalTools::firstStream;

bool makeClip(const QString &path, const ClipSpec &spec)
{
    const QString seconds = QString::number(spec.seconds);
    QStringList arguments;
    if (spec.video)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("testsrc2=size=160x120:rate=25:duration=%1").arg(seconds);
    // Each track gets its own pitch, 110 Hz apart, so a test can tell by ear or by `tone` which
    // one survived: track 0 is 440 Hz, track 1 is 550 Hz.
    for (int i = 0; i < spec.audioTracks; ++i)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(440 + 110 * i).arg(seconds);
    const int inputs = (spec.video ? 1 : 0) + spec.audioTracks;
    // Every input holds one stream, so mapping whole inputs in order puts the video first and the
    // tones after it. Without explicit maps ffmpeg would pick a single audio stream and drop the
    // other tracks.
    for (int i = 0; i < inputs; ++i)
        arguments << QStringLiteral("-map") << QString::number(i);
    if (spec.video) {
        // Turning off scene-cut detection keeps extra key frames out, so they fall only on
        // multiples of the interval: 25 at 25 fps gives 0 s, 1 s, 2 s and so on.
        arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-pix_fmt")
                  << QStringLiteral("yuv420p") << QStringLiteral("-g") << QString::number(spec.keyFrameInterval)
                  << QStringLiteral("-keyint_min") << QString::number(spec.keyFrameInterval)
                  << QStringLiteral("-sc_threshold") << QStringLiteral("0");
        if (!spec.bFrames)
            arguments << QStringLiteral("-bf") << QStringLiteral("0");
    }
    if (spec.audioTracks > 0)
        arguments << QStringLiteral("-c:a") << QStringLiteral("aac") << QStringLiteral("-b:a")
                  << QStringLiteral("96k");
    arguments << QStringLiteral("-t") << seconds << path;
    return ExternalTools::ffmpeg(arguments);
}

// Patches the file in place instead of remuxing it. It searches the raw bytes for track headers,
// skips those without a picture width, and overwrites the matrix of the first one that has a
// width. The new matrix is as long as the old one, so no box size or offset in the file changes.
bool markRotated90(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // Matrix {0, 1, 0; -1, 0, 0; 0, 0, 1} in 16.16 / 2.30 fixed point, as written for a 90° clockwise turn.
    static const unsigned char quarterTurn[36] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0};
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = bytes.indexOf("tkhd", from);
        // Covers both no match (-1) and a match too close to the start to have a size field before
        // it.
        if (at < 4)
            return false;
        // The box starts with its four-byte size, just before the type found here; the version is
        // the byte right after the type.
        const qsizetype box = at - 4;
        const int version = static_cast<unsigned char>(bytes.at(at + 4));
        // Matrix offset inside the box: header fields are 8 bytes longer in version 1.
        const qsizetype matrix = box + (version == 1 ? 60 : 48);
        // The matrix is nine four-byte numbers, so the width follows 36 bytes later. Sound tracks
        // store a width of zero, which is how they are passed over.
        const qsizetype width = matrix + 36;
        const bool visual = bytes.mid(width, 4) != QByteArray(4, '\0');
        if (visual) {
            bytes.replace(matrix, 36, QByteArray(reinterpret_cast<const char *>(quarterTurn), 36));
            // Reading left the position at the end; without going back, the patched copy would be
            // appended to the original.
            file.seek(0);
            file.write(bytes);
            return true;
        }
        from = at + 4;
    }
}

int streamCount(const QString &path, const QString &codecType)
{
    int count = 0;
    const QJsonArray streams = ExternalTools::ffprobe(path).value(QStringLiteral("streams")).toArray();
    for (const QJsonValue &stream : streams)
        count += stream.toObject().value(QStringLiteral("codec_type")).toString() == codecType ? 1 : 0;
    return count;
}

double formatDuration(const QString &path)
{
    return ExternalTools::ffprobe(path)
        .value(QStringLiteral("format"))
        .toObject()
        .value(QStringLiteral("duration"))
        .toString()
        .toDouble();
}

double streamDuration(const QString &path, const QString &codecType)
{
    return firstStream(path, codecType).value(QStringLiteral("duration")).toString().toDouble();
}

double streamStart(const QString &path, const QString &codecType)
{
    return firstStream(path, codecType).value(QStringLiteral("start_time")).toString().toDouble();
}

QString codecName(const QString &path, const QString &codecType)
{
    return firstStream(path, codecType).value(QStringLiteral("codec_name")).toString();
}

int rotation(const QString &path)
{
    // The angle sits in one of the stream's side data entries, as a JSON number. ffprobe counts
    // counterclockwise, so a clockwise quarter turn reads as -90.
    const QJsonArray sideData = firstStream(path, QStringLiteral("video")).value(QStringLiteral("side_data_list")).toArray();
    for (const QJsonValue &entry : sideData) {
        const QJsonObject object = entry.toObject();
        if (object.contains(QStringLiteral("rotation")))
            return object.value(QStringLiteral("rotation")).toInt();
    }
    return 0;
}

QByteArrayList videoPacketHashes(const QString &path)
{
    QByteArrayList hashes;
    // The hash is the last field of a row. Rows come from non-empty lines, so each has at least
    // one field and last() is valid.
    for (const QByteArrayList &row : ExternalTools::copiedPacketRows(path, QStringLiteral("0:v")))
        hashes.append(row.last());
    return hashes;
}

// Runs the stretch through the astats filter, throws the decoded sound away and parses the report
// on standard error. Figures that never appear keep Tone's defaults, 0 Hz and -1000 dB.
Tone tone(const QString &path, double fromSeconds, double seconds)
{
    const double rate = firstStream(path, QStringLiteral("audio")).value(QStringLiteral("sample_rate")).toString().toDouble();
    // astats logs its figures at info level, so the quieter `-v error` used elsewhere would leave
    // nothing to parse. `-ss` and `-t` stand before `-i` and so limit what is read from the input.
    QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("info"),
                          QStringLiteral("-ss"), QString::number(fromSeconds, 'f', 6)};
    if (seconds > 0)
        arguments << QStringLiteral("-t") << QString::number(seconds, 'f', 6);
    arguments << QStringLiteral("-i") << path << QStringLiteral("-vn") << QStringLiteral("-af")
              << QStringLiteral("astats") << QStringLiteral("-f") << QStringLiteral("null") << QStringLiteral("-");
    const ExternalTools::Result result = ExternalTools::runOrFail(QStringLiteral("ffmpeg"), arguments);
    Tone measured;
    // The overall figures come last.
    for (const QByteArray &line : result.standardError.split('\n')) {
        // Log lines carry a prefix before the label, so the value is taken after the last colon.
        const qsizetype colon = line.lastIndexOf(':');
        if (colon < 0)
            continue;
        const double value = line.mid(colon + 1).trimmed().toDouble();
        // A sine crosses zero twice per cycle and the rate is given per sample. At 48000 Hz, 440
        // Hz makes 880 crossings a second, a rate of about 0.01833; times 48000, halved, that is
        // 440 again.
        if (line.contains("Zero crossings rate"))
            measured.frequency = value * rate / 2;
        else if (line.contains("RMS level dB"))
            measured.rmsDb = line.mid(colon + 1).trimmed() == "-inf" ? -1000 : value;
    }
    return measured;
}

QString decodeErrors(const QString &path)
{
    // ffprobe decodes every frame to show it; a missing reference picture is reported as an error.
    const ExternalTools::Result result = ExternalTools::run(
        QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_frames"),
                                    QStringLiteral("-of"), QStringLiteral("csv"), path});
    // ffprobe can report decoding errors and still exit with 0, so the text is the result. The
    // prefix keeps a failed run from looking like an error-free file even when it printed nothing.
    return result.ok() ? QString::fromUtf8(result.standardError).trimmed()
                       : QStringLiteral("ffprobe failed: ") + QString::fromUtf8(result.standardError);
}

int shownFrameCount(const QString &path)
{
    const ExternalTools::Result result = ExternalTools::runOrFail(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"), QStringLiteral("-select_streams"),
         QStringLiteral("v:0"), QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_frames"),
         QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    bool ok = false;
    const int count = result.standardOutput.trimmed().toInt(&ok);
    // toInt gives 0 for empty or non-numeric output, so `ok` is needed to tell that from a real
    // count.
    return result.ok() && ok ? count : -1;
}

QList<double> keyFrameTimes(const QString &path)
{
    const ExternalTools::Result result = ExternalTools::runOrFail(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
         QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time,flags"), QStringLiteral("-of"),
         QStringLiteral("csv=p=0"), path});
    QList<double> times;
    for (const QByteArray &line : result.standardOutput.split('\n')) {
        // A line looks like `1.000000,K__`: the time, then flags that start with K for a key
        // frame. The size check skips the empty piece after the last newline.
        const QByteArrayList fields = line.trimmed().split(',');
        if (fields.size() >= 2 && fields.at(1).startsWith('K'))
            times.append(fields.at(0).toDouble());
    }
    // Packets are listed in file order, which need not be presentation order.
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace ExportFixtures
