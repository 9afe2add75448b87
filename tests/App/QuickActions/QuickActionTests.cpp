/*
 * Covers quick actions from their names down to the jobs they build. QuickActions answers three
 * questions in turn: what an action is called, which actions fit a list of files, and which jobs
 * with which fixed options it makes of them. Those tests work on made-up paths, while the
 * MergePdfsRun tests write real files in a sandbox and run MergePdfsJob on them directly, without
 * a runner.
 */
#include "App/QuickActions/MergePdfsJob.h"
#include "App/QuickActions/QuickAction.h"
#include "Engine/ToolError.h"
#include "Tools/Images/Convert/ConvertImageJob.h"
#include "Tools/PDF/OCR/PdfOCRJob.h"
#include "Tools/Video/Compress/CompressVideoJob.h"
#include "Tools/Video/Convert/ConvertVideoJob.h"
#include "Tools/Video/Gif/GifVideoJob.h"

#include "Support/PdfFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using QA = QuickAction;

// No file is written at this path, so whatever takes these items must get by with name, kind and
// size.
FileItem item(const QString &name, FileKind kind)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/files/") + name), kind, 1000);
}

TEST(QuickAction, RawValuesAreTheCaseNamesAndMatchExactly)
{
    QStringList raw;
    for (QuickAction action : QuickActions::allCases()) {
        raw.append(QuickActions::toString(action));
        EXPECT_EQ(QuickActions::fromString(raw.last()), action);
    }
    // The list fixes the order of allCases() as well as the spellings; actions() is expected to
    // return its matches in this same order.
    EXPECT_EQ(raw, (QStringList{"compressVideo", "convertToMP4", "makeGif", "heicToJpg", "compressImage",
                                "mergePdfs", "makeSearchablePdf", "addSubtitles"}));
    // Matching is case-sensitive, and an empty string yields no action rather than a default.
    EXPECT_FALSE(QuickActions::fromString(QStringLiteral("CompressVideo")));
    EXPECT_FALSE(QuickActions::fromString(QString()));
}

