#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

/// Where the helper programs (lame, cwebp, whisper-cli) are found: the application's own "helpers" folder
/// beside the executable, then /usr/bin; a test or a packager may name other folders, or a fixed path for
/// one program. A plain value owned by the application's services and copied into the jobs that run a
/// helper; a copy never changes behind its holder's back. Const members are safe from any thread.
class HelperPrograms {
public:
    /// The application's "helpers" folder (when a QCoreApplication exists), then /usr/bin.
    HelperPrograms();
    /// Looks in `folders`, in order, instead.
    explicit HelperPrograms(QStringList folders);

    const QStringList &folders() const { return m_folders; }

    /// Uses `path` as the program named `name` without any check; `nullopt` drops the override.
    void setOverrideURL(const QString &name, const std::optional<QString> &path);
    std::optional<QString> overrideURL(const QString &name) const;

    /// The override of `name` when set; else the first executable file `name` in the folders (its absolute
    /// path); else nothing. Looks at the disk on every call.
    std::optional<QString> url(const QString &name) const;

    bool operator==(const HelperPrograms &) const = default;

private:
    QStringList m_folders;
    QHash<QString, QString> m_overrides;
};
