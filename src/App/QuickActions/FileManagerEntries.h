#pragma once

#include "App/QuickActions/QuickAction.h"
#include "Model/FileKind.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// The quick-action entries Pellovane adds to the file managers it knows, as files: where each lives (below
/// the user's data folder) and what it holds. Every entry starts the program as
/// `<program> --request <action> FILE...` with the files as separate arguments, never inside a shell string;
/// the program's path is quoted as the entry's own format requires. Every file carries `marker()`, so only
/// Pellovane's own entries are ever removed. Pure; any thread.
namespace FileManagerEntries {

enum class FileManager { nautilus, nemo, dolphin };

struct Entry {
    /// Relative to the user's data folder ("nautilus/scripts/Pellovane/Compress Video").
    QString relativePath;
    QByteArray content;
    bool executable = false;

    bool operator==(const Entry &) const = default;
};

/// Every file manager Pellovane can add entries to, in this order.
const QList<FileManager> &allFileManagers();
/// The program that shows a file manager is installed ("nautilus", "nemo", "dolphin").
QString programName(FileManager fileManager);

/// The line every entry carries.
QByteArray marker();

/// A shell word for `text` inside single quotes ("it's" → 'it'\''s').
QString shellQuoted(const QString &text);
/// An argument of a desktop entry's Exec key: inside double quotes, with `"`, `` ` ``, `$` and `\` escaped and
/// then the string escapes of the format applied (a backslash doubled, a per cent sign doubled).
QString desktopExecQuoted(const QString &text);

/// Nautilus: one script per action in "nautilus/scripts/Pellovane", named after the action's title; it
/// hands the selected files ("$@") to the program. Scripts are listed for every file.
Entry nautilusScript(const QString &program, QuickAction action);
/// Nemo: "nemo/actions/pellovane-<action>.nemo_action", offered for the selection and the file types the
/// action fits.
Entry nemoAction(const QString &program, QuickAction action);
/// Dolphin: "kio/servicemenus/pellovane-<kind>.desktop", one service menu per kind of file with an action
/// for each quick action of that kind. Executable, as Dolphin requires.
Entry dolphinServiceMenu(const QString &program, FileKind kind);

/// Every entry of `fileManager` for `program`.
QList<Entry> entries(FileManager fileManager, const QString &program);

} // namespace FileManagerEntries