TEST(QuickAction, EachActionNamesItsToolTitleSymbolAndVerb)
{
    struct Row {
        QA action;
        const char *tool, *title, *symbol, *verb;
    };
    const Row rows[] = {
        {QA::compressVideo, "video.compress", "Compress Video", "rectangle.compress.vertical", "Compressing"},
        {QA::convertToMP4, "video.convert", "Convert to MP4", "arrow.2.squarepath", "Converting"},
        {QA::makeGif, "video.gif", "Make GIF", "photo.stack", "Making a GIF from"},
        {QA::heicToJpg, "image.convert", "HEIC \u2192 JPG", "arrow.2.squarepath", "Converting"},
        {QA::compressImage, "image.compress", "Compress Image", "rectangle.compress.vertical", "Compressing"},
        {QA::mergePdfs, "pdf.pages", "Merge PDFs", "arrow.triangle.merge", "Merging"},
        {QA::makeSearchablePdf, "pdf.ocr", "Make Searchable PDF", "doc.text.magnifyingglass", "Making searchable"},
        {QA::addSubtitles, "video.subtitles", "Add Subtitles", "captions.bubble", "Opening"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(QuickActions::toString(row.action).toStdString());
        EXPECT_EQ(QuickActions::toolID(row.action), QString::fromUtf8(row.tool));
        EXPECT_EQ(QuickActions::title(row.action), QString::fromUtf8(row.title));
        EXPECT_EQ(QuickActions::symbol(row.action), QString::fromUtf8(row.symbol));
        EXPECT_EQ(QuickActions::runningVerb(row.action), QString::fromUtf8(row.verb));
        EXPECT_EQ(QuickActions::opensEditor(row.action), row.action == QA::addSubtitles);
    }
}

// One list of files with the actions that should fit it, in the order actions() returns them.
struct FitCase {
    const char *name;
    QList<std::pair<const char *, FileKind>> files;
    QList<QA> fitting;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in FitCase's
// namespace. Without it, a failing parameter would be printed as raw bytes.
void PrintTo(const FitCase &c, std::ostream *out) { *out << c.name; }

class QuickActionFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(QuickActionFit, FitsOnKindsCountsAndExtensionsOnly)
{
    QList<FileItem> files;
    for (const auto &[name, kind] : GetParam().files)
        files.append(item(QString::fromUtf8(name), kind));
    // List equality checks the order too. The loop below then asks matches() about each action,
    // fitting or not, so the two functions cannot drift apart.
    EXPECT_EQ(QuickActions::actions(files), GetParam().fitting);
    for (QA action : QuickActions::allCases())
        EXPECT_EQ(QuickActions::matches(action, files), GetParam().fitting.contains(action))
            << QuickActions::toString(action).toStdString();
}

// The rows mark the limits. Making a GIF and adding subtitles take exactly one video. Converting
// to MP4 is offered for .mov and .m4v, in capitals too, but not once an .mp4 is in the list, so
// a.mov with b.mp4 leaves only compression. One PDF can be made searchable, but merging needs a
// second. A mix of kinds, audio, a text document or an empty list fits nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, QuickActionFit,
    ::testing::Values(
        FitCase{"empty", {}, {}},
        FitCase{"one mov", {{"clip.mov", FileKind::video}},
                {QA::compressVideo, QA::convertToMP4, QA::makeGif, QA::addSubtitles}},
        FitCase{"capital MOV", {{"clip.MOV", FileKind::video}},
                {QA::compressVideo, QA::convertToMP4, QA::makeGif, QA::addSubtitles}},
        FitCase{"one mp4", {{"clip.mp4", FileKind::video}}, {QA::compressVideo, QA::makeGif, QA::addSubtitles}},
        FitCase{"two videos", {{"a.mov", FileKind::video}, {"b.m4v", FileKind::video}},
                {QA::compressVideo, QA::convertToMP4}},
        FitCase{"a mov and an mp4", {{"a.mov", FileKind::video}, {"b.mp4", FileKind::video}}, {QA::compressVideo}},
        FitCase{"one heic", {{"photo.heic", FileKind::image}}, {QA::heicToJpg, QA::compressImage}},
        FitCase{"one png", {{"photo.png", FileKind::image}}, {QA::compressImage}},
        FitCase{"one pdf", {{"a.pdf", FileKind::pdf}}, {QA::makeSearchablePdf}},
        FitCase{"two pdfs", {{"a.pdf", FileKind::pdf}, {"b.pdf", FileKind::pdf}},
                {QA::mergePdfs, QA::makeSearchablePdf}},
        FitCase{"video and image", {{"a.mov", FileKind::video}, {"b.png", FileKind::image}}, {}},
        FitCase{"pdf and image", {{"a.pdf", FileKind::pdf}, {"b.png", FileKind::image}}, {}},
        FitCase{"audio", {{"a.mp3", FileKind::audio}}, {}},
        FitCase{"document", {{"a.txt", FileKind::document}}, {}}));

TEST(QuickAction, JobsCarryTheFixedOptionsAndFreshIds)
{
    const QList<FileItem> videos{item("a.mov", FileKind::video), item("b.mov", FileKind::video),
                                 item("c.mov", FileKind::video)};
    const QList<JobPtr> compress = QuickActions::jobs(QA::compressVideo, videos);
    ASSERT_EQ(compress.size(), 3);
    // A set drops duplicates, so a size of 3 proves that the jobs have distinct ids.
    QSet<QUuid> ids;
    for (int i = 0; i < 3; ++i) {
        // The cast gives null for any other job class, and the ASSERT then stops the test before
        // the pointer is used.
        const auto *job = dynamic_cast<const CompressVideoJob *>(compress[i].get());
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->source(), videos[i]);
        EXPECT_EQ(job->options(), CompressOptions());
        ids.insert(job->id());
    }
    EXPECT_EQ(ids.size(), 3);

    const auto *convert = dynamic_cast<const ConvertVideoJob *>(QuickActions::jobs(QA::convertToMP4, {videos[0]}).value(0).get());
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->options().codec, ConvertCodec::sameAsSource);
    EXPECT_EQ(convert->options().container, ConvertContainer::mp4);
    EXPECT_EQ(convert->options().quality, ConvertQuality::balanced);
    EXPECT_TRUE(convert->options().keepAudio && convert->options().keepHDR);

    const auto *gif = dynamic_cast<const GifVideoJob *>(QuickActions::jobs(QA::makeGif, {videos[0]}).value(0).get());
    ASSERT_NE(gif, nullptr);
    // Starts from the defaults, so the comparison also fails if any other option is changed.
    GifOptions expectedGif;
    expectedGif.targetSizeEnabled = true;
    expectedGif.targetMB = 10;
    EXPECT_EQ(gif->options(), expectedGif);

    const auto *heic = dynamic_cast<const ConvertImageJob *>(
        QuickActions::jobs(QA::heicToJpg, {item("p.heic", FileKind::image)}).value(0).get());
    ASSERT_NE(heic, nullptr);
    EXPECT_EQ(heic->options(), (ImageConvertOptions{ImageFormat::jpeg, 0.85, false}));

    const auto *ocr = dynamic_cast<const PdfOCRJob *>(
        QuickActions::jobs(QA::makeSearchablePdf, {item("a.pdf", FileKind::pdf)}).value(0).get());
    ASSERT_NE(ocr, nullptr);
    EXPECT_FALSE(ocr->options().language.has_value());
    EXPECT_FALSE(ocr->password().has_value());

    // An empty list builds nothing for any action, the merge included; QuickActionCenter refuses a
    // request when no jobs come back.
    for (QA action : QuickActions::allCases())
        EXPECT_TRUE(QuickActions::jobs(action, {}).isEmpty()) << QuickActions::toString(action).toStdString();
    // This action opens an editor instead of running jobs, so even a fitting video yields none.
    EXPECT_TRUE(QuickActions::jobs(QA::addSubtitles, {videos[0]}).isEmpty());
    EXPECT_TRUE(QuickActions::jobs(QA::mergePdfs, {item("a.pdf", FileKind::pdf)}).isEmpty());
    const QList<JobPtr> merge =
        QuickActions::jobs(QA::mergePdfs, {item("a.pdf", FileKind::pdf), item("b.pdf", FileKind::pdf)});
    ASSERT_EQ(merge.size(), 1);
    EXPECT_EQ(merge.first()->source().displayName(), QStringLiteral("a.pdf"));
}

