/*
 * Checks two models: the flatten warning given before adding page numbers, with its wording and
 * the files that count towards it, and the choice between making a PDF from images and images from
 * PDFs. The warning tests write real PDFs into the sandbox and wait for an answer that comes
 * through a callback once the event loop runs. The direction and start tests work on file items
 * alone, as the kind of each item decides there and nothing is written to disk.
 */
#include "App/ToolModels/ImagesPdfModel.h"
#include "App/ToolModels/PageNumbersModel.h"

#include "PdfModelTestSupport.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QTest>

using namespace PdfModelTestSupport;

namespace {

TEST(PageNumbersFlattenWarning, SaysWhatFlattensForOneOrMoreFiles)
{
    struct Case {
        int fileCount;
        bool hasFields;
        const char *message;
    };
    const QList<Case> cases = {
        {1, true, "This PDF has fillable fields. Adding page numbers will flatten them."},
        {2, true, "These PDFs have fillable fields. Adding page numbers will flatten them."},
        {1, false, "This PDF has annotations. Adding page numbers will flatten them."},
        {3, false, "These PDFs have annotations. Adding page numbers will flatten them."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PageNumbersModel::FlattenWarning({c.fileCount, c.hasFields}).message(), QString::fromUtf8(c.message));
}

class FlattenWarningTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        PdfFixtures::Document form({PdfFixtures::Page(QStringLiteral("Name"))});
        form.pages[0].formField = true;
        ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("form.pdf")), form));
        ASSERT_TRUE(writeAnnotatedPdf(path(QStringLiteral("note.pdf")), "Text"));
        ASSERT_TRUE(writeAnnotatedPdf(path(QStringLiteral("highlight.pdf")), "Highlight"));
        // This copy carries the same annotation as note.pdf, so its lock alone explains why it is
        // left out of the count.
        ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("note.pdf")), path(QStringLiteral("locked note.pdf")),
                                         QStringLiteral("pw"), QStringLiteral("pw")));
        ASSERT_TRUE(PdfFixtures::writePdf(path(QStringLiteral("plain.pdf")), 2));
    }

    std::optional<PageNumbersModel::FlattenWarning> warningFor(const QList<FileItem> &files)
    {
        // The outer optional tells whether the callback has run, the inner one whether it brought
        // a warning. With a single optional, "no answer yet" and "nothing to warn about" would
        // look the same.
        std::optional<std::optional<PageNumbersModel::FlattenWarning>> answer;
        model.flattenWarning(files, [&](std::optional<PageNumbersModel::FlattenWarning> warning) { answer = warning; });
        // This has to stand before the wait, because qWaitFor turns the event loop and would let
        // the answer in.
        EXPECT_FALSE(answer) << "answered on the GUI thread before reading";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }

    FileItem pdf(const char *name, FileKind kind = FileKind::pdf) const { return item(path(QString::fromLatin1(name)), kind); }

    PageNumbersModel model;
};

TEST_F(FlattenWarningTest, CountsAnnotatedPdfsAndNotesFields)
{
    using Warning = PageNumbersModel::FlattenWarning;
    // Both files count, and one file with fields is enough to set the flag for the whole list.
    EXPECT_EQ(warningFor({pdf("form.pdf"), pdf("note.pdf")}), (Warning{2, true}));
    EXPECT_EQ(warningFor({pdf("highlight.pdf")}), (Warning{1, false}));
    // The third item is the annotated note.pdf again, declared as an image: the kind keeps it out,
    // not the content.
    EXPECT_EQ(warningFor({pdf("plain.pdf"), pdf("locked note.pdf"), pdf("note.pdf", FileKind::image)}), std::nullopt);
}

TEST(ImagesPdfDirection, ImagesWinOverPdfs)
{
    const auto file = [](FileKind kind) { return FileItem(QUuid::createUuid(), QUrl(), kind, 0); };
    struct Case {
        QList<FileItem> files;
        ImagesPdfDirection expected;
    };
    const QList<Case> cases = {
        {{}, ImagesPdfDirection::pdfToImages},
        {{file(FileKind::pdf), file(FileKind::video)}, ImagesPdfDirection::pdfToImages},
        {{file(FileKind::pdf), file(FileKind::image)}, ImagesPdfDirection::imagesToPdf},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImagesPdfModel::direction(c.files), c.expected);
}

TEST(ImagesPdfModelStart, MixedFilesMakeOnePdfOfTheImagesAlone)
{
    ImagesPdfModel model;
    const auto file = [](FileKind kind, const char *name) {
        return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QString::fromLatin1(name)), kind, 0);
    };
    const QList<FileItem> files = {file(FileKind::pdf, "/a.pdf"), file(FileKind::image, "/b.png"),
                                   file(FileKind::image, "/c.png")};
    // The watch must be connected before start(): images skip the lock check, so the batch begins
    // inside that call.
    BatchWatch watch(*model.runner());
    model.start(files);
    ASSERT_TRUE(watch.firstBatch) << "images need no lock check";
    ASSERT_EQ(watch.firstBatch->size(), 1);
    // The PDF is dropped and the two images share one item, whose source is the first image.
    EXPECT_EQ(watch.firstBatch->at(0).source, files.at(1));
    EXPECT_FALSE(model.isPreparing());
}

} // namespace
