/*
 * Builds the text and relative path of the quick-action files that Nautilus, Nemo and Dolphin
 * read, without touching the disk. `entries` is the way in: for Nautilus and Nemo it makes one
 * file per quick action, for Dolphin one file per kind with the actions grouped inside. The
 * private helpers decide which kind an action belongs to and quote the program's path, since a
 * shell script, a Nemo action and a desktop entry each unescape it differently. The marker goes
 * into every file, so that its origin can be recognised later.
 */
#include "App/QuickActions/FileManagerEntries.h"

namespace FileManagerEntries {
namespace {

// The result goes unquoted into scripts and Exec lines, so an action's identifier must stay a
// single plain word.
QString request(QuickAction action) { return QStringLiteral("--request ") + QuickActions::toString(action); }

/// The quick actions that take files of `kind`, in declaration order.
QList<QuickAction> actionsFor(FileKind kind)
{
    QList<QuickAction> found;
    for (QuickAction action : QuickActions::allCases()) {
        // Video and image actions are listed by name and PDF takes the rest, so an action added
        // without being named here is offered for PDFs. Audio and document match nothing and give
        // an empty list.
        const bool video = action == QuickAction::compressVideo || action == QuickAction::convertToMP4
            || action == QuickAction::makeGif || action == QuickAction::addSubtitles;
        const bool image = action == QuickAction::heicToJpg || action == QuickAction::compressImage;
        if ((kind == FileKind::video && video) || (kind == FileKind::image && image)
            || (kind == FileKind::pdf && !video && !image))
            found.append(action);
    }
    return found;
}

QString kindWord(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return QStringLiteral("video");
    case FileKind::image: return QStringLiteral("image");
    case FileKind::pdf: return QStringLiteral("pdf");
    case FileKind::audio: return QStringLiteral("audio");
    case FileKind::document: return QStringLiteral("document");
    }
    return {};
}

QString mimeTypes(FileKind kind)
{
    switch (kind) {
    case FileKind::video: return QStringLiteral("video/*;");
    case FileKind::image: return QStringLiteral("image/*;");
    case FileKind::pdf: return QStringLiteral("application/pdf;");
    default: return {};
    }
}

/// Nemo's selection word for the number of files the action takes.
QString nemoSelection(QuickAction action)
{
    switch (action) {
    case QuickAction::makeGif:
    case QuickAction::addSubtitles: return QStringLiteral("s");
    case QuickAction::mergePdfs: return QStringLiteral("m");
    default: return QStringLiteral("notnone");
    }
}

// Searches the lists of `actionsFor`, so the two cannot disagree; the document fallback is left
// for an action missing from `allCases`.
FileKind kindOf(QuickAction action)
{
    for (FileKind kind : {FileKind::video, FileKind::image, FileKind::pdf}) {
        if (actionsFor(kind).contains(action))
            return kind;
    }
    return FileKind::document;
}

/// A value of a key file on one line: line breaks cannot end it early.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

/// A key-file value as GLib reads it back: backslashes doubled, on one line.
QString keyFileValue(QString text)
{
    // A path part `a\b` is written as `a\\b`, which the key-file reader turns back into `a\b`.
    return oneLine(text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")));
}

} // namespace

const QList<FileManager> &allFileManagers()
{
    static const QList<FileManager> all{FileManager::nautilus, FileManager::nemo, FileManager::dolphin};
    return all;
}

QString programName(FileManager fileManager)
{
    switch (fileManager) {
    case FileManager::nautilus: return QStringLiteral("nautilus");
    case FileManager::nemo: return QStringLiteral("nemo");
    case FileManager::dolphin: return QStringLiteral("dolphin");
    }
    return {};
}

QByteArray marker() { return QByteArrayLiteral("# Added by Pellovane for its quick actions."); }

QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString desktopExecQuoted(const QString &text)
{
    QString quoted;
    // These four characters stay special inside a double-quoted Exec argument, so each gets a
    // backslash first. With the later doubling, `$` ends up as `\\$` in the file and a single
    // backslash as four.
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // The key file's own escapes come on top of the Exec quoting.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return oneLine(quoted);
}

Entry nautilusScript(const QString &program, QuickAction action)
{
    // All markers are filled in one pass, so a `%2` inside the program's path is not replaced
    // again. `exec` lets the program take over the shell's process, and "$@" passes each selected
    // file as one argument even when its name has spaces.
    const QString content = QStringLiteral("#!/bin/sh\n%1\nexec %2 %3 \"$@\"\n")
                                .arg(QString::fromUtf8(marker()), oneLine(shellQuoted(program)), request(action));
    // A title never holds a slash, so it is one file name.
    return {QStringLiteral("nautilus/scripts/Pellovane/") + QuickActions::title(action), content.toUtf8(), true};
}

Entry nemoAction(const QString &program, QuickAction action)
{
    QString types;
    if (action == QuickAction::convertToMP4)
        types = QStringLiteral("Extensions=") + QuickActions::convertibleVideoExtensions().join(QLatin1Char(';')) + u';';
    else if (action == QuickAction::heicToJpg)
        types = QStringLiteral("Extensions=") + QuickActions::heicExtensions().join(QLatin1Char(';')) + u';';
    else
        types = QStringLiteral("Mimetypes=") + mimeTypes(kindOf(action));
    // `%F` is no marker for `arg` because no digit follows, so it reaches Nemo, which puts the
    // selected files there. The program is quoted for the shell first and for the key file second,
    // the reverse of how it is read.
    const QString content = QStringLiteral("%1\n[Nemo Action]\nName=%2\nComment=%2 with Pellovane\n"
                                           "Exec=%3 %4 %F\nIcon-Name=pellovane\nSelection=%5\n%6\n")
                                .arg(QString::fromUtf8(marker()), QuickActions::title(action),
                                     keyFileValue(shellQuoted(program)), request(action), nemoSelection(action), types);
    return {QStringLiteral("nemo/actions/pellovane-%1.nemo_action").arg(QuickActions::toString(action)),
            content.toUtf8(), false};
}

Entry dolphinServiceMenu(const QString &program, FileKind kind)
{
    const QList<QuickAction> actions = actionsFor(kind);
    QStringList ids;
    for (QuickAction action : actions)
        ids.append(QuickActions::toString(action));
    // Each identifier in Actions needs a `[Desktop Action ...]` group of the same name below, so
    // both are made from the same list with the same `toString`.
    QString content = QStringLiteral("%1\n[Desktop Entry]\nType=Service\nMimeType=%2\nActions=%3;\n"
                                     "X-KDE-Submenu=Pellovane\n")
                          .arg(QString::fromUtf8(marker()), mimeTypes(kind), ids.join(QLatin1Char(';')));
    for (QuickAction action : actions) {
        content += QStringLiteral("\n[Desktop Action %1]\nName=%2\nIcon=pellovane\nExec=%3 %4 %F\n")
                       .arg(QuickActions::toString(action), QuickActions::title(action), desktopExecQuoted(program),
                            request(action));
    }
    return {QStringLiteral("kio/servicemenus/pellovane-%1.desktop").arg(kindWord(kind)), content.toUtf8(), true};
}

QList<Entry> entries(FileManager fileManager, const QString &program)
{
    QList<Entry> all;
    switch (fileManager) {
    case FileManager::nautilus:
        for (QuickAction action : QuickActions::allCases())
            all.append(nautilusScript(program, action));
        break;
    case FileManager::nemo:
        for (QuickAction action : QuickActions::allCases())
            all.append(nemoAction(program, action));
        break;
    case FileManager::dolphin:
        // Audio and document are left out because no quick action takes them, so their menus would
        // be empty.
        for (FileKind kind : {FileKind::video, FileKind::image, FileKind::pdf})
            all.append(dolphinServiceMenu(program, kind));
        break;
    }
    return all;
}

} // namespace FileManagerEntries