TEST(QuickAction, AMergeTakesEveryPageOfEveryFileInOrder)
{
    const QList<FileItem> files{item("two.pdf", FileKind::pdf), item("three.pdf", FileKind::pdf)};
    // The second argument gives the page count of each file, matched by position.
    const PdfComposition merged = MergePdfsJob::composition(files, {2, 3});
    EXPECT_EQ(merged.name, QStringLiteral("Merged"));
    EXPECT_EQ(merged.representative, files[0].url);
    // Page indexes start from zero within each file: the first gives 0 and 1, the second 0 to 2,
    // five entries in all.
    const QList<PdfPageSpec> expected{{files[0].url, 0, 0}, {files[0].url, 1, 0}, {files[1].url, 0, 0},
                                      {files[1].url, 1, 0}, {files[1].url, 2, 0}};
    EXPECT_EQ(merged.pages, expected);
}

class MergePdfsRun : public TestSandbox {
protected:
    // Writes a real PDF, since run() reads its sources from disk. A failed write is recorded
    // without ending the test.
    FileItem pdf(const QString &name, int pages)
    {
        const QString file = path(name);
        EXPECT_TRUE(PdfFixtures::writePdf(file, pages));
        return *FileItem::fromUrl(QUrl::fromLocalFile(file));
    }
    // Makes a fresh folder for each call, staging-1, then staging-2, so two runs in one test
    // cannot overwrite each other's output.
    QUrl staging()
    {
        const QString folder = path(QStringLiteral("staging-%1").arg(++m_runs));
        QDir().mkpath(folder);
        return QUrl::fromLocalFile(folder);
    }
    int m_runs = 0;
};

TEST_F(MergePdfsRun, WritesEveryPageIntoMerged)
{
    const MergePdfsJob job({pdf(QStringLiteral("two.pdf"), 2), pdf(QStringLiteral("three.pdf"), 3)});
    const JobOutput output = job.run(staging(), [](double) {}, CancelToken());
    EXPECT_EQ(output.url.fileName(), QStringLiteral("Merged.pdf"));
    EXPECT_EQ(PdfFixtures::qpdfPageCount(output.url.toLocalFile()), 5);
    EXPECT_TRUE(PdfFixtures::qpdfCheck(output.url.toLocalFile()));
}

TEST_F(MergePdfsRun, APdfWithoutReadablePagesFailsTheMergeInsteadOfBeingLeftOut)
{
    // Built by hand with the kind set to pdf and the 9 bytes of "not a pdf", so that the broken
    // file gets as far as the job.
    const FileItem broken(QUuid::createUuid(), QUrl::fromLocalFile(writeFile(QStringLiteral("broken.pdf"), "not a pdf")),
                          FileKind::pdf, 9);
    const MergePdfsJob job({pdf(QStringLiteral("two.pdf"), 2), broken});
    try {
        job.run(staging(), [](double) {}, CancelToken());
        // Reached only if run() did not throw. The message checked below must name the broken
        // file, or the user could not tell which one stopped the merge.
        ADD_FAILURE() << "the merge went through without broken.pdf";
    } catch (const ToolError &error) {
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("broken.pdf"))) << error.userMessage().toStdString();
    }
}

} // namespace
