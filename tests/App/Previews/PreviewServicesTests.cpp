/*
 * Checks two preview makers on real files: one renders a PDF page into a box and can return its
 * words, the other takes frames from a video at given times. The PDFs are written into the
 * sandbox, and page counts and words are compared with what a separate reader finds. Both makers
 * take a cancel token, and one fired beforehand must make them throw Cancelled.
 */
#include "App/Previews/FilmstripFrames.h"
#include "App/Previews/PdfPageImage.h"

#include "Platform/Core/CancelToken.h"
#include "Platform/Pdf/PdfError.h"
#include "Support/MediaFixtures.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <gtest/gtest.h>

namespace {

// Pages count from 1, and the one asked for may lie outside the document. It is then held to the
// nearest end: of three pages, 7 renders page 3 and 0 renders page 1.
struct PageCase {
    const char *name;
    int asked;
    bool withText;
    int rendered;
};

class PdfPageImages : public TestSandbox, public ::testing::WithParamInterface<PageCase> {
protected:
    /// Three pages of 420 × 200 points, each saying which it is.
    QString threePages() const
    {
        const QString file = path(QStringLiteral("three.pdf"));
        PdfFixtures::Document document({PdfFixtures::Page(QStringLiteral("First page here."), QSizeF(420, 200)),
                                        PdfFixtures::Page(QStringLiteral("Second page here."), QSizeF(420, 200)),
                                        PdfFixtures::Page(QStringLiteral("Third page here."), QSizeF(420, 200))});
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which doesn't
        // compile in a function that returns a QString.
        EXPECT_TRUE(PdfFixtures::writeDocument(file, document));
        return file;
    }
};

TEST_P(PdfPageImages, RendersThePageHeldToTheDocumentFittedIntoTheBox)
{
    const PageCase &c = GetParam();
    const QString file = threePages();
    const PdfPageImage::Page page = PdfPageImage::render(file, c.asked, QSize(840, 840), c.withText, CancelToken::none());
    EXPECT_FALSE(page.locked);
    EXPECT_EQ(page.pageCount, PdfFixtures::qpdfPageCount(file));
    EXPECT_EQ(page.page, c.rendered);
    // The width allows a scale of 840 / 420 = 2 and the height 840 / 200 = 4.2. The smaller one
    // applies, so the page comes out at 840 × 400 and doesn't fill the box.
    EXPECT_EQ(page.image.size(), QSize(840, 400));
    if (!c.withText) {
        EXPECT_TRUE(page.text.text.isEmpty());
        return;
    }
    // The words are those another reader finds on that page, one box for each of their units.
    EXPECT_EQ(page.text.text.simplified(), PdfFixtures::pageTexts(file).at(c.rendered - 1).simplified());
    // Boxes go with the UTF-16 units of the text as returned, spaces and line breaks included, so
    // they must be counted before any simplifying.
    EXPECT_EQ(page.text.boxes.size(), page.text.text.size());
    EXPECT_EQ(page.text.pageSize, QSizeF(420, 200));
}

// The name becomes part of the test's own name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Pages, PdfPageImages,
                         ::testing::Values(PageCase{"first", 1, false, 1}, PageCase{"middleWithText", 2, true, 2},
                                           PageCase{"pastTheEnd", 7, true, 3}, PageCase{"beforeTheStart", 0, false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

class PdfPageImageFailures : public TestSandbox {};

TEST_F(PdfPageImageFailures, ALockedFileRendersNothingAndSaysSoAndOthersThrow)
{
    const QString plain = path(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(PdfFixtures::writePdf(plain, 2));
    const QString locked = path(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(plain, locked, QStringLiteral("user"), QStringLiteral("owner")));
    // A file that needs a password is reported in the result and not thrown, so a caller has to
    // look at locked before using the image or the page count.
    const PdfPageImage::Page page = PdfPageImage::render(locked, 1, QSize(100, 100), true, CancelToken::none());
    EXPECT_TRUE(page.locked);
    EXPECT_TRUE(page.image.isNull());
    EXPECT_EQ(page.pageCount, 0);

    EXPECT_THROW(PdfPageImage::render(path(QStringLiteral("missing.pdf")), 1, QSize(100, 100), false, CancelToken::none()),
                 PdfError);
    CancelToken cancel;
    cancel.cancel();
    // Uses the readable file, so that the fired token is the only reason to throw.
    EXPECT_THROW(PdfPageImage::render(plain, 1, QSize(100, 100), false, cancel), Cancelled);
}

class FilmstripFrameMaking : public TestSandbox {};

TEST_F(FilmstripFrameMaking, MakesOneFittedFramePerTimeAndNoneForAFileThatIsNoVideo)
{
    const QString clip = MediaFixtures::h264Silent();
    const QList<QImage> frames = FilmstripFrames::make(clip, {0.2, 1.0, 1.8}, QSize(48, 40), CancelToken::none());
    ASSERT_EQ(frames.size(), 3);
    for (const QImage &frame : frames) {
        EXPECT_FALSE(frame.isNull());
        // Only the bounds are checked, since the clip's shape decides which side reaches the edge
        // of the box.
        EXPECT_TRUE(frame.width() <= 48 && frame.height() <= 40) << frame.width() << "x" << frame.height();
    }
    // A file that is no video gives an empty list and no exception, so callers have to cope with
    // fewer frames than times.
    EXPECT_TRUE(FilmstripFrames::make(MediaFixtures::notMedia(root()), {1.0}, QSize(48, 40), CancelToken::none()).isEmpty());

    CancelToken cancel;
    cancel.cancel();
    EXPECT_THROW(FilmstripFrames::make(clip, {1.0}, QSize(48, 40), cancel), Cancelled);
}

} // namespace
