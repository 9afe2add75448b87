#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

/// A file being written for an output, where no failure of the system goes unseen: every write is carried
/// through in full (a short write goes on with the rest), the closing is checked too, and the first failure
/// is kept with the system's error number, which Qt's own files lose. A QIODevice, so Qt's writers
/// (QPdfWriter, QImageWriter) can stream into it; their small writes are gathered into blocks.
///
/// `commit()` writes what is left and closes the file; it throws Error (stage "write", the file, what was
/// being done, the system's text and error number) when anything failed. A file made here that was not
/// committed is removed when the object goes, so a failed write leaves nothing behind. One thread at a time
/// (any thread).
class OutputFile : public QIODevice {
public:
    /// What happens to a file already at the path.
    enum class Existing {
        refuse,  ///< left alone: the creation fails
        replace, ///< a plain file is replaced once the new one is committed (written beside it under a hidden name
                 ///< until then); anything else there (a device, a link) is written through in place, as
                 ///< opening it for writing does, and never removed
    };

    /// Creates the file (mode 0666 less the umask) and opens the device for writing. Throws Error.
    explicit OutputFile(QString path, Existing existing = Existing::refuse);
    ~OutputFile() override;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    const QString &path() const { return m_path; }

    /// Writes what is left, closes the file and keeps it at `path`. Throws Error when this or any earlier
    /// write failed; the file is removed then.
    void commit();
    /// Throws the failure of an earlier write (Error, as `commit` would), removing the file; else nothing.
    void throwIfFailed();

    /// Writes `bytes` as the whole file at `path`, as an OutputFile does. Throws Error.
    static void writeFile(const QString &path, const QByteArray &bytes, Existing existing = Existing::refuse);
    /// Copies the file `source`, with its permissions, to the new file `destination`, as an OutputFile writes.
    /// Throws Error (stage "read" about `source` when it cannot be read).
    static void copyFile(const QString &source, const QString &destination);

    /// 0 when a small file can be written into `folder` now, otherwise the system's error number for the
    /// refusal (ENOSPC on a full disk, EROFS or EACCES for a read-only folder, …). Nothing is left behind.
    /// For telling why a helper program could not write there: the program reports it in its own words only.
    static int refusalIn(const QString &folder);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    /// Hands `size` bytes to the system, all of them; false (with the failure kept) when it refuses.
    bool put(const char *data, qint64 size);
    bool flushBlock();
    /// Keeps the first failure: what was being done and `errno` as it stands.
    void fail(const QString &operation);
    [[noreturn]] void throwFailure();
    void discard();
    /// Removes the file written into when this object made it.
    void removeCreated();

    QString m_path;
    QString m_writtenPath; ///< where the bytes go: `path`, or a hidden file beside it until a replacing commit
    int m_descriptor = -1;
    QByteArray m_block;
    QString m_failedOperation;
    int m_errorNumber = 0;
    bool m_created = false; ///< the file written into was made here (and so may be removed here)
    bool m_committed = false;
};
