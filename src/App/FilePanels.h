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

/// What a chooser hands back once the user chose: the chosen items in the chooser's order. Not called when
/// the chooser was cancelled.
using FilePanelChosen = std::function<void(const QList<QUrl> &)>;

/// Shows a chooser without waiting for it (the window's dialog is window-modal and returns at once, so the
/// event loop goes on) and calls `chosen` later from the event loop. The window installs the desktop's
/// dialog; tests install a fake. GUI thread.
using FilePanelPresenter = std::function<void(const FilePanelRequest &, FilePanelChosen chosen)>;
