#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

/// One request for the desktop's file chooser: pick files (of the given types) or folders.
struct FilePanelRequest {
    enum class Mode { files, folders };

    Mode mode = Mode::files;
    /// The confirm button ("Add", "Scan").
    QString prompt;
    /// The chooser's title line ("Add files to Pellovane").
    QString message;
    /// Where the chooser starts; empty: the chooser's own default. Not checked: a folder that is gone is handed on.
    QString startFolder;
    /// The MIME type names offered (files mode); empty: any file.
    QStringList mimeTypes;
    /// Files mode: one file only.
    bool singleSelection = false;

    bool operator==(const FilePanelRequest &) const = default;
};

/// Shows a chooser modally and returns the chosen items in the chooser's order; empty when cancelled. The
/// window installs the desktop's dialog; tests install a fake. GUI thread.
using FilePanelPresenter = std::function<QList<QUrl>(const FilePanelRequest &)>;
