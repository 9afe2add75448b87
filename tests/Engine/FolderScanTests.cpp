/*
 * Checks which files FolderScan::files finds under a folder and in what order. Each test builds a
 * small tree inside the sandbox with add(), runs the scan and compares paths relative to the
 * scanned root. The cases cover the sorting, the filter by kind, the entries that are passed over,
 * the limit, cancellation, and roots that cannot be scanned.
 */
#include "Engine/FolderScan.h"

#include "Support/TestSandbox.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Zero bytes carry no video signature, so files with this content count as video by their name.
const QByteArray kVideo(64, '\0');
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
const QByteArray kPdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";
const QByteArray kSrt = "1\n00:00:01,000 --> 00:00:02,000\nhi\n";

const std::set<FileKind> kAllKinds{FileKind::video, FileKind::audio, FileKind::image, FileKind::pdf,
                                   FileKind::document};

class FolderScanTest : public TestSandbox {
protected:
    QString folder() const { return path(QStringLiteral("scan")); }

    void add(const QString &relative, const QByteArray &content = kVideo) const
    {
        writeFile(QStringLiteral("scan/") + relative, content);
    }

    /// The scan's result as paths relative to the scanned folder.
    QStringList scan(const std::set<FileKind> &kinds, int limit = 2000, const QString &root = QString()) const
    {
        // Without a root the scan takes the default folder; the tests for links and bad roots pass
        // their own.
        const QString scanned = root.isEmpty() ? folder() : root;
        QStringList relative;
        for (const QUrl &url : FolderScan::files(QUrl::fromLocalFile(scanned), kinds, limit))
            relative.append(QDir(scanned).relativeFilePath(url.toLocalFile()));
        // Returned in the scan's own order, since the tests check the sorting as well.
        return relative;
    }
};

TEST_F(FolderScanTest, SortsByFullPathInCodeUnitOrder)
{
    for (const char *name : {"b.mov", "A.mov", "a.mov", "10.mp4", "9.mp4", "t.mov", "sub/a.mov"})
        add(QString::fromUtf8(name));
    // Code units put digits before capitals and capitals before small letters, and "10" before "9"
    // because '1' is less than '9'. Whole paths are compared, so "sub/a.mov" falls between "b.mov"
    // and "t.mov" and not after the files.
    EXPECT_EQ(scan({FileKind::video}),
              (QStringList{"10.mp4", "9.mp4", "A.mov", "a.mov", "b.mov", "sub/a.mov", "t.mov"}));
}

TEST_F(FolderScanTest, KeepsOnlyTheAskedKinds)
{
    add(QStringLiteral("photo.png"), kPng);
    add(QStringLiteral("deep/er/shot.png"), kPng);
    add(QStringLiteral("report.pdf"), kPdf);
    add(QStringLiteral("talk.srt"), kSrt);
    // A real zip header, yet an archive belongs to none of the five kinds, so even kAllKinds
    // leaves it out.
    add(QStringLiteral("archive.zip"), QByteArray::fromHex("504b0304140000000000") + QByteArray(20, '\0'));
    EXPECT_EQ(scan({FileKind::image}), (QStringList{"deep/er/shot.png", "photo.png"}));
    EXPECT_EQ(scan({FileKind::image, FileKind::pdf}), (QStringList{"deep/er/shot.png", "photo.png", "report.pdf"}));
    EXPECT_EQ(scan({FileKind::document}), (QStringList{"talk.srt"}));
    EXPECT_EQ(scan(kAllKinds), (QStringList{"deep/er/shot.png", "photo.png", "report.pdf", "talk.srt"}));
}

TEST_F(FolderScanTest, SkipsHiddenEntriesLinksAndSpecialFiles)
{
    add(QStringLiteral("kept.mov"));
    add(QStringLiteral(".hidden.mov"));
    add(QStringLiteral(".cache/inside.mov"));
    add(QStringLiteral("sub/.dot.mov"));
    // The link targets exist and would qualify, so their absence from the result is due to the
    // links.
    writeFile(QStringLiteral("elsewhere/outside.mov"), kVideo);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere/outside.mov")), folder() + QStringLiteral("/link.mov")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), folder() + QStringLiteral("/linked-folder")));
    // A loop through a link would never end if links were followed.
    ASSERT_TRUE(QFile::link(folder(), folder() + QStringLiteral("/sub/loop")));
    // The name looks like a video, but opening a pipe that has no writer would block the scan.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder() + QStringLiteral("/pipe.mov")).constData(), 0600), 0);

    EXPECT_EQ(scan(kAllKinds), (QStringList{"kept.mov"}));
}

TEST_F(FolderScanTest, ScannedFolderItselfMayBeReachedThroughALink)
{
    add(QStringLiteral("clip.mov"));
    ASSERT_TRUE(QFile::link(folder(), path(QStringLiteral("shortcut"))));
    EXPECT_EQ(scan(kAllKinds, 10, path(QStringLiteral("shortcut"))), (QStringList{"clip.mov"}));
}

TEST_F(FolderScanTest, LimitCutsTheWalkBeforeSorting)
{
    for (int i = 0; i < 30; ++i)
        add(QStringLiteral("d%1/clip%2.mov").arg(i % 3).arg(i, 2, 10, QLatin1Char('0')));
    // Which 12 of the 30 are found depends on the order of the walk, so only their number and
    // their sorting are checked.
    const QStringList limited = scan({FileKind::video}, 12);
    ASSERT_EQ(limited.size(), 12);
    QStringList sorted = limited;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(limited, sorted);
    EXPECT_EQ(scan({FileKind::video}, 30).size(), 30);
    EXPECT_EQ(scan({FileKind::video}, 100).size(), 30);
    EXPECT_TRUE(scan({FileKind::video}, 0).isEmpty());
    EXPECT_TRUE(scan({FileKind::video}, -1).isEmpty());
}

TEST_F(FolderScanTest, NothingToScanGivesAnEmptyList)
{
    add(QStringLiteral("notes.srt"), kSrt);
    EXPECT_TRUE(scan({FileKind::video}).isEmpty());
    EXPECT_TRUE(scan(kAllKinds, 10, path(QStringLiteral("missing"))).isEmpty());
    // A plain file as root gives an empty list, even though its kind is among those asked for.
    EXPECT_TRUE(scan(kAllKinds, 10, folder() + QStringLiteral("/notes.srt")).isEmpty());
    EXPECT_TRUE(FolderScan::files(QUrl(QStringLiteral("https://example.com/folder")), kAllKinds, 10).isEmpty());
}

TEST_F(FolderScanTest, AFiredTokenStopsTheWalk)
{
    add(QStringLiteral("a.mov"));
    CancelToken cancel;
    cancel.cancel();
    // Cancellation ends in an exception and not in a shortened list, which a caller could take for
    // the full result.
    EXPECT_THROW(FolderScan::files(QUrl::fromLocalFile(folder()), kAllKinds, 10, cancel), Cancelled);
}

TEST_F(FolderScanTest, UnreadableSubFolderIsPassedOver)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    add(QStringLiteral("a.mov"));
    add(QStringLiteral("locked/b.mov"));
    add(QStringLiteral("z.mov"));
    const QByteArray locked = QFile::encodeName(folder() + QStringLiteral("/locked"));
    ASSERT_EQ(::chmod(locked.constData(), 0), 0);
    // Kept in a variable so that the folder's mode is restored before the check; at mode 0 it
    // could not be emptied afterwards.
    const QStringList found = scan({FileKind::video});
    ::chmod(locked.constData(), 0700);
    EXPECT_EQ(found, (QStringList{"a.mov", "z.mov"}));
}

} // namespace
