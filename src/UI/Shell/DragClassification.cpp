#include "UI/Shell/DragClassification.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>

namespace DragClassifier {

DragClassification classify(const QList<QStringList> &typeNamesPerItem)
{
    const QMimeDatabase database;
    DragClassification result;
    for (const QStringList &names : typeNamesPerItem) {
        if (const std::optional<FileKind> kind = FileKinds::classify(names)) {
            ++result.counts[*kind];
            continue;
        }
        QList<QMimeType> specific;
        for (const QString &name : names) {
            const QMimeType type = database.mimeTypeForName(name);
            if (type.isValid() && type.name() != genericTypeName)
                specific.append(type);
        }
        if (specific.isEmpty()) {
            ++result.unknownAcceptable;
            continue;
        }
        if (!result.unsupportedExtension) {
            const QString suffix = specific.first().preferredSuffix();
            if (!suffix.isEmpty())
                result.unsupportedExtension = suffix;
        }
    }
    return result;
}

QStringList typeNames(const QUrl &url)
{
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isDir())
        return {QStringLiteral("inode/directory")};
    QStringList names;
    const QMimeDatabase database;
    for (const QMimeType &type : database.mimeTypesForFileName(QFileInfo(path).fileName()))
        names.append(type.name());
    if (names.isEmpty())
        names.append(genericTypeName);
    return names;
}

DragClassification classify(const QList<QUrl> &urls)
{
    QList<QStringList> items;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            items.append(typeNames(url));
    }
    return classify(items);
}

} // namespace DragClassifier
