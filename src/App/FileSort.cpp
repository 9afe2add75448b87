/*
 * Names the sort orders and sorts file lists by them. `fromString` tries each order in `allCases`
 * against its `toString` name, so an order left out of that list could not be read back. The sorts
 * are stable: files that compare equal keep the order they came in.
 */
#include "App/FileSort.h"

#include <QCollator>

#include <algorithm>

namespace FileSorts {

const QList<FileSort> &allCases()
{
    static const QList<FileSort> cases{FileSort::name, FileSort::size, FileSort::length};
    return cases;
}

QString toString(FileSort sort)
{
    switch (sort) {
    case FileSort::name: return QStringLiteral("Name");
    case FileSort::size: return QStringLiteral("Size");
    case FileSort::length: return QStringLiteral("Length");
    }
    return {};
}

std::optional<FileSort> fromString(const QString &rawValue)
{
    for (FileSort sort : allCases()) {
        if (toString(sort) == rawValue)
            return sort;
    }
    return std::nullopt;
}

QList<FileItem> sorted(QList<FileItem> files, FileSort sort)
{
    switch (sort) {
    case FileSort::name: {
        QCollator collator;
        // Numeric mode compares digit runs as numbers, so "clip2" comes before "clip10".
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(files.begin(), files.end(), [&collator](const FileItem &a, const FileItem &b) {
            return collator.compare(a.displayName(), b.displayName()) < 0;
        });
        break;
    }
    case FileSort::size:
        std::stable_sort(files.begin(), files.end(),
                         [](const FileItem &a, const FileItem &b) { return a.byteSize > b.byteSize; });
        break;
    case FileSort::length:
        std::stable_sort(files.begin(), files.end(), [](const FileItem &a, const FileItem &b) {
            // Longest first; a file without a duration counts as 0 and lands behind those with a
            // positive one.
            return a.durationSeconds.value_or(0) > b.durationSeconds.value_or(0);
        });
        break;
    }
    return files;
}

} // namespace FileSorts
