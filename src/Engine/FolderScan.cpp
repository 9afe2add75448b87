#include "Engine/FolderScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace FolderScan {
namespace {

bool isHidden(const QFileInfo &entry)
{
    return entry.fileName().startsWith(QLatin1Char('.'));
}

std::unique_ptr<QDirIterator> listing(const QString &directory)
{
    // Hidden entries are asked for explicitly so that the one rule above decides about them; the listing is
    // of one folder only, the walk below descends itself so it never follows a link.
    return std::make_unique<QDirIterator>(directory, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                         QDir::NoDotAndDotDot);
}

} // namespace

QList<QUrl> files(const QUrl &folder, const std::set<FileKind> &kinds, int limit, const CancelToken &cancel)
{
    QList<QUrl> kept;
    if (limit <= 0 || !folder.isLocalFile())
        return kept;
    const QFileInfo root(folder.toLocalFile());
    if (!root.isDir())
        return kept;

    QStringList paths;
    std::vector<std::unique_ptr<QDirIterator>> stack;
    stack.push_back(listing(root.absoluteFilePath()));
    while (!stack.empty() && paths.size() < limit) {
        cancel.throwIfCancelled();
        QDirIterator &current = *stack.back();
        if (!current.hasNext()) {
            stack.pop_back();
            continue;
        }
        current.next();
        const QFileInfo entry = current.fileInfo();
        if (isHidden(entry) || entry.isSymLink())
            continue;
        if (entry.isDir()) {
            stack.push_back(listing(entry.absoluteFilePath()));
            continue;
        }
        if (!entry.isFile())
            continue; // devices, pipes and sockets
        const QUrl url = QUrl::fromLocalFile(entry.absoluteFilePath());
        const std::optional<FileKind> kind = FileKinds::classify(url);
        if (kind && kinds.contains(*kind))
            paths.append(entry.absoluteFilePath());
    }

    // QString's operator< compares UTF-16 code units: plain, case-sensitive and locale-free.
    std::sort(paths.begin(), paths.end());
    kept.reserve(paths.size());
    for (const QString &path : std::as_const(paths))
        kept.append(QUrl::fromLocalFile(path));
    return kept;
}

} // namespace FolderScan
