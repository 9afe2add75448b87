/*
 * Produces the media files tests read, running ffmpeg only when no earlier result can be reused.
 * The named fixtures only assemble arguments; clip() does the work, looking first in this
 * process's map, then in the shared cache, and only then encoding and publishing the result. The
 * damaged files skip that path: they are written anew on each call into the caller's folder, so
 * the reused clips stay whole.
 */
#include "Support/MediaFixtures.h"

#include "Support/ExternalTools.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <gtest/gtest.h>

namespace MediaFixtures {

namespace {

QString fixtureFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/pellovane-media-fixtures");
    QDir().mkpath(folder);
    return folder;
}

// Replaces an existing file. A file that cannot be opened adds a test failure and gives an empty
// path.
QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    file.write(bytes);
    return path;
}

// x265 logs on its own, so ffmpeg's log level does not quiet it.
const QStringList x265Quiet{QStringLiteral("-x265-params"), QStringLiteral("log-level=error")};

} // namespace

// ctest runs every test in its own process; PELLOVANE_FIXTURE_CACHE names a folder the whole run shares, so
// a clip is made once per build rather than once per test. Its file name carries a hash of the arguments.
QString sharedCachePath(const QString &name, const QStringList &arguments)
{
    // An empty result means there is no shared cache, and clip() then keeps to the folder of this
    // process.
    const QString cache = qEnvironmentVariable("PELLOVANE_FIXTURE_CACHE");
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    // The separator keeps argument boundaries in the hash, so {"-t", "1"} and {"-t1"} get
    // different keys. Changed arguments give a new file name, so an old clip is not picked up for
    // them. The clip's name comes last to keep its extension.
    const QByteArray key = QCryptographicHash::hash(arguments.join(QChar(0x1F)).toUtf8(), QCryptographicHash::Sha1);
    return QDir(cache).filePath(QString::fromLatin1(key.toHex().left(12)) + QLatin1Char('-') + name);
}

QString clip(const QString &name, const QStringList &arguments)
{
    static QMutex mutex;
    static QHash<QString, QString> made;
    // Held while ffmpeg runs, so a second thread asking for the same clip waits and then finds it.
    // The mutex is not recursive: clip() must not be called from within itself.
    QMutexLocker lock(&mutex);
    // The map knows clips by name alone. Reusing a name with other arguments would return the
    // first clip.
    if (const auto found = made.constFind(name); found != made.constEnd())
        return *found;

    const QString shared = sharedCachePath(name, arguments);
    if (!shared.isEmpty() && QFile::exists(shared)) {
        made.insert(name, shared);
        return shared;
    }
    const QString path = fixtureFolder() + QLatin1Char('/') + name;
    QStringList all = arguments;
    // The output path goes last, because ffmpeg applies options to the file that follows them.
    all << path;
    // Nothing is recorded on failure, so the next call tries again.
    if (!ExternalTools::ffmpeg(all))
        return {};
    // Publish through a private name so no process ever sees half a file; QFile::rename never replaces, and
    // a clip another process published meanwhile serves as well.
    if (!shared.isEmpty()) {
        // The process id keeps two processes from copying into the same partial file, and staying
        // in the cache folder makes the rename a plain change of name.
        const QString part = shared + QStringLiteral(".part") + QString::number(QCoreApplication::applicationPid());
        if (QFile::copy(path, part) && !QFile::rename(part, shared))
            QFile::remove(part);
        // Also true when another process won the race. If copying failed and no one else
        // published, the clip in the fixture folder is used instead.
        if (QFile::exists(shared)) {
            made.insert(name, shared);
            return shared;
        }
    }
    made.insert(name, path);
    return path;
}

// The defaults give "testsrc2=s=160x120:r=25:d=2".
QStringList videoSource(double seconds, const QString &size, int rate)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=s=%1:r=%2:d=%3").arg(size).arg(rate).arg(seconds)};
}

QStringList sineSource(double seconds, int sampleRate, int frequency)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3").arg(frequency).arg(sampleRate).arg(seconds)};
}

