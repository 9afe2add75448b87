#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

/// Makes `path` a folder nothing can be written into: read-only, or, for root (whom permissions do not
/// stop), a plain file standing where the folder should be. Adds a failure when it cannot.
inline void makeUnwritableFolder(const QString &path)
{
    if (::geteuid() != 0) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        return;
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile blocker(path);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

/// Lets the test's folder be removed again after `makeUnwritableFolder`.
inline void releaseUnwritableFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
