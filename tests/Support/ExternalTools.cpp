#include "Support/ExternalTools.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace ExternalTools {

Result run(const QString &program, const QStringList &arguments, int timeoutSeconds)
{
    QProcess process;
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted(10'000)) {
        result.standardError = QStringLiteral("%1 did not start").arg(program).toUtf8();
        return result;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished(5000);
        result.standardError = QStringLiteral("%1 timed out").arg(program).toUtf8();
        return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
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

} // namespace ExternalTools
