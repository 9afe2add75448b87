/*
 * Checks how a url or a list of type identifiers is sorted into a file kind, and the texts that go
 * with a kind. Rows of NamedCase drive the file checks: a row with content is written into the
 * sandbox first, a row without it is classified as a missing file. The remaining tests cover
 * folders, identifier lists, labels and the way from a kind to its open panel types and back.
 */
#include "Model/FileItem.h"
#include "Model/FileKind.h"

#include "Support/TestSandbox.h"

#include <QDir>

namespace {

class FileKindTest : public TestSandbox {
protected:
    // Only builds the path inside the sandbox and classifies it; a test that needs the file or
    // folder to exist has to create it first.
    std::optional<FileKind> kindOf(const QString &relative) const
    {
        return FileKinds::classify(QUrl::fromLocalFile(path(relative)));
    }
};

struct NamedCase {
    const char *name;
    QByteArray content; // empty: the file does not exist
    std::optional<FileKind> kind;
};

class FileKindByFile : public FileKindTest, public ::testing::WithParamInterface<NamedCase> {};

TEST_P(FileKindByFile, Classifies)
{
    const NamedCase &c = GetParam();
    // Skipping the write is what makes the missing rows test a name without a file behind it.
    if (!c.content.isEmpty())
        writeFile(QString::fromUtf8(c.name), c.content);
    EXPECT_EQ(kindOf(QString::fromUtf8(c.name)), c.kind) << c.name;
}

const QByteArray kPdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";
const QByteArray kPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
const QByteArray kZip = QByteArray::fromHex("504b0304140000000000") + QByteArray(20, '\0');

// Extensions count in either letter case, and clip.MOV is a video although it holds nothing but 64
// zero bytes. archive.zip exists and noextension does not, yet both end without a kind.
INSTANTIATE_TEST_SUITE_P(
    Files, FileKindByFile,
    ::testing::Values(NamedCase{"clip.MOV", QByteArray(64, '\0'), FileKind::video},
                      NamedCase{"missing.MOV", {}, FileKind::video},
                      NamedCase{"missing.mp4", {}, FileKind::video},
                      NamedCase{"song.m4a", {}, FileKind::audio},
                      NamedCase{"song.mp3", {}, FileKind::audio},
                      NamedCase{"notes.txt", "hello", FileKind::document},
                      NamedCase{"notes.MD", {}, FileKind::document},
                      NamedCase{"README.markdown", "# hi", FileKind::document},
                      NamedCase{"subs.srt", "1\n00:00:01,000 --> 00:00:02,000\nhi\n", FileKind::document},
                      NamedCase{"captions.vtt", "WEBVTT\n", FileKind::document},
                      NamedCase{"page.html", "<html><body>hi</body></html>", FileKind::document},
                      NamedCase{"report.pdf", kPdf, FileKind::pdf},
                      NamedCase{"missing.pdf", {}, FileKind::pdf},
                      NamedCase{"photo.png", kPng, FileKind::image},
                      NamedCase{"missing.heic", {}, FileKind::image},
                      NamedCase{"archive.zip", kZip, std::nullopt},
                      NamedCase{"noextension", {}, std::nullopt}),
    [](const auto &info) {
        // GoogleTest takes only letters, digits and underscores in these names, so clip.MOV
        // becomes clip_MOV. Names must also be unique, and keeping the extension tells missing.MOV
        // from missing.mp4.
        QString name = QString::fromUtf8(info.param.name);
        name.replace(QLatin1Char('.'), QLatin1Char('_'));
        return name.toStdString();
    });

TEST_F(FileKindTest, FolderHasNoKind)
{
    // The folder bears a video extension, so it is being a folder that denies it a kind:
    // missing.MOV, with no file at all, is still a video.
    QDir().mkpath(path(QStringLiteral("Holiday.mov")));
    EXPECT_EQ(kindOf(QStringLiteral("Holiday.mov")), std::nullopt);
    EXPECT_FALSE(FileItem::fromUrl(QUrl::fromLocalFile(path(QStringLiteral("Holiday.mov")))));
}

TEST(FileKind, TypeIdentifiersTakeTheFirstKnownKind)
{
    // An unknown identifier is passed over and does not end the search.
    EXPECT_EQ(FileKinds::classify(QStringList{QStringLiteral("x-unknown/thing"), QStringLiteral("image/jpeg")}),
              FileKind::image);
    EXPECT_EQ(FileKinds::classify(QStringList{QStringLiteral("application/zip"), QStringLiteral("video/mp4")}),
              FileKind::video);
    EXPECT_EQ(FileKinds::classify(QStringList{}), std::nullopt);
}

TEST(FileKind, LabelsSymbolsAndTints)
{
    EXPECT_EQ(FileKinds::label(FileKind::image, 1), QStringLiteral("1 image"));
    EXPECT_EQ(FileKinds::label(FileKind::image, 2), QStringLiteral("2 images"));
    EXPECT_EQ(FileKinds::label(FileKind::document, 0), QStringLiteral("0 documents"));
    EXPECT_EQ(FileKinds::label(FileKind::audio, 1), QStringLiteral("1 audio file"));
    EXPECT_EQ(FileKinds::label(FileKind::pdf, 3), QStringLiteral("3 PDFs"));
    EXPECT_EQ(FileKinds::fallbackSymbol(FileKind::document), QStringLiteral("doc.text"));
    for (FileKind kind : FileKinds::allCases())
        EXPECT_EQ(FileKinds::fromString(FileKinds::toString(kind)), kind);
}

TEST(FileKind, OpenPanelTypesClassifyBack)
{
    for (FileKind kind : FileKinds::allCases()) {
        const QStringList types = FileKinds::openPanelContentTypes(kind);
        EXPECT_FALSE(types.isEmpty()) << FileKinds::toString(kind).toStdString();
        // classify takes the first known identifier, so this shows that the list as a whole leads
        // back to its kind, not that every entry in it does.
        EXPECT_EQ(FileKinds::classify(types), kind);
    }
    EXPECT_TRUE(FileKinds::openPanelContentTypes(FileKind::pdf).contains(QStringLiteral("application/pdf")));
}

} // namespace
