#include "UI/Shell/DragClassification.h"

#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>

namespace DragClassifier {
namespace {

/// The type names of a file name, looked up once per extension: a drag of thousands of files holds only a
/// few extensions, and one glob look-up costs as much as a whole file's stat. A name's types follow from its
/// extensions (what follows its first dot); a name without one is looked up as it is ("Makefile").
class NameTypes {
public:
    QStringList of(const QString &fileName)
    {
        const qsizetype dot = fileName.indexOf(QLatin1Char('.'), 1);
        if (dot < 0)
            return lookUp(fileName);
        const QString extensions = fileName.mid(dot);
        auto found = m_byExtensions.constFind(extensions);
        if (found == m_byExtensions.cend())
            found = m_byExtensions.insert(extensions, lookUp(QLatin1Char('x') + extensions));
        return *found;
    }

private:
    QStringList lookUp(const QString &fileName) const
    {
        QStringList names;
        for (const QMimeType &type : m_database.mimeTypesForFileName(fileName))
            names.append(type.name());
        if (names.isEmpty())
            names.append(genericTypeName);
        return names;
    }

    const QMimeDatabase m_database;
    QHash<QString, QStringList> m_byExtensions;
};

QStringList typeNames(const QUrl &url, NameTypes &names)
{
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (info.isDir())
        return {QStringLiteral("inode/directory")};
    return names.of(info.fileName());
}

} // namespace

namespace {

/// What one item's type names say: a kind, unknown but acceptable, or unsupported (with the preferred suffix
/// of its first specific type, which may be empty).
struct Verdict {
    std::optional<FileKind> kind;
    bool unknown = false;
    QString suffix;
};

Verdict judge(const QStringList &names, const QMimeDatabase &database)
{
    if (const std::optional<FileKind> kind = FileKinds::classify(names))
        return {kind, false, {}};
    QList<QMimeType> specific;
    for (const QString &name : names) {
        const QMimeType type = database.mimeTypeForName(name);
        if (type.isValid() && type.name() != genericTypeName)
            specific.append(type);
    }
    if (specific.isEmpty())
        return {std::nullopt, true, {}};
    return {std::nullopt, false, specific.first().preferredSuffix()};
}

} // namespace

DragClassification classify(const QList<QStringList> &typeNamesPerItem)
{
    const QMimeDatabase database;
    // Items of one type give one verdict: it is worked out once per distinct list of names.
    QHash<QStringList, Verdict> verdicts;
    DragClassification result;
    for (const QStringList &names : typeNamesPerItem) {
        auto found = verdicts.constFind(names);
        if (found == verdicts.cend())
            found = verdicts.insert(names, judge(names, database));
        const Verdict &verdict = *found;
        if (verdict.kind)
            ++result.counts[*verdict.kind];
        else if (verdict.unknown)
            ++result.unknownAcceptable;
        else if (!result.unsupportedExtension && !verdict.suffix.isEmpty())
            result.unsupportedExtension = verdict.suffix;
    }
    return result;
}

QStringList typeNames(const QUrl &url)
{
    NameTypes names;
    return typeNames(url, names);
}

DragClassification classify(const QList<QUrl> &urls, const CancelToken &cancel)
{
    NameTypes names;
    QList<QStringList> items;
    items.reserve(urls.size());
    for (const QUrl &url : urls) {
        cancel.throwIfCancelled();
        if (url.isLocalFile())
            items.append(typeNames(url, names));
    }
    return classify(items);
}

} // namespace DragClassifier
