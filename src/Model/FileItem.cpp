/*
 * Turns a file URL into an item, and an item into descriptive text; the kind is settled first, so
 * a file without one never becomes an item.
 */
#include "Model/FileItem.h"

#include "Util/Format.h"

#include <QFileInfo>
#include <QStringList>

FileItem::FileItem(QUuid id, QUrl url, FileKind kind, qint64 byteSize)
    : id(id), url(std::move(url)), kind(kind), byteSize(byteSize)
{
}

std::optional<FileItem> FileItem::fromUrl(const QUrl &url)
{
    const auto kind = FileKinds::classify(url);
    if (!kind)
        return std::nullopt;
    const QFileInfo info(url.toLocalFile());
    // A folder or a missing path counts as 0 bytes, the same figure an empty file gives.
    const qint64 size = info.isFile() ? info.size() : 0;
    return FileItem(QUuid::createUuid(), url, *kind, size);
}

QString FileItem::metadataLine() const
{
    QStringList parts;
    if (durationSeconds)
        parts << Format::duration(*durationSeconds);
    if (pixelSize)
        parts << Format::resolution(*pixelSize);
    if (codecSummary)
        parts << *codecSummary;
    if (pageCount)
        parts << (*pageCount == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(*pageCount));
    // The size is added without a test, so it closes the line even when no probe fact is known.
    parts << Format::bytes(byteSize);
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString FileItem::displayName() const
{
    return url.fileName();
}
