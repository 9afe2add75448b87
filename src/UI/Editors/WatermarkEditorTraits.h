#pragma once

#include "UI/Components/MediaThumbnail.h"

#include "App/Previews/WatermarkBackdrop.h"
#include "Model/FileItem.h"
#include "Model/FileKind.h"
#include "Tools/Shared/WatermarkDescription.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

/// A file that moves under the watermark (a video): its picture, which the editor lays over the base and under
/// the layers, filling the preview's frame; the row of its controls, which goes under the preview; and what
/// shows another file (or the same one probed again).
struct WatermarkEditorPlayer {
    QWidget *picture = nullptr;
    QWidget *controls = nullptr;
    std::function<void(const FileItem &)> show;
};

/// What makes the watermark editor a photo's, a PDF page's or a video's: everything else (layers, gestures,
/// inline text, cards, sliders) is one editor. Each family's traits (`PhotoWatermarkEditor`,
/// `PdfWatermarkEditor`, `VideoWatermarkEditor`) set only what differs from the defaults here, which are a
/// still picture's. Plain values and functions, called on the GUI thread.
struct WatermarkEditorTraits {
    /// The editor's object name; its parts are named "<name>.<part>".
    QString name;
    /// The thumbnail shown until (or instead of) the file itself, and how it meets the frame.
    FileKind kind = FileKind::image;
    MediaThumbnail::ContentMode thumbnailMode = MediaThumbnail::ContentMode::fit;
    /// The highest the preview frame grows.
    int maxPreviewHeight = 340;
    /// The preview's width over its height before anything is read.
    double defaultAspect = 4.0 / 3.0;
    QString removeToolTip;
    /// The remove button's part name.
    QString removePart = QStringLiteral("remove");
    /// The inline text field's black background opacity.
    double fieldBackground = 0.4;
    /// Esc leaves the inline text field committing, as Return does.
    bool escapeCommits = false;
    /// What the colour well stores when a colour cannot be read as sRGB.
    QColor unconvertibleColor = Qt::white;
    /// What is read from the file once it is shown (the photo itself, a page's size); none: nothing, the
    /// thumbnail stays the base and the aspect is the known one.
    std::optional<WatermarkBackdrop::Source> backdrop;
    /// The hint under the preview for the watermark and the working files.
    std::function<QString(const WatermarkSpec &, const QList<FileItem> &)> hint;
    /// The aspect read from the file before anything is decoded (its probed size); none: `defaultAspect`.
    std::function<std::optional<double>(const FileItem &)> knownAspect;
    /// Builds the player of a moving file: its picture inside `preview`, its controls for `editor`. None: a still.
    std::function<WatermarkEditorPlayer(QWidget *preview, QWidget *editor)> player;
};
