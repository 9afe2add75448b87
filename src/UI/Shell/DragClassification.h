#pragma once

#include "Model/FileKind.h"
#include "Platform/Core/CancelToken.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <map>
#include <optional>

/// What a drag over the window holds, told from its items' MIME type names alone: the count of each kind,
/// the items whose kind only the file itself can tell, and the preferred extension of the first item of a
/// recognisably unsupported type (none when no such item has one). A plain value: any thread.
struct DragClassification {
    std::map<FileKind, int> counts;
    int unknownAcceptable = 0;
    std::optional<QString> unsupportedExtension;

    /// Whether a drop would give the intake anything to take.
    bool hasAcceptable() const { return !counts.empty() || unknownAcceptable > 0; }

    bool operator==(const DragClassification &) const = default;
};

Q_DECLARE_METATYPE(DragClassification)

namespace DragClassifier {

/// The MIME type that says nothing about a file: an item offering only it is unknown but acceptable.
inline constexpr QLatin1String genericTypeName{"application/octet-stream"};

/// Classifies items from one list of MIME type names per item, in drag order. Pure.
/// An item whose names give a kind counts under it; one with no name but the generic type (or none at all)
/// counts as unknown; any other is unsupported, and the first unsupported type with a preferred suffix
/// names `unsupportedExtension`.
DragClassification classify(const QList<QStringList> &typeNamesPerItem);

/// The MIME type names of a dragged local file, by its name only: nothing is opened, so a FIFO or a slow
/// mount cannot block a drag. A folder is "inode/directory" (from its status alone); a name no glob knows
/// is the generic type. Any thread.
QStringList typeNames(const QUrl &url);

/// `classify` of the local file URLs of `urls` (others are not files a drop could take and count nowhere).
/// Looks at each file's status: a long list belongs on a worker, which `cancel` stops between two files
/// (throwing `Cancelled`).
DragClassification classify(const QList<QUrl> &urls, const CancelToken &cancel = CancelToken::none());

} // namespace DragClassifier
