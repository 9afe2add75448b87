#pragma once

#include "Platform/Core/HelperProgram.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

class CancelToken;

/// Drives the whisper program (`whisper-cli`): its command line, its "progress = NN%" lines on standard error
/// and the check that a given build accepts the options used. The transcript it writes is read by
/// `WhisperTranscript`. Stateless; every function is safe from any thread.
namespace WhisperProgram {

/// The program's name in the helper folders.
inline constexpr const char *name = "whisper-cli";

/// One run's inputs; paths are plain file paths.
struct Invocation {
    QString modelPath;
    QString audioPath;
    /// A two-letter language code ("en") or "auto".
    QString language;
    /// The transcript goes to this path plus ".json" (the program adds the extension).
    QString outputPrefix;
    int threads = 1;
};

/// "-m model -f audio -l language -oj -of prefix -pp -t threads", in that order.
QStringList arguments(const Invocation &invocation);

/// All processors but one, and at least one, for `processors` available.
int threadCount(int processors);

/// The options `arguments` uses, as the program's help lists them.
const QStringList &requiredOptions();
/// Those of `requiredOptions` that `helpText` does not list.
QStringList missingOptions(const QString &helpText);

/// Runs `program --help` and answers whether it lists every required option. A program that cannot start
/// or fails answers false; the reason is logged (lcHelpers). Blocking (a few milliseconds); worker thread or
/// a one-off check. Throws Cancelled when `cancel` fires.
bool acceptsOptions(const QString &program, const CancelToken &cancel);

/// The fraction a line of standard error reports: the digits after the first "progress =" (spaces skipped)
/// read as a percentage, at most 1. Nothing when the line reports none.
std::optional<double> progressIn(QStringView line);
/// The report of the last line of `text` that has one.
std::optional<double> lastProgress(QStringView text);

/// Runs the program with `arguments(invocation)` until it ends; standard input is /dev/null and standard
/// output discarded. `onProgress` (may be empty) gets each reported fraction, on the calling thread. Returns
/// the outcome (exit status and the whole standard error) whatever the status. Throws std::runtime_error when
/// the program cannot start and Cancelled when `cancel` fires (the program is terminated, then killed).
HelperProgram::Outcome run(const QString &program, const Invocation &invocation, const CancelToken &cancel,
                           const std::function<void(double)> &onProgress);

} // namespace WhisperProgram
