/*
 * Checks the size predicted for compressed PDFs and the count of files that have form fields. The
 * prediction uses only the sizes stored in the file items, so its paths need not exist. The count
 * needs the files to be read, which happens asynchronously, so the fixture writes real PDFs and
 * turns the event loop until the callback has run. The model remembers the analysed PDFs, so the
 * order of the analyze() calls matters.
 */
#include "App/ToolModels/PdfCompressModel.h"

#include "PdfModelTestSupport.h"
#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QSignalSpy>
#include <QTest>

using namespace PdfModelTestSupport;

namespace {

FileItem sized(qint64 bytes, FileKind kind = FileKind::pdf)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/nowhere/%1.pdf").arg(bytes)), kind, bytes);
}

TEST(PdfCompressModelEstimate, PredictsFromSizesAlone)
{
    struct Case {
        PdfCompressLevel level;
        QList<qint64> sizes;
        PdfCompressModel::Estimate expected;
    };
    // Each file is truncated before the sum is taken. At the low level 999 gives 499 and 1,001
    // gives 500, together 999, where half of the joint 2,000 would be 1,000.
    const QList<Case> cases = {
        {PdfCompressLevel::medium, {1'000'000}, {1'000'000, 650'000, true}},
        {PdfCompressLevel::high, {1'000'000}, {1'000'000, 820'000, true}},
        {PdfCompressLevel::low, {999, 1'001}, {2'000, 499 + 500, true}},
        {PdfCompressLevel::medium, {}, {0, 0, false}},
        {PdfCompressLevel::medium, {1}, {1, 0, false}}, // truncated 0.65, not below truncate(0.97) = 0
    };
    PdfCompressModel model;
    for (const Case &c : cases) {
        model.setOptions(PdfCompressOptions{c.level});
        QList<FileItem> files;
        for (qint64 size : c.sizes)
            files << sized(size);
        const PdfCompressModel::Estimate estimate = model.estimate(files);
        EXPECT_EQ(estimate.before, c.expected.before);
        EXPECT_EQ(estimate.after, c.expected.after);
        EXPECT_EQ(estimate.hasGain, c.expected.hasGain) << c.expected.before;
    }
    model.setOptions(PdfCompressOptions{PdfCompressLevel::medium});
    EXPECT_EQ(model.perFileEstimate(sized(1'000'000)), 650'000);
}

class PdfCompressAnalysisTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        PdfFixtures::Document withField({PdfFixtures::Page(QStringLiteral("Name"))});
        withField.pages[0].formField = true;
        ASSERT_TRUE(PdfFixtures::writeDocument(path(QStringLiteral("form.pdf")), withField));
        ASSERT_TRUE(PdfFixtures::encrypt(path(QStringLiteral("form.pdf")), path(QStringLiteral("locked form.pdf")),
                                         QStringLiteral("pw"), QStringLiteral("pw")));
        ASSERT_TRUE(PdfFixtures::writePdf(path(QStringLiteral("plain.pdf")), 1));
        // The items are made after the files, since item() reads the size from disk.
        form = item(path(QStringLiteral("form.pdf")));
        lockedForm = item(path(QStringLiteral("locked form.pdf")));
        plain = item(path(QStringLiteral("plain.pdf")));
    }

    void analyze(const QList<FileItem> &files)
    {
        bool finished = false;
        model.analyze(files, [&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    }

    PdfCompressModel model;
    FileItem form;
    FileItem lockedForm;
    FileItem plain;
};

TEST_F(PdfCompressAnalysisTest, CountsFormsOfReadablePdfsAndSkipsAnUnchangedList)
{
    QSignalSpy changed(&model, &PdfCompressModel::filesWithFormsChanged);
    const FileItem image = item(path(QStringLiteral("plain.pdf")), FileKind::image); // not a PDF by kind
    // The form is listed twice and counts twice, which gives the 2.
    analyze({form, lockedForm, plain, image, form});
    EXPECT_EQ(model.filesWithForms(), 2) << "the locked one counts as without fields";
    EXPECT_EQ(changed.count(), 1);

    // Only the image is gone, so the PDFs and their order are as before; the comparison leaves
    // other kinds out.
    analyze({form, lockedForm, plain, form});
    EXPECT_EQ(changed.count(), 1) << "same PDFs in the same order: nothing read";

    analyze({plain});
    EXPECT_EQ(model.filesWithForms(), 0);
    analyze({});
    // The second change is the step from 2 to 0 for the plain file. The empty list stays at 0 and
    // emits nothing.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
