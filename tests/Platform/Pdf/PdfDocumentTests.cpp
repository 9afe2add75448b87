/*
 * Opens generated PDFs through PdfDocument and checks page counts, text, rendering, passwords and
 * the errors for bad input. Most tests write a file into the sandbox, open it and ask about its
 * pages; encrypted ones must be unlocked first, and until then report no pages. Page count and
 * page order are compared with outside tools, so that indexes mean the same to PdfDocument and to
 * the code that rewrites files. A second group covers exact pixel sizes, rotation, backgrounds,
 * the bitmap limit, form fields and bookmarks.
 */
#include "Platform/Pdf/PdfDocument.h"

#include "Support/ExternalTools.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace {

class PdfDocumentTest : public TestSandbox {
protected:
    // A method that returns a value cannot use ASSERT, so a failed write is recorded and the path
    // is returned all the same. The name is fixed, and a second call within one test writes to the
    // same file.
    QString plainPdf(int pages = 3)
    {
        const QString file = path(QStringLiteral("plain.pdf"));
        EXPECT_TRUE(PdfFixtures::writePdf(file, pages));
        return file;
    }

    // Encrypts the three-page plain file with separate user and owner passwords, either of which
    // should open it.
    QString lockedPdf()
    {
        const QString file = path(QStringLiteral("locked.pdf"));
        EXPECT_TRUE(PdfFixtures::encrypt(plainPdf(), file, QStringLiteral("user-pw"), QStringLiteral("owner-pw")));
        return file;
    }
};

TEST_F(PdfDocumentTest, OpensAPlainPdfWithItsPages)
{
    const QString file = plainPdf(3);
    PdfDocument document = PdfDocument::open(file);
    EXPECT_FALSE(document.isLocked());
    EXPECT_EQ(document.pageCount(), 3);
    // pdfinfo, an independent reader, agrees on the page count.
    const QString info = QString::fromUtf8(ExternalTools::runOrFail(QStringLiteral("pdfinfo"), {file}).standardOutput);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    const QSizeF size = document.pageSize(0);
    EXPECT_NEAR(size.width(), 200, 1);
    EXPECT_NEAR(size.height(), 100, 1);
    // A document that is not locked accepts whatever password it is given, so callers need not ask
    // isLocked() first.
    EXPECT_TRUE(document.unlock(QStringLiteral("anything")));
}

