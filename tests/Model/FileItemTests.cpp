/*
 * Checks how a file item is built from a url and how it describes itself in one line. The fixture
 * tests let FileItem::fromUrl fill in kind and size from paths in a sandbox. The plain test
 * constructs items by hand and sets the probe facts before it reads metadataLine; a fact that was
 * not set leaves no gap or stray separator in the line.
 */
#include "Model/FileItem.h"

#include "Support/TestSandbox.h"

namespace {

class FileItemTest : public TestSandbox {};

TEST_F(FileItemTest, MadeFromAFileWithItsSizeAndAFreshId)
{
    const QUrl url = QUrl::fromLocalFile(writeFile(QStringLiteral("notes.txt"), QByteArray(1234, 'a')));
    const auto first = FileItem::fromUrl(url);
    const auto second = FileItem::fromUrl(url);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->kind, FileKind::document);
    EXPECT_EQ(first->byteSize, 1234);
    EXPECT_EQ(first->displayName(), QStringLiteral("notes.txt"));
    EXPECT_NE(first->id, second->id);
    // Both items come from one url, so the fresh id has to be enough to make them unequal.
    EXPECT_NE(*first, *second);
}

TEST_F(FileItemTest, MissingFileHasSizeZero)
{
    // Nothing is written at this path, so the kind can only come from the name.
    const auto item = FileItem::fromUrl(QUrl::fromLocalFile(path(QStringLiteral("gone.mp4"))));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, FileKind::video);
    EXPECT_EQ(item->byteSize, 0);
    EXPECT_EQ(item->metadataLine(), QStringLiteral("0 bytes"));
}

TEST(FileItem, MetadataLineJoinsKnownFactsInOrder)
{
    FileItem video(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/x/clip.mov")), FileKind::video, 3'200'000);
    video.durationSeconds = 65;
    video.pixelSize = QSizeF(1920, 1080);
    video.codecSummary = QStringLiteral("H.264");
    // Sizes count in decimal units: 3'200'000 bytes read as 3.2 MB, and 65 seconds read as 1:05.
    EXPECT_EQ(video.metadataLine(), QStringLiteral("1:05 \u00B7 1080p \u00B7 H.264 \u00B7 3.2 MB"));

    FileItem pdf(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/x/a.pdf")), FileKind::pdf, 2'100'000);
    pdf.pageCount = 1;
    EXPECT_EQ(pdf.metadataLine(), QStringLiteral("1 page \u00B7 2.1 MB"));
    // A page count of zero is a known fact and is still printed, unlike one that was never set.
    pdf.pageCount = 0;
    EXPECT_EQ(pdf.metadataLine(), QStringLiteral("0 pages \u00B7 2.1 MB"));

    // What the media probe fills in for small clips: a size with no common name reads as width×height, sound has
    // no picture facts.
    FileItem small(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/x/small.mp4")), FileKind::video, 3'200'000);
    small.durationSeconds = 1;
    small.pixelSize = QSizeF(120, 160);
    small.codecSummary = QStringLiteral("HEVC");
    EXPECT_EQ(small.metadataLine(), QStringLiteral("0:01 \u00B7 120\u00D7160 \u00B7 HEVC \u00B7 3.2 MB"));
    FileItem sound(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/x/a.m4a")), FileKind::audio, 3'200'000);
    sound.durationSeconds = 1;
    EXPECT_EQ(sound.metadataLine(), QStringLiteral("0:01 \u00B7 3.2 MB"));

    // The copy keeps the id, so only the page count tells the two apart.
    FileItem probed = pdf;
    probed.pageCount = 12;
    EXPECT_NE(probed, pdf); // equality covers the probe facts too
}

} // namespace
