/*
 * Answers where a helper program is: an override set for its name wins, otherwise the folders
 * fixed at construction are searched in order.
 */
#include "Platform/Core/HelperPrograms.h"

#include "Platform/Core/HelperProgram.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QStringList usualFolders()
{
    QStringList folders;
    // applicationDirPath() needs the application object; an instance built before it exists
    // searches /usr/bin alone.
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("helpers"));
    folders << QStringLiteral("/usr/bin");
    return folders;
}

} // namespace

HelperPrograms::HelperPrograms() : m_folders(usualFolders()) {}

HelperPrograms::HelperPrograms(QStringList folders) : m_folders(std::move(folders)) {}

void HelperPrograms::setOverrideURL(const QString &name, const std::optional<QString> &path)
{
    if (path)
        m_overrides.insert(name, *path);
    else
        m_overrides.remove(name);
}

std::optional<QString> HelperPrograms::overrideURL(const QString &name) const
{
    const auto found = m_overrides.constFind(name);
    if (found == m_overrides.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> HelperPrograms::url(const QString &name) const
{
    // An override is returned as stored, without the check for an executable file that locate()
    // makes.
    if (std::optional<QString> fixed = overrideURL(name))
        return fixed;
    return HelperProgram::locate(name, m_folders);
}