// The page tree's third entry names an object the file lacks. The renderer passes over such an entry and
// would number the later pages one lower; the pages keep their places in the tree instead, as the tools that
// rewrite the file count them, and the broken one alone cannot be read. Locked or not.
TEST_F(PdfDocumentTest, PagesKeepTheirPlaceInThePageTreeAroundABrokenEntry)
{
    PdfFixtures::Document broken = PdfFixtures::textPages({"P1", "P2", "P3", "P4", "P5"});
    // Index 2 is the third page, P3. Its neighbours on both sides are read below, because a shift
    // in numbering would show only after the gap.
    broken.pages[2].missing = true;
    const QString file = path(QStringLiteral("broken.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(file, broken));
    const QString locked = path(QStringLiteral("broken locked.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(file, locked, QStringLiteral("pw"), QStringLiteral("owner")));

    // Inside this loop path is the file being tested and hides the sandbox helper of the same
    // name.
    for (const QString &path : {file, locked}) {
        PdfDocument document = PdfDocument::open(path);
        // Only the encrypted copy takes this branch. Its pages cannot be counted before it is
        // unlocked, and afterwards it must behave like the plain one.
        if (document.isLocked()) {
            EXPECT_EQ(document.pageCount(), 0);
            ASSERT_TRUE(document.unlock(QStringLiteral("pw")));
        }
        EXPECT_EQ(document.pageCount(), 5) << path.toStdString();
        EXPECT_EQ(document.pageCount(), PdfFixtures::qpdfPageCount(path, path == locked ? QStringLiteral("pw") : QString()));
        EXPECT_EQ(document.pageText(1).trimmed(), QStringLiteral("P2"));
        EXPECT_THROW(document.pageText(2), PdfError);
        EXPECT_THROW(document.renderPage(2, 1.0, PdfPageBackground::white), PdfError);
        EXPECT_EQ(document.pageText(3).trimmed(), QStringLiteral("P4"));
        EXPECT_EQ(document.pageText(4).trimmed(), QStringLiteral("P5"));
        EXPECT_FALSE(document.renderPage(4, 1.0, PdfPageBackground::white).isNull());
    }
}

TEST_F(PdfDocumentTest, RendersAPageToFitTheTargetSize)
{
    const PdfDocument document = PdfDocument::open(plainPdf(1));
    // The page is 200 by 100 points, so the scale is the smaller of 160/200 and 120/100. That is
    // 0.8, which gives 160 by 80 and leaves the spare height out of the image.
    const QImage image = document.renderPage(0, QSize(160, 120));
    ASSERT_FALSE(image.isNull());
    // A 2:1 page inside 160x120 is 160 wide and about 80 high.
    EXPECT_EQ(image.width(), 160);
    EXPECT_NEAR(image.height(), 80, 1);
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 60);
}

TEST_F(PdfDocumentTest, RefusesBadPagesAndSizes)
{
    const PdfDocument document = PdfDocument::open(plainPdf(2));
    // With two pages the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(document.renderPage(2, QSize(100, 100)), PdfError);
    EXPECT_THROW(document.renderPage(-1, QSize(100, 100)), PdfError);
    EXPECT_THROW(document.renderPage(0, QSize(0, 100)), PdfError);
    EXPECT_THROW(document.pageSize(5), PdfError);
}

TEST_F(PdfDocumentTest, LockedPdfNeedsItsPassword)
{
    const QString file = lockedPdf();
    // The digest is taken before the first open, so the comparison at the end covers opening,
    // failed attempts, unlocking and rendering.
    const QByteArray before = PdfFixtures::digestOf(file);
    PdfDocument document = PdfDocument::open(file);
    EXPECT_TRUE(document.isLocked());
    EXPECT_EQ(document.pageCount(), 0);
    EXPECT_THROW(document.renderPage(0, QSize(100, 100)), PdfError);

    // Failed attempts must leave the document locked and must not stop the right password from
    // working afterwards.
    EXPECT_FALSE(document.unlock(QStringLiteral("wrong")));
    EXPECT_FALSE(document.unlock(QString()));
    EXPECT_TRUE(document.isLocked());
    EXPECT_TRUE(document.unlock(QStringLiteral("user-pw")));
    EXPECT_FALSE(document.isLocked());
    EXPECT_EQ(document.pageCount(), 3);
    EXPECT_FALSE(document.renderPage(0, QSize(80, 80)).isNull());

    // Unlocking belongs to one PdfDocument and not to the file, so a new one starts locked and can
    // be tried with the owner password.
    PdfDocument byOwner = PdfDocument::open(file);
    EXPECT_TRUE(byOwner.unlock(QStringLiteral("owner-pw")));
    EXPECT_EQ(byOwner.pageCount(), 3);
    EXPECT_EQ(PdfFixtures::digestOf(file), before) << "the source must never change";
}

TEST_F(PdfDocumentTest, NonAsciiPasswordsMatchOnlyThemselves)
{
    const QString file = path(QStringLiteral("accents.pdf"));
    const QString password = QString::fromUtf8("pässwörd€");
    ASSERT_TRUE(PdfFixtures::encrypt(plainPdf(), file, password, QStringLiteral("owner-pw")));
    PdfDocument document = PdfDocument::open(file);
    // Both near misses stand for a lossy conversion. If characters outside the target encoding
    // became question marks, the first would match; if the euro sign, which Latin-1 lacks, were
    // dropped, the second would.
    EXPECT_FALSE(document.unlock(QStringLiteral("p?ssw?rd?")));
    EXPECT_FALSE(document.unlock(QString::fromUtf8("pässwörd")));
    EXPECT_TRUE(document.unlock(password));
    EXPECT_EQ(document.pageCount(), 3);
}

TEST_F(PdfDocumentTest, OlderEncryptionTakesLatin1Passwords)
{
    const QString file = path(QStringLiteral("rc4.pdf"));
    const QString password = QString::fromUtf8("grüße");
    // The letters ü and ß take one byte each in Latin-1 but two in UTF-8, so the key depends on
    // which encoding is used. Trying UTF-8 alone would turn away the right password here.
    ASSERT_TRUE(PdfFixtures::encrypt(plainPdf(), file, password, QStringLiteral("owner-pw"), 128));
    PdfDocument document = PdfDocument::open(file);
    EXPECT_FALSE(document.unlock(QStringLiteral("gr??e")));
    EXPECT_TRUE(document.unlock(password));
    EXPECT_EQ(document.pageCount(), 3);
}

TEST_F(PdfDocumentTest, UnreadableFilesThrow)
{
    const QString text = writeFile(QStringLiteral("notes.pdf"), "this is not a PDF at all");
    EXPECT_THROW(PdfDocument::open(text), PdfError);
    EXPECT_THROW(PdfDocument::open(path(QStringLiteral("missing.pdf"))), PdfError);
    // The line above already fails if nothing is thrown, so this block needs no failure of its own
    // and only looks at what the error carries.
    try {
        PdfDocument::open(path(QStringLiteral("missing.pdf")));
    } catch (const PdfError &error) {
        EXPECT_EQ(error.path(), path(QStringLiteral("missing.pdf")));
        EXPECT_EQ(error.operation(), QStringLiteral("open"));
    }
}

TEST_F(PdfDocumentTest, MovedDocumentKeepsWorking)
{
    PdfDocument first = PdfDocument::open(plainPdf(2));
    // Only second is used from here on; the moved-from object is left alone.
    PdfDocument second = std::move(first);
    EXPECT_EQ(second.pageCount(), 2);
}

} // namespace

namespace {

using PdfFixtures::Document;
using PdfFixtures::Page;

// One page size in points, the scale in pixels per point, and the bitmap size expected from them.
struct RenderSizeCase {
    const char *name;
    QSizeF points;
    double scale;
    QSize pixels;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of RenderSizeCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const RenderSizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class PdfDocumentRenderSize : public TestSandbox, public ::testing::WithParamInterface<RenderSizeCase> {};

TEST_P(PdfDocumentRenderSize, EachSideIsRoundedHalfAwayFromZero)
{
    const RenderSizeCase &c = GetParam();
    const QString file = path(QStringLiteral("sized.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(file, Document({Page{QStringLiteral("x"), c.points}})));
    const QImage image = PdfDocument::open(file).renderPage(0, c.scale, PdfPageBackground::white);
    EXPECT_EQ(image.size(), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfDocumentRenderSize,
    ::testing::Values(RenderSizeCase{"LetterAt72", {612, 792}, 1.0, {612, 792}},
                      RenderSizeCase{"LetterAt150", {612, 792}, 150.0 / 72.0, {1275, 1650}},
                      RenderSizeCase{"LetterAt300", {612, 792}, 300.0 / 72.0, {2550, 3300}},
                      RenderSizeCase{"HalvesRoundUp", {100.5, 50.25}, 1.0, {101, 50}},
                      RenderSizeCase{"AtLeastOnePixel", {10, 10}, 0.01, {1, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

class PdfDocumentPagesTest : public TestSandbox {};

TEST_F(PdfDocumentPagesTest, RotatedPageIsRenderedUpright)
{
    // The red square fills the top-left quarter as stored; turned 90° clockwise it lies top right.
    const QString file = path(QStringLiteral("rotated.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(file, Document({Page{QStringLiteral("x"), {200, 100}, 90}})));
    const QImage image = PdfDocument::open(file).renderPage(0, 1.0, PdfPageBackground::white);
    // A quarter turn swaps the sides, so 200 by 100 becomes 100 by 200. The red area then covers x
    // 50 to 100 and y 0 to 100, and (75, 50) is its middle; the other two samples lie in quarters
    // that must stay white.
    ASSERT_EQ(image.size(), QSize(100, 200));
    EXPECT_EQ(image.pixelColor(75, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(75, 150), QColor(Qt::white));
}

TEST_F(PdfDocumentPagesTest, TransparentBackgroundKeepsUnpaintedAreasClear)
{
    const QString file = path(QStringLiteral("page.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(file, PdfFixtures::textPages({QStringLiteral("x")})));
    const PdfDocument document = PdfDocument::open(file);
    // The same two points are sampled in both renderings: (50, 25) inside the red quarter and
    // (150, 75) where nothing is painted. Only the second may depend on the background chosen.
    const QImage clear = document.renderPage(0, 1.0, PdfPageBackground::transparent);
    ASSERT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(clear.pixelColor(150, 75).alpha(), 0);
    EXPECT_EQ(clear.pixelColor(50, 25), QColor(Qt::red));
    const QImage white = document.renderPage(0, 1.0, PdfPageBackground::white);
    EXPECT_FALSE(white.hasAlphaChannel());
    EXPECT_EQ(white.pixelColor(150, 75), QColor(Qt::white));
}

TEST_F(PdfDocumentPagesTest, RefusesBitmapsBeyondTheCapAndBadScales)
{
    const QString file = path(QStringLiteral("poster.pdf"));
    ASSERT_TRUE(PdfFixtures::writeDocument(file, Document({Page{QStringLiteral("x"), {14400, 14400}}})));
    const PdfDocument document = PdfDocument::open(file);
    // 60000 by 60000 pixels would be 3.6 gigapixels.
    EXPECT_THROW(document.renderPage(0, 300.0 / 72.0, PdfPageBackground::white), PdfError);
    EXPECT_THROW(document.renderPage(0, 0.0, PdfPageBackground::white), PdfError);
    EXPECT_THROW(document.renderPage(1, 1.0, PdfPageBackground::white), PdfError);
    // The same page renders at a small scale, 14400 * 0.01 = 144, so the limit applies to the
    // bitmap asked for and not to the size of the page.
    EXPECT_EQ(document.renderPage(0, 0.01, PdfPageBackground::white).size(), QSize(144, 144));
}

TEST_F(PdfDocumentPagesTest, FindsFormFieldsAndBookmarks)
{
    struct Case {
        const char *name;
        Document document;
        bool formFields;
        bool bookmarks;
    };
    Document withField = PdfFixtures::textPages({QStringLiteral("a"), QStringLiteral("b")});
    // The field sits on the second page, so looking at the first page alone would miss it.
    withField.pages[1].formField = true;
    Document withOutline = PdfFixtures::textPages({QStringLiteral("a"), QStringLiteral("b")});
    withOutline.outline = {PdfFixtures::Bookmark{QStringLiteral("Second"), 1}};
    const QList<Case> cases{{"plain", PdfFixtures::textPages({QStringLiteral("a")}), false, false},
                            {"field", withField, true, false},
                            {"outline", withOutline, false, true}};
    // The case name is also the file name, and the locked check below relies on the "field" case
    // having written field.pdf.
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(PdfFixtures::writeDocument(file, c.document));
        const PdfDocument document = PdfDocument::open(file);
        EXPECT_EQ(document.hasFormFields(), c.formFields) << c.name;
        EXPECT_EQ(document.hasBookmarks(), c.bookmarks) << c.name;
    }
    // A locked document shows neither until it is unlocked.
    const QString fieldFile = path(QStringLiteral("field.pdf"));
    const QString locked = path(QStringLiteral("locked-field.pdf"));
    ASSERT_TRUE(PdfFixtures::encrypt(fieldFile, locked, QStringLiteral("pw"), QStringLiteral("pw")));
    PdfDocument document = PdfDocument::open(locked);
    // The same object is asked before and after unlocking, so the first answer must not be kept as
    // the final one.
    EXPECT_FALSE(document.hasFormFields());
    ASSERT_TRUE(document.unlock(QStringLiteral("pw")));
    EXPECT_TRUE(document.hasFormFields());
}

} // namespace
