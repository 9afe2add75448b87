/*
 * Finds a helper program, runs it to its end while collecting its error output, and afterwards
 * tells a write refused by the system from a failure of the program. run() waits in short slices;
 * between them it drains standard error, hands on finished lines and looks at the cancel token, so
 * the line callback and the cancellation both act on the calling thread. Its Outcome is what
 * refusedOutput() then weighs against the state of the output folder.
 */
#include "Platform/Core/HelperProgram.h"

#include "Platform/Core/OutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace HelperProgram {
namespace {

constexpr int kSliceMilliseconds = 50;
constexpr int kTerminateGraceMilliseconds = 2000;

// Waits up to two seconds after the polite request and up to two more after the kill, so a
// cancelled run can take about four seconds to return.
void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(kTerminateGraceMilliseconds)) {
        process.kill();
        process.waitForFinished(kTerminateGraceMilliseconds);
    }
}

} // namespace

std::optional<QString> locate(const QString &name, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return std::nullopt;
}

Outcome run(const QString &program, const QStringList &arguments, const CancelToken &cancel,
            const std::function<void(const QByteArray &line)> &onStandardErrorLine)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        throw std::runtime_error(QStringLiteral("%1 could not start: %2").arg(program, process.errorString()).toStdString());

    Outcome outcome;
    QByteArray pending;
    auto drain = [&] {
        const QByteArray chunk = process.readAllStandardError();
        outcome.standardError += chunk;
        if (!onStandardErrorLine)
            return;
        // A line may arrive in pieces; the unfinished end stays here until a later chunk completes
        // it.
        pending += chunk;
        qsizetype end;
        // whisper-cli and lame report progress with '\r' as often as with '\n'.
        while ((end = pending.indexOf('\n')) >= 0 || (end = pending.indexOf('\r')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                onStandardErrorLine(line);
        }
    };

    while (!process.waitForFinished(kSliceMilliseconds)) {
        drain();
        if (cancel.isCancelled()) {
            stop(process);
            throw Cancelled();
        }
        // waitForFinished() also returns false for a process that has already ended, so the state
        // decides whether to go on.
        if (process.state() == QProcess::NotRunning)
            break;
    }
    // Fetches what was written since the last slice; a last line without a line end is then passed
    // on as well.
    drain();
    if (onStandardErrorLine && !pending.isEmpty())
        onStandardErrorLine(pending);
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    return outcome;
}

std::optional<Error> refusedOutput(const Outcome &outcome, const QString &outputPath)
{
    const int refusal = OutputFile::refusalIn(QFileInfo(outputPath).absolutePath());
    // After a success only a full disk casts doubt on the file: a folder that turned read-only since, say,
    // took the whole of it.
    const bool full = refusal == ENOSPC || refusal == EDQUOT;
    // A read-only folder after a successful run gives no error, while ENOSPC after the same run
    // does.
    if (refusal == 0 || (outcome.succeeded() && !full))
        return std::nullopt;
    const QString said = QString::fromLocal8Bit(outcome.standardError).trimmed();
    const QString why = QString::fromLocal8Bit(std::strerror(refusal));
    return Error(QStringLiteral("write"), outputPath, QStringLiteral("write output"),
                 said.isEmpty() ? why : QStringLiteral("%1 (the folder refuses writes: %2)").arg(said, why), refusal);
}

} // namespace HelperProgram
