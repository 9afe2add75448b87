#pragma once

#include "Support/TestSandbox.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// A small file system with no room left on it, for tests of writes that fail as they do on a full disk: a
/// tmpfs, filled to its last page, mounted in a mount namespace of its own that a helper process holds
/// (`unshare --user --map-root-user --mount`: no privilege is needed where the kernel allows user namespaces,
/// and root gets the same), and reached from here through that process's root, `/proc/<pid>/root`. Nothing is
/// mounted where the rest of the machine sees it, and the file system goes with the holder, which ends with
/// the object, or with the test process (whose end closes the holder's input).
///
/// Deterministic: every write of a byte fails with ENOSPC, however the writer buffers, while folders and
/// empty files can still be made (a tmpfs keeps them outside its size), so a results folder and its staging
/// folder can be set up there as on a disk that filled up. `leaveFree` makes exact room for writes that must
/// fail only at their end.
class FullFileSystem {
public:
    FullFileSystem();
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    /// Whether the file system is there; `error()` says why not.
    bool isReady() const { return !m_root.isEmpty(); }
    QString error() const { return m_error; }
    /// The file system's top folder as this process (and its children) reach it; empty when not ready.
    QString root() const { return m_root; }
    /// Where a results folder on it is named "Downloads › Pellovane", as the application's own is.
    QString resultsRoot() const;

    /// Frees `bytes` (rounded up to whole pages of 4096 bytes) for new writes. Returns false when the filler
    /// holds less than that.
    bool leaveFree(qint64 bytes);

private:
    QTemporaryDir m_mountPoint;
    QProcess m_holder;
    QString m_root;
    QString m_error;
};

/// A table test whose cases write into a full file system of its own (`disk`): each case is skipped, with the
/// reason, where the kernel allows no such file system.
template <class Case>
class FullDiskTest : public TestSandbox, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        if (!disk.isReady())
            GTEST_SKIP() << "no file system of our own to fill here: " << disk.error().toStdString();
    }

    FullFileSystem disk;
};
