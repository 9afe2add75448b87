#pragma once

#include "App/QuickActions/FileManagerEntries.h"

#include <QList>
#include <QString>

#include <functional>

/// The file managers' quick-action entries for this program: which file managers are installed, whether
/// the entries are in place, and installing or removing them. Each call looks at the disk afresh; failures
/// are logged with their reason. Any thread.
class FileManagerIntegration {
public:
    struct Places {
        /// The program the entries start (absolute).
        QString program;
        /// The user's data folder ($XDG_DATA_HOME), below which the entries live.
        QString dataHome;
        /// Whether a program of that name is on the PATH.
        std::function<bool(const QString &name)> hasProgram;
    };

    /// This program, the user's data folder and the PATH.
    static Places systemPlaces();

    explicit FileManagerIntegration(Places places = systemPlaces());

    /// The known file managers that are installed, in their order.
    QList<FileManagerEntries::FileManager> presentFileManagers() const;
    /// Some known file manager is installed.
    bool isSupported() const;
    /// Every entry of at least one installed file manager is in place.
    bool isEnabled() const;
    /// Writes the entries of every installed file manager (each file replaced whole, never half-written);
    /// false when there is none or a file could not be written.
    bool install() const;
    /// Deletes the entries Pellovane wrote (only files that carry its marker), of every known file manager,
    /// and the Nautilus folder when that leaves it empty; false when one could not be deleted.
    bool remove() const;

private:
    QString absolute(const QString &relativePath) const;

    Places m_places;
};
