#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

/// A file in the temporary folder that only this user can read and write (mode 0600), for handing data to a
/// helper program. It is created exclusively, so nothing already at its name is reused or followed (a
/// symbolic link planted in a shared folder stays untouched), and it is removed when the object goes away,
/// however its scope ends. One owner, one thread at a time; several may exist at once (each has its own
/// name).
class PrivateTemporaryFile {
public:
    /// Creates "<prefix><UUID><suffix>" (the UUID in upper case, without braces) in `folder`, empty.
    /// Throws Error (with the system's text) when it cannot be created.
    PrivateTemporaryFile(const QString &prefix, const QString &suffix, const QString &folder = QDir::tempPath());
    /// Removes the file; a failure to remove is ignored (nothing else can be done about it then).
    ~PrivateTemporaryFile();
    PrivateTemporaryFile(const PrivateTemporaryFile &) = delete;
    PrivateTemporaryFile &operator=(const PrivateTemporaryFile &) = delete;

    const QString &path() const { return m_path; }

    /// Writes `bytes` through the descriptor the file was created with, after whatever was written before.
    /// Throws Error when the write fails.
    void write(const QByteArray &bytes);

private:
    QString m_path;
    int m_descriptor = -1;
};
