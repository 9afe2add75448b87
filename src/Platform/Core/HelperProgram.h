#pragma once

#include "Platform/Core/CancelToken.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

/// Runs one of the helper programs Pellovane calls (lame, cwebp, whisper-cli): always an argument list,
/// never a shell; found in the application's own helper folder first, then in /usr/bin.
namespace HelperProgram {

/// The first executable named `name` in the application's "helpers" folder, then /usr/bin; nothing when
/// neither has it.
std::optional<QString> locate(const QString &name);

/// The first executable named `name` in `folders`, in order.
std::optional<QString> locate(const QString &name, const QStringList &folders);

/// Where one helper program is found, with the overrides tests (and packagers) use: a fixed program path,
/// or other folders to look in instead of the usual ones. Thread-safe.
class Location {
public:
    explicit Location(QString name);

    std::optional<QString> overrideURL() const;
    void setOverrideURL(const std::optional<QString> &path);
    void setFoldersOverride(const std::optional<QStringList> &folders);
    /// The override path when set, otherwise the program in the override folders or the usual ones.
    std::optional<QString> url() const;

private:
    const QString m_name;
    mutable std::mutex m_mutex;
    std::optional<QString> m_override;
    std::optional<QStringList> m_folders;
};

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

} // namespace HelperProgram
