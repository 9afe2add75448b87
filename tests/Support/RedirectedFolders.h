#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

/// Points the user's data folder (XDG_DATA_HOME) and the process's working folder elsewhere for the life of the
/// object, and back again afterwards. Neither folder is made.
class RedirectedFolders {
public:
    RedirectedFolders(const QString &dataFolder, const QString &workingFolder)
        : m_data(qgetenv("XDG_DATA_HOME")), m_working(QDir::currentPath())
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder));
        m_changedFolder = QDir::setCurrent(workingFolder);
    }
    ~RedirectedFolders()
    {
        qputenv("XDG_DATA_HOME", m_data);
        QDir::setCurrent(m_working);
    }
    RedirectedFolders(const RedirectedFolders &) = delete;
    RedirectedFolders &operator=(const RedirectedFolders &) = delete;

    /// Whether the working folder could be changed.
    bool changedFolder() const { return m_changedFolder; }

private:
    QByteArray m_data;
    QString m_working;
    bool m_changedFolder = false;
};