QString h264WithAudio()
{
    // The sine source is mono, so "-ac 2" is what makes the sound stereo.
    return clip(QStringLiteral("h264-audio.mp4"),
                videoSource(2.0) + sineSource(2.0)
                    + QStringList{"-ac", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

QString h264Silent()
{
    return clip(QStringLiteral("h264.mp4"), videoSource(2.0) + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

QString rotated90()
{
    // FFmpeg 5.1 writes a display matrix from the "rotate" tag only when copying the stream.
    const QString plain = clip(QStringLiteral("unrotated.mp4"),
                               videoSource(1.0) + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    // clip() has already reported the failure, so stop before ffmpeg is run on an empty path.
    if (plain.isEmpty())
        return {};
    // The plain clip's path is among the arguments, so the cache key of the rotated clip depends
    // on it.
    return clip(QStringLiteral("rotated90.mp4"),
                {"-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
}

QString hevc()
{
    return clip(QStringLiteral("hevc.mp4"),
                videoSource(1.0) + QStringList{"-c:v", "libx265"} + x265Quiet
                    + QStringList{"-pix_fmt", "yuv420p", "-tag:v", "hvc1"});
}

QString hevcHev1()
{
    return clip(QStringLiteral("hevc-hev1.mp4"),
                videoSource(1.0) + QStringList{"-c:v", "libx265"} + x265Quiet
                    + QStringList{"-pix_fmt", "yuv420p", "-tag:v", "hev1"});
}

// The 10-bit pixel format is what makes this Main10. HLG and PQ differ only in the transfer tag.
static QString hdr(const QString &name, const QString &transfer)
{
    return clip(name, videoSource(1.0) + QStringList{"-c:v", "libx265"} + x265Quiet
                          + QStringList{"-pix_fmt", "yuv420p10le", "-color_primaries", "bt2020", "-color_trc",
                                        transfer, "-colorspace", "bt2020nc", "-tag:v", "hvc1"});
}

QString hlg()
{
    return hdr(QStringLiteral("hlg.mp4"), QStringLiteral("arib-std-b67"));
}

QString pq()
{
    return hdr(QStringLiteral("pq.mp4"), QStringLiteral("smpte2084"));
}

QString rec709()
{
    return clip(QStringLiteral("rec709.mp4"),
                videoSource(1.0) + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-color_primaries", "bt709",
                                               "-color_trc", "bt709", "-colorspace", "bt709"});
}

QString matroska()
{
    return clip(QStringLiteral("h264.mkv"),
                videoSource(2.0) + sineSource(2.0)
                    + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

QString blackOpening()
{
    // concat joins two segments of one picture stream and no sound. Both sources need the same
    // size, and share the rate too, giving 25 black frames and then 25 of the test picture.
    return clip(QStringLiteral("black-opening.mp4"),
                {"-f", "lavfi", "-i", "color=c=black:s=160x120:r=25:d=1", "-f", "lavfi", "-i",
                 "testsrc2=s=160x120:r=25:d=1", "-filter_complex", "[0:v][1:v]concat=n=2:v=1:a=0", "-c:v", "libx264",
                 "-pix_fmt", "yuv420p"});
}

QString solidClip(const QString &color, const QString &size, int audioFrequency, double seconds)
{
    QStringList arguments{"-f", "lavfi", "-i", QStringLiteral("color=c=%1:s=%2:r=25:d=%3").arg(color, size).arg(seconds)};
    // The tone is a second input, so it has to be added before the output options for the picture.
    if (audioFrequency > 0)
        arguments << sineSource(seconds, 44100, audioFrequency) << "-c:a" << "aac" << "-shortest";
    arguments << "-c:v" << "libx264" << "-pix_fmt" << "yuv420p";
    // Every parameter is in the name, since clip() tells clips apart by it:
    // solid-red-160x120-440-1.mp4.
    return clip(QStringLiteral("solid-%1-%2-%3-%4.mp4").arg(color, size).arg(audioFrequency).arg(seconds), arguments);
}

QString sineWav()
{
    return clip(QStringLiteral("sine.wav"), sineSource(1.0) + QStringList{"-ac", "2", "-c:a", "pcm_s16le"});
}

QString silenceWav()
{
    return clip(QStringLiteral("silence.wav"),
                {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "1", "-c:a", "pcm_s16le"});
}

QString sixChannelWav()
{
    // The filter spreads the mono tone over a 5.1 layout.
    return clip(QStringLiteral("six-channels.wav"),
                sineSource(1.0, 48000) + QStringList{"-af", "aformat=channel_layouts=5.1", "-c:a", "pcm_s16le"});
}

QString monoM4a()
{
    return clip(QStringLiteral("mono.m4a"), sineSource(1.0, 22050) + QStringList{"-ac", "1", "-c:a", "aac"});
}

QString mp3()
{
    return clip(QStringLiteral("sine.mp3"), sineSource(1.0) + QStringList{"-ac", "2", "-c:a", "libmp3lame"});
}

QString tinyWav()
{
    // 0.02 s at 44100 Hz is 882 samples.
    return clip(QStringLiteral("tiny.wav"), sineSource(0.02) + QStringList{"-ac", "1", "-c:a", "pcm_s16le"});
}

// Writes 1200 bytes of text. The default name ends in .mp4, so the extension promises a video that
// the content is not.
QString notMedia(const QString &folder, const QString &name)
{
    return writeBytes(folder + QLatin1Char('/') + name,
                      QByteArray("These are notes, not a video.\n").repeated(40));
}

QString emptyFile(const QString &folder, const QString &name)
{
    return writeBytes(folder + QLatin1Char('/') + name, {});
}

QString truncatedCopy(const QString &source, const QString &folder, const QString &name, double keepFraction)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << source.toStdString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    // Rounds down to whole bytes; `keepFraction` is meant to lie between 0 and 1. The source is
    // only read.
    return writeBytes(folder + QLatin1Char('/') + name, bytes.left(qsizetype(bytes.size() * keepFraction)));
}

QString cutShortClip(const QString &folder, const QString &name)
{
    // With the index at the front, the cut takes only picture and sound data. At the end of the
    // file the index would be lost and the clip would not open.
    const QString whole = clip(QStringLiteral("ten-seconds-index-first.mp4"),
                               videoSource(10.0) + sineSource(10.0)
                                   + QStringList{"-ac", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                                 "-movflags", "+faststart"});
    if (whole.isEmpty())
        return {};
    return truncatedCopy(whole, folder, name, 0.3);
}

} // namespace MediaFixtures
