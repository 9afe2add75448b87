#pragma once

#include "Model/FileItem.h"
#include "Model/FileKind.h"
#include "Tools/Shared/WatermarkDescription.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

/// What makes the watermark editor a photo's or a PDF page's: everything else (layers, gestures, inline text,
/// cards, sliders) is one editor. Plain values and functions; the readers run on a worker thread.
struct WatermarkEditorTraits {
    /// The editor's object name; its parts are named "<name>.<part>".
    QString name;
    /// The thumbnail shown until (or instead of) the file itself.
    FileKind kind = FileKind::image;
    /// The highest the preview frame grows.
    int maxPreviewHeight = 340;
    /// The preview's width over its height before anything is read.
    double defaultAspect = 4.0 / 3.0;
    QString removeToolTip;
    /// The inline text field's black background opacity.
    double fieldBackground = 0.4;
    /// What the colour well stores when a colour cannot be read as sRGB.
    QColor unconvertibleColor = Qt::white;
    /// Decodes the file itself as the preview's base (a photo); off: the thumbnail stays the base (a page).
    bool showsFile = true;
    /// The hint under the preview for the watermark and the working files.
    std::function<QString(const WatermarkSpec &, const QList<FileItem> &)> hint;
    /// The aspect read from the file before anything is decoded (its probed size); none: `defaultAspect`.
    std::function<std::optional<double>(const FileItem &)> knownAspect;
    /// Worker thread: the file's own frame size (a PDF's upright first page); none keeps the aspect shown.
    std::function<std::optional<QSizeF>(const QUrl &)> readFrame;

    /// The photo editor's traits.
    static WatermarkEditorTraits photo();
};
