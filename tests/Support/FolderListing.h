#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

/// Everything under `folder`, hidden items included, as paths relative to it, sorted.
inline QStringList everythingIn(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    found.sort();
    return found;
}
