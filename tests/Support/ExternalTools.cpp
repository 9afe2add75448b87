/*
 * Starts command-line programs, waits for them and hands back their exit code and output.
 * Everything passes through run, which reports trouble only in its Result; runOrFail adds a test
 * failure on top. ffmpeg and copiedPacketRows use the failing variant, while ffprobe uses the
 * quiet one, so probing a broken file gives an empty object and leaves the verdict to the test.
 * Calls block the calling thread until the program ends or its time is up.
 */
#include "Support/ExternalTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace ExternalTools {

Result run(const QString &program, const QStringList &arguments, int timeoutSeconds)
{
    QProcess process;
    process.start(program, arguments);
    // Starts with exit code -1, so the early returns below count as failures through ok() without
    // setting it.
    Result result;
    if (!process.waitForStarted(10'000)) {
        result.standardError = QStringLiteral("%1 did not start (%2); scripts/install-deps installs every program the "
                                              "tests use")
                                   .arg(program, process.errorString())
                                   .toUtf8();
        return result;
    }
    // Gives the program end-of-file on its standard input, so one that reads from it doesn't wait
    // there until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        // Collects the killed program before `process` is destroyed. Output it had written so far
        // is not passed on.
        process.waitForFinished(5000);
        result.standardError = QStringLiteral("%1 timed out").arg(program).toUtf8();
        return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    // The exit code means nothing after a crash, so a crash is mapped to -1 and can't pass for
    // success.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

Result runOrFail(const QString &program, const QStringList &arguments, int timeoutSeconds)
{
    Result result = run(program, arguments, timeoutSeconds);
    if (!result.ok())
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString()
                      << " failed: " << result.standardError.toStdString();
    return result;
}

bool ffmpeg(const QStringList &arguments)
{
    // `-y` lets a fixture be written over an existing file, and `-nostdin` keeps ffmpeg from
    // reading keyboard commands.
    return runOrFail(QStringLiteral("ffmpeg"),
                     QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                 QStringLiteral("-y")} + arguments)
        .ok();
}

QJsonObject ffprobe(const QString &path)
{
    const Result result = run(QStringLiteral("ffprobe"),
                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                               QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams"),
                               path});
    if (!result.ok())
        return {};
    return QJsonDocument::fromJson(result.standardOutput).object();
}

QJsonObject firstStream(const QJsonObject &probe, const QString &codecType)
{
    for (const QJsonValue &stream : probe.value(QStringLiteral("streams")).toArray()) {
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == codecType)
            return stream.toObject();
    }
    return {};
}

QJsonObject firstStream(const QString &path, const QString &codecType)
{
    // Runs ffprobe anew on each call; for several streams of one file, probe once and use the
    // other overload.
    return firstStream(ffprobe(path), codecType);
}

QList<QByteArrayList> copiedPacketRows(const QString &path, const QString &streamMap)
{
    // With `-c copy` the hashes cover the compressed packets as stored, not decoded pictures, so
    // re-encoding shows up as different rows.
    const Result result = runOrFail(QStringLiteral("ffmpeg"),
                                    {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                     QStringLiteral("-i"), path, QStringLiteral("-map"), streamMap, QStringLiteral("-c"),
                                     QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("framemd5"),
                                     QStringLiteral("-")});
    QList<QByteArrayList> rows;
    for (const QByteArray &line : result.standardOutput.split('\n')) {
        // Lines starting with # are the muxer's header, not packets.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QByteArrayList fields = line.split(',');
        for (QByteArray &field : fields)
            field = field.trimmed();
        rows << fields;
    }
    return rows;
}

} // namespace ExternalTools
