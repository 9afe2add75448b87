/*
 * Checks the ordering of file lists by name, size or length, and the conversion of the sort choice
 * to and from its text. Small helpers build the items and reduce a sorted list to display names,
 * so an expectation is a plain list of strings.
 */
#include "App/FileSort.h"

#include <gtest/gtest.h>

namespace {

FileItem file(const QString &name, qint64 bytes = 0, std::optional<double> seconds = std::nullopt)
{
    FileItem item(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/in/") + name), FileKind::video, bytes);
    item.durationSeconds = seconds;
    return item;
}

QStringList names(const QList<FileItem> &files)
{
    QStringList result;
    for (const FileItem &item : files)
        result.append(item.displayName());
    return result;
}

TEST(FileSort, RawValuesAreTheMenuTitlesAndMatchExactly)
{
    QStringList raw;
    for (FileSort sort : FileSorts::allCases()) {
        raw.append(FileSorts::toString(sort));
        EXPECT_EQ(FileSorts::fromString(raw.last()), sort);
    }
    EXPECT_EQ(raw, (QStringList{"Name", "Size", "Length"}));
    EXPECT_FALSE(FileSorts::fromString(QStringLiteral("name")));
}

TEST(FileSort, NamesSortAsAFileManagerDoes)
{
    // Plain character order would put "Clip 10" before "Clip 2" and "b" after every capital. Here
    // digits compare as numbers and case is ignored, which gives 2, 3, 10.
    const QList<FileItem> files{file("Clip 10.mov"), file("clip 3.mov"), file("Clip 2.mov"), file("b.mov"),
                                file("A.mov")};
    EXPECT_EQ(names(FileSorts::sorted(files, FileSort::name)),
              (QStringList{"A.mov", "b.mov", "Clip 2.mov", "clip 3.mov", "Clip 10.mov"}));
}

TEST(FileSort, SizeAndLengthAreDescendingAndStable)
{
    const QList<FileItem> files{file("a", 10, 5.0), file("b", 30), file("c", 10, 60.0), file("d", 20, 0.5),
                                file("e", 30)};
    // b and e tie at 30 bytes, a and c at 10; both pairs keep their input order.
    EXPECT_EQ(names(FileSorts::sorted(files, FileSort::size)), (QStringList{"b", "e", "d", "a", "c"}));
    EXPECT_EQ(names(FileSorts::sorted(FileSorts::sorted(files, FileSort::size), FileSort::size)),
              (QStringList{"b", "e", "d", "a", "c"}));
    // Unknown lengths count as 0: after every positive length, in their previous order.
    EXPECT_EQ(names(FileSorts::sorted(files, FileSort::length)), (QStringList{"c", "a", "d", "b", "e"}));
}

} // namespace
