#pragma once

#include "Model/FileKind.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

/// What is being dragged over the main window, as the window's drop handling describes it. A plain value:
/// any thread. Equal when all four fields are equal.
struct DragInfo {
    /// Dragged items per kind.
    QMap<FileKind, int> counts;
    /// Items whose kind the drag does not tell but which the window may still take.
    int unknownAcceptable = 0;
    /// The extension of a dragged item the window cannot take.
    std::optional<QString> unsupportedExtension;
    /// Dragged files the overlay previews.
    QList<QUrl> previewURLs;

    /// The kind with the highest count; a tie goes to the kind declared first. Nothing without counts.
    std::optional<FileKind> dominantKind() const;
    /// Every count plus `unknownAcceptable`.
    int totalAcceptable() const;
    /// Something the window would take: a kind counted or an item of unknown kind.
    bool hasAcceptable() const;
    /// "2 videos, 1 image": each counted kind in declaration order (a zero count too); empty without counts.
    QString kindDescription() const;

    bool operator==(const DragInfo &) const = default;
};

Q_DECLARE_METATYPE(DragInfo)
