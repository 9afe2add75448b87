/*
 * Switches starting at login on and off by writing or removing one desktop entry; whether it is on
 * is kept nowhere but in that file. Both the query and the switch first read the entry into three
 * facts: present, hidden, ours. Switching on builds the quoted Exec value, writes the whole file
 * and reads it back; switching off removes it. An entry read without our mark is left as it is,
 * and the result tells whether it already stands as wished.
 */
#include "Platform/Desktop/LoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace pv {

namespace {

Q_LOGGING_CATEGORY(lcLoginItem, "pellovane.loginitem")

const QString entryName = QStringLiteral("pellovane.desktop");
// Written by write() and looked for by readEntry(): with another key, entries already on disk
// would count as someone else's.
const QString markKey = QStringLiteral("X-Pellovane-LoginItem");

/// What an autostart entry says about itself.
struct EntryFacts {
    bool exists = false;
    bool hidden = false;
    bool ours = false;
};

/// Reads the keys of the entry's [Desktop Entry] group that decide whether it is on and whose it is.
EntryFacts readEntry(const QString &path)
{
    EntryFacts facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return facts;
    facts.exists = true;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header ends the main group, so a Hidden key in a later group does
            // not count.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Only the exact lower-case word counts as yes; when a key is repeated, its last line
        // decides.
        const bool yes = line.mid(equals + 1).trimmed() == QLatin1String("true");
        if (key == QLatin1String("Hidden"))
            facts.hidden = yes;
        else if (key == markKey)
            facts.ours = yes;
    }
    return facts;
}

QString defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart"));
}

} // namespace

LoginItem::LoginItem() : LoginItem(defaultFolder(), QCoreApplication::applicationFilePath()) {}

LoginItem::LoginItem(QString autostartFolder, QString program)
    : m_folder(std::move(autostartFolder)), m_program(std::move(program))
{
}

QString LoginItem::entryPath() const
{
    return QDir(m_folder).filePath(entryName);
}

bool LoginItem::isEnabled() const
{
    const EntryFacts facts = readEntry(entryPath());
    return facts.exists && !facts.hidden;
}

bool LoginItem::set(bool on) const
{
    const EntryFacts facts = readEntry(entryPath());
    if (on) {
        // Someone else's entry that is on already gives what was asked; a hidden one blocks it,
        // because turning it on would mean changing it.
        if (facts.exists && !facts.ours) {
            if (!facts.hidden)
                return true;
            qCWarning(lcLoginItem) << "Left alone the autostart entry someone else made at" << entryPath();
            return false;
        }
        // An entry of ours is rewritten even when it is on, which brings in the current program
        // path and drops a Hidden line. Reading it back confirms the result.
        return write() && isEnabled();
    }
    // Absent or hidden already means off, whoever made the entry, so a hidden one stays on disk.
    if (!facts.exists || facts.hidden)
        return true;
    if (!facts.ours) {
        qCWarning(lcLoginItem) << "Did not remove the autostart entry someone else made at" << entryPath();
        return false;
    }
    QFile entry(entryPath());
    if (!entry.remove()) {
        qCWarning(lcLoginItem) << "Cannot remove" << entryPath() << ":" << entry.errorString();
        return false;
    }
    return true;
}

bool LoginItem::write() const
{
    const QString exec = execValue(m_program);
    // The value is empty when the path holds a control character; a newline, for one, would split
    // the Exec line.
    if (exec.isEmpty() || !QDir::isAbsolutePath(m_program)) {
        qCWarning(lcLoginItem) << "An autostart entry cannot start" << m_program;
        return false;
    }
    if (!QDir().mkpath(m_folder)) {
        qCWarning(lcLoginItem) << "Cannot make the autostart folder" << m_folder;
        return false;
    }
    // Both values are filled in by one call: with chained calls, a %2 within the path would be
    // taken for the second place marker.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Pellovane\n"
                                        "Comment=Starts Pellovane in the background when you log in\n"
                                        "Exec=%1\n"
                                        "Icon=pellovane\n"
                                        "Terminal=false\n"
                                        "%2=true\n")
                             .arg(exec, markKey);
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcLoginItem) << "Cannot write" << entryPath() << ":" << file.errorString();
        return false;
    }
    file.write(text.toUtf8());
    // The result of the write above needs no check of its own: commit() also fails after a failed
    // write, and the old entry then stays.
    if (!file.commit()) {
        qCWarning(lcLoginItem) << "Cannot write" << entryPath() << ":" << file.errorString();
        return false;
    }
    return true;
}

QString LoginItem::execValue(const QString &program)
{
    QString argument;
    for (const QChar c : program) {
        if (c.category() == QChar::Other_Control)
            return {};
        // Inside double quotes these four are escaped with a backslash; a percent sign would be a field code.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            argument += u'\\';
        // The character follows its backslash, and a percent sign is doubled: 50% becomes 50%%.
        argument += c;
        if (c == u'%')
            argument += u'%';
    }
    // For /opt/a$b this holds "/opt/a\$b" --background, and the step below turns \$ into \\$. A
    // single backslash in the path becomes two in the loop and four at the end.
    const QString value = u'"' + argument + QStringLiteral("\" --background");
    // The value is a string first: its own escape rule doubles every backslash before the quoting is read.
    return QString(value).replace(u'\\', QStringLiteral("\\\\"));
}

} // namespace pv
