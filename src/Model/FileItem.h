#pragma once

#include "Model/FileKind.h"

#include <QMetaType>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

/// One input file. Its kind is decided once; the four probe facts start empty and are filled in by the
/// application model after the probes return (an item never updates itself). A plain value: any thread.
struct FileItem {
    QUuid id;
    QUrl url;
    FileKind kind = FileKind::document;
    qint64 byteSize = 0;
    std::optional<double> durationSeconds;
    std::optional<QSizeF> pixelSize;
    std::optional<QString> codecSummary;
    std::optional<int> pageCount;

    FileItem() = default;
    FileItem(QUuid id, QUrl url, FileKind kind, qint64 byteSize);

    /// An item for the file at `url` with a fresh id and the file's current size (0 when it cannot be read),
    /// or nothing when the file has no kind.
    static std::optional<FileItem> fromUrl(const QUrl &url);

    /// Duration, resolution, codec, pages and size, each when known, joined by " · ".
    QString metadataLine() const;
    /// The file name with its extension.
    QString displayName() const;

    bool operator==(const FileItem &) const = default;
};

Q_DECLARE_METATYPE(FileItem)
