#pragma once

#include "Platform/Core/CancelToken.h"
#include "Platform/Core/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Runs one of the helper programs Pellovane calls (lame, cwebp, whisper-cli): always an argument list,
/// never a shell. Where each program is found is `HelperPrograms`' business.
namespace HelperProgram {

/// The first executable file named `name` in `folders`, in order (its absolute path); nothing when none has it.
std::optional<QString> locate(const QString &name, const QStringList &folders);

struct Outcome {
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardError; ///< everything the program wrote on stderr (drained while it ran)
    bool succeeded() const { return !crashed && exitCode == 0; }
};

/// Runs `program` with `arguments` and waits for it on the calling (worker) thread. Standard output is
/// discarded; standard error is collected. When `cancel` fires the program is terminated (killed if it
/// ignores that) and `Cancelled` is thrown. Throws std::runtime_error when the program cannot start.
/// `onStandardErrorLine` (optional) sees each stderr line as it arrives, on the calling thread.
Outcome run(const QString &program, const QStringList &arguments, const CancelToken &cancel,
            const std::function<void(const QByteArray &line)> &onStandardErrorLine = {});

/// Whether the system refused the file `outputPath` that a run was to write: an Error (stage "write") when the
/// file's folder now refuses a small probe (the disk is full, the folder is read-only), carrying that error
/// number and the program's error output in its detail; none when the folder takes the probe, and a failure
/// of the run is then the program's own. Ask it after a run that succeeded too, where only a full disk
/// counts: a program that meets one at its last write may still exit with 0 (lame and cwebp both do),
/// leaving a file cut short.
std::optional<Error> refusedOutput(const Outcome &outcome, const QString &outputPath);

} // namespace HelperProgram
