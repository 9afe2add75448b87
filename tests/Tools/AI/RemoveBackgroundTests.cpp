/*
 * Checks cutting the subject out of a photo, from the picture helpers up to a whole job that
 * writes a PNG. The earlier tests need no real model: they use painted pictures, a hand-made
 * detection, or a `SubjectModel` given a lambda as its loader, which makes loads countable. The
 * last fixture runs the real model, shared by its suite through a static pointer, and skips its
 * tests where that model is not available. A job is run directly on a staging folder that the test
 * has to create first, and its result is read back from the URL in the returned output.
 */
#include "Tools/AI/RemoveBackground/BackgroundRemover.h"
#include "Tools/AI/RemoveBackground/NoSubjectError.h"
#include "Tools/AI/RemoveBackground/RemoveBgJob.h"
#include "Tools/AI/RemoveBackground/SubjectModel.h"

#include "Engine/ToolError.h"
#include "Platform/Imaging/ImageFile.h"
#include "Platform/Vision/ForegroundSegmenter.h"
#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Turns the outcome of a call into text, so that one comparison covers both error types and the
// case of no error at all. A call that returns normally gives "(no error)", which matches none of
// the expected sentences. Other exceptions pass through to GoogleTest and fail the test there.
QString errorSentence(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ToolError &error) {
        return error.userMessage();
    } catch (const NoSubjectError &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(no error)");
}

// The kind is fixed to image and the size to 0 without looking at the file, so the naming tests
// can pass paths such as /p/README that need not exist.
FileItem fileItem(const QString &path)
{
    return FileItem(QUuid::createUuid(), QUrl::fromLocalFile(path), FileKind::image, 0);
}

// `QImage::pixel` gives unpremultiplied ARGB whatever the image's format, so this works on the
// premultiplied pictures too, and a format without alpha reads as 255. The point must lie inside
// the image.
int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

TEST(RemoveBgBackgroundTest, CasesKeepTheirValuesTitlesAndColours)
{
    // List equality compares order as well as content, so moving a case fails here just as adding
    // or removing one does.
    ASSERT_EQ(RemoveBgBackgrounds::allCases(), (QList<RemoveBgBackground>{RemoveBgBackground::transparent,
                                                                          RemoveBgBackground::white,
                                                                          RemoveBgBackground::black}));
    struct Row {
        RemoveBgBackground background;
        const char *raw;
        const char *title;
        const char *subtitle;
        // Empty for the transparent case, which has no colour to fill with; code that dereferences
        // the colour has to leave that case out, as the loops over white and black below do.
        std::optional<QColor> color;
    };
    const Row rows[] = {
        {RemoveBgBackground::transparent, "transparent", "Transparent", "A PNG with a see-through background", {}},
        {RemoveBgBackground::white, "white", "White", "Place the subject on solid white", QColor(255, 255, 255)},
        {RemoveBgBackground::black, "black", "Black", "Place the subject on solid black", QColor(0, 0, 0)},
    };
    for (const Row &row : rows) {
        // The raw strings are checked in both directions, so a value written with `toString` is
        // read back as the same case.
        EXPECT_EQ(RemoveBgBackgrounds::toString(row.background), QLatin1String(row.raw));
        EXPECT_EQ(RemoveBgBackgrounds::fromString(QLatin1String(row.raw)), row.background);
        EXPECT_EQ(RemoveBgBackgrounds::title(row.background), QLatin1String(row.title));
        EXPECT_EQ(RemoveBgBackgrounds::subtitle(row.background), QLatin1String(row.subtitle));
        EXPECT_EQ(RemoveBgBackgrounds::color(row.background), row.color);
    }
    // Reading is case sensitive: the title "White" is no raw value, and an unknown string gives no
    // case instead of falling back to a default.
    EXPECT_EQ(RemoveBgBackgrounds::fromString(QStringLiteral("White")), std::nullopt);
    EXPECT_EQ(RemoveBgOptions().background, RemoveBgBackground::transparent);
}

TEST(RemoveBgJobTest, NamesTheOutputAfterTheSourceAsPng)
{
    // Only the last suffix is replaced, whatever its case: a.b.png keeps its "a.b", and README,
    // having none, simply gains ".png".
    const std::pair<const char *, const char *> names[] = {
        {"/p/portrait.jpeg", "portrait.png"}, {"/p/IMG_1.HEIC", "IMG_1.png"},
        {"/p/a.b.png", "a.b.png"},            {"/p/README", "README.png"}};
    for (const auto &[source, output] : names)
        EXPECT_EQ(RemoveBgJob::outputName(fileItem(QLatin1String(source))), QLatin1String(output)) << source;
    // The job is built but not run, so neither the photo nor a model is needed to ask for its
    // class.
    const RemoveBgJob job(fileItem(QStringLiteral("/p/a.jpg")), {}, std::nullopt, std::make_shared<SubjectModel>());
    EXPECT_EQ(job.jobClass(), JobClass::heavy);
}

TEST(NoSubjectErrorTest, IsItsOwnErrorWithItsSentence)
{
    const std::exception_ptr error = std::make_exception_ptr(NoSubjectError());
    EXPECT_EQ(QString::fromUtf8(NoSubjectError().what()),
              QStringLiteral("Pellovane couldn't find a clear subject to cut out."));
    // Not a ToolError: a batch shows the generic sentence, the tool's screen its own state.
    EXPECT_EQ(ToolError::userMessage(error), ToolError::genericMessage());
}

// `maxLongSide` is an upper limit, not a target: a picture already within it keeps its size.
struct ReductionCase {
    QSize size;
    int maxLongSide;
    QSize expected;
};

TEST(BackgroundRemoverTest, ReducesToTheLongSideRoundingHalvesUp)
{
    // For 1000 × 333 limited to 240 the scale is 0.24, and 333 × 0.24 = 79.92 gives 80. For 3000 ×
    // 1 limited to 300 the short side would be 0.1, which rounds to 0, so it is held at 1 to keep
    // the picture from being empty. The first row shows that a limit of 1600 does not enlarge a
    // 1200 pixel side.
    const ReductionCase cases[] = {{{1200, 800}, 1600, {1200, 800}},
                                   {{1200, 800}, 1200, {1200, 800}},
                                   {{1200, 800}, 240, {240, 160}},
                                   {{1000, 333}, 240, {240, 80}},
                                   {{333, 1000}, 240, {80, 240}},
                                   {{3000, 1}, 300, {300, 1}}};
    for (const ReductionCase &c : cases) {
        QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        EXPECT_EQ(BackgroundRemover::downscaled(image, c.maxLongSide).size(), c.expected)
            << c.size.width() << "x" << c.size.height() << " to " << c.maxLongSide;
    }
}

TEST(BackgroundRemoverTest, TransparentCompositeAndBackgroundPictures)
{
    // Fractional sizes are cut, not rounded: 10.9 × 4.2 gives 10 × 4. Half a pixel would be cut to
    // 0, so each side is raised to at least 1.
    const QImage tiny = BackgroundRemover::transparentImage(QSizeF(0.5, 0.5));
    EXPECT_EQ(tiny.size(), QSize(1, 1));
    EXPECT_EQ(alphaAt(tiny, 0, 0), 0);
    EXPECT_EQ(BackgroundRemover::transparentImage(QSizeF(10.9, 4.2)).size(), QSize(10, 4));

    // The size argument counts only when there are no pictures. Here it gives an empty 30 × 20
    // canvas, while the stacked case below passes 1 × 1 and still gets the 40 × 20 of its
    // pictures.
    const std::optional<QImage> empty = BackgroundRemover::composite({}, QSize(30, 20));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), QSize(30, 20));
    EXPECT_EQ(alphaAt(*empty, 15, 10), 0);

    // Later pictures are drawn over earlier ones; what neither covers stays transparent.
    QImage red = BackgroundRemover::transparentImage(QSizeF(40, 20));
    // The temporary painter is destroyed at the end of the statement, so painting has finished
    // before the picture is used.
    QPainter(&red).fillRect(0, 0, 25, 20, Qt::red);
    QImage blue = BackgroundRemover::transparentImage(QSizeF(40, 20));
    // Blue covers columns 15 to 24, inside red's 0 to 24. So column 5 shows red alone, column 20
    // shows which picture lies on top, and column 35 is covered by neither.
    QPainter(&blue).fillRect(15, 0, 10, 20, Qt::blue);
    const std::optional<QImage> stacked = BackgroundRemover::composite({red, blue}, QSize(1, 1));
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->size(), QSize(40, 20));
    EXPECT_EQ(stacked->pixelColor(5, 10), QColor(Qt::red));
    EXPECT_EQ(stacked->pixelColor(20, 10), QColor(Qt::blue));
    EXPECT_EQ(alphaAt(*stacked, 35, 10), 0);

    // Transparent means no change at all: the picture comes back equal to its input, with its
    // alpha kept.
    EXPECT_EQ(BackgroundRemover::applyBackground(red, RemoveBgBackground::transparent), red);
    for (const RemoveBgBackground background : {RemoveBgBackground::white, RemoveBgBackground::black}) {
        const QImage placed = BackgroundRemover::applyBackground(red, background);
        EXPECT_EQ(placed.pixelColor(5, 10), QColor(Qt::red));
        // Column 35 was transparent in `red`, so it must take the background colour and become
        // opaque, while the subject at column 5 keeps its own colour.
        EXPECT_EQ(placed.pixelColor(35, 10), *RemoveBgBackgrounds::color(background));
        EXPECT_EQ(alphaAt(placed, 35, 10), 255);
    }
}

// A detection made by hand, without the model: the photo and a mask holding two subjects.
BackgroundRemover::Detection handMadeDetection()
{
    BackgroundRemover::Detection detection;
    detection.image = QImage(100, 50, QImage::Format_ARGB32);
    detection.image.fill(QColor(10, 200, 30));
    detection.mask = QImage(100, 50, QImage::Format_Grayscale8);
    // A new `QImage` has undefined pixels, so the mask is cleared first; leftover values could
    // otherwise show up as extra subjects.
    detection.mask.fill(0);
    QPainter painter(&detection.mask);
    painter.fillRect(5, 5, 30, 30, QColor(255, 255, 255)); // subject 1 (900 pixels)
    painter.fillRect(60, 10, 20, 20, QColor(255, 255, 255)); // subject 2 (400 pixels)
    // Painting has to be finished before the mask is read for its subjects on the next line.
    painter.end();
    detection.instances = ForegroundInstances(detection.mask);
    return detection;
}

TEST(BackgroundRemoverTest, CutsOutOnlyTheKeptSubjects)
{
    const BackgroundRemover::Detection detection = handMadeDetection();
    ASSERT_EQ(detection.allInstances(), (QSet<int>{1, 2}));

    // The cutout keeps the photo's full size. The three points lie in subject 1, in subject 2,
    // which was not asked for, and in the background.
    const QImage first = BackgroundRemover::cutout(detection, {1});
    ASSERT_EQ(first.size(), QSize(100, 50));
    EXPECT_EQ(first.pixelColor(20, 20), QColor(10, 200, 30));
    EXPECT_EQ(alphaAt(first, 70, 20), 0);
    EXPECT_EQ(alphaAt(first, 50, 45), 0);

    // There is no subject 9, and its number is ignored without disturbing the two that exist.
    const QImage both = BackgroundRemover::cutout(detection, {1, 2, 9});
    EXPECT_EQ(alphaAt(both, 20, 20), 255);
    EXPECT_EQ(alphaAt(both, 70, 20), 255);
    EXPECT_EQ(alphaAt(both, 50, 45), 0);

    // With nothing valid to keep, the cutout is transparent. This differs from a whole job, where
    // a set naming no subject keeps them all, so that fallback must not be expected from `cutout`.
    for (const QSet<int> &nothing : {QSet<int>{}, QSet<int>{3, 0, -1}}) {
        const QImage none = BackgroundRemover::cutout(detection, nothing);
        EXPECT_EQ(none.size(), QSize(100, 50));
        EXPECT_EQ(alphaAt(none, 20, 20), 0);
    }

    // The thumbnail is cropped to the subject's own 20 × 20 rectangle, which starts at (60, 10),
    // so its point (10, 10) is the photo's (70, 20). A number without a subject gives no picture.
    const std::optional<QImage> thumbnail = BackgroundRemover::thumbnail(detection, 2);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), QSize(20, 20));
    EXPECT_EQ(alphaAt(*thumbnail, 10, 10), 255);
    EXPECT_FALSE(BackgroundRemover::thumbnail(detection, 3));
}

class RemoveBackgroundFileTest : public TestSandbox {
protected:
    // PNG keeps the pixels exactly, which matters because `notGrey` compares against one exact
    // grey. A failed write is reported but does not stop the test, and the path is returned all
    // the same.
    QString photo(const QImage &image, const QString &name)
    {
        const QString file = path(name);
        EXPECT_TRUE(ImageFixtures::writeImage(image, file, "png"));
        return file;
    }
};

TEST_F(RemoveBackgroundFileTest, WithoutTheModelTheToolSaysSoAndWritesNothing)
{
    // The model is looked for in the sandbox root, where no model file has been written.
    const auto model = std::make_shared<SubjectModel>(VisionModelFiles(QStringList{root()}));
    EXPECT_FALSE(model->isAvailable());
    const QString source = photo(ImageFixtures::discsOnGrey(), QStringLiteral("discs.png"));
    QDir().mkpath(path(QStringLiteral("staging")));
    const RemoveBgJob job(fileItem(source), {}, std::nullopt, model);
    EXPECT_EQ(errorSentence([&] { job.run(QUrl::fromLocalFile(path(QStringLiteral("staging"))), [](double) {},
                                          CancelToken::none()); }),
              QStringLiteral("The background removal model is missing from this build."));
    EXPECT_TRUE(QDir(path(QStringLiteral("staging"))).isEmpty());

    // An unreadable photo is refused before any model is needed.
    const QString text = writeFile(QStringLiteral("text.png"), "not a picture");
    // The same model without its file is passed here, so getting the reading error instead of the
    // missing model's sentence proves the order of the two checks.
    EXPECT_EQ(errorSentence([&] {
                  BackgroundRemover::removeBackground(QUrl::fromLocalFile(text),
                                                      QUrl::fromLocalFile(path(QStringLiteral("out.png"))), {},
                                                      std::nullopt, *model, CancelToken::none());
              }),
              QStringLiteral("Pellovane couldn't read this image."));
}

TEST_F(RemoveBackgroundFileTest, ABrokenModelFileFailsToLoadWithTheRuntimesReason)
{
    // Without the runtime nothing would try to load the file, and there would be no loading error
    // to check.
    if (!ForegroundSegmenter::isSupported())
        GTEST_SKIP() << "this build has no ONNX Runtime (scripts/fetch-vision-models)";
    writeFile(QStringLiteral("models/isnet-medium-fp16.onnx"), "not a model");
    const SubjectModel model(VisionModelFiles(QStringList{path(QStringLiteral("models"))}));
    // Being available means that the file is there, not that it can be used. The bad content comes
    // to light only when `detect` makes the model load.
    EXPECT_TRUE(model.isAvailable());
    try {
        BackgroundRemover::detect(ImageFixtures::discsOnGrey(), model, CancelToken::none());
        ADD_FAILURE() << "a broken model loaded";
    } catch (const ToolError &error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("Pellovane couldn't load the background removal model."));
        // The runtime's own reason is kept in the detail, apart from the plain sentence shown to
        // the user.
        EXPECT_FALSE(error.detail().isEmpty());
    }
}

TEST_F(RemoveBackgroundFileTest, WritesAPngWithoutMetadataAndNeverOverAFile)
{
    // A target that already exists is an error, not something to replace. It gives the same
    // sentence as a folder that does not exist, so the two cannot be told apart by the message.
    const QString taken = writeFile(QStringLiteral("taken.png"), "already here");
    EXPECT_EQ(errorSentence([&] { BackgroundRemover::writePNG(ImageFixtures::discsOnGrey(), QUrl::fromLocalFile(taken)); }),
              QStringLiteral("Pellovane couldn't create the PNG file."));
    EXPECT_EQ(errorSentence([&] {
                  BackgroundRemover::writePNG(ImageFixtures::discsOnGrey(), QUrl::fromLocalFile(path(QStringLiteral("no/such/a.png"))));
              }),
              QStringLiteral("Pellovane couldn't create the PNG file."));
    const QString written = path(QStringLiteral("written.png"));
    BackgroundRemover::writePNG(ImageFixtures::discsOnGrey(), QUrl::fromLocalFile(written));
    EXPECT_EQ(ImageFile::detectType(written), ImageType::png);
    EXPECT_EQ(ImageFixtures::exivTags(written).keys(), QStringList());
}

// A stand-in for the background model: everything that is not the grey of `discsOnGrey` is foreground.
QImage notGrey(const QImage &image, const CancelToken &)
{
    // The mask has the photo's size and one byte per pixel, 0 for background and 255 for subject.
    QImage mask(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        // The comparison is exact: a grey of 127 would already count as subject, so photos for
        // this masker must not go through a lossy format.
        for (int x = 0; x < image.width(); ++x)
            mask.scanLine(y)[x] = image.pixel(x, y) == qRgb(128, 128, 128) ? 0 : 255;
    }
    return mask;
}

TEST_F(RemoveBackgroundFileTest, ABatchOfTenPhotosLoadsTheModelOnce)
{
    // Counts calls of the loader; being atomic, it stays right whichever thread the model loads
    // on.
    std::atomic<int> loads{0};
    const auto model = std::make_shared<SubjectModel>(
        [&loads] {
            ++loads;
            return SubjectModel::Masker(notGrey);
        },
        SubjectModel::defaultKeepIdle);
    // A model given a loader is available at once, yet nothing is loaded until the first photo
    // needs it.
    EXPECT_TRUE(model->isAvailable());
    EXPECT_FALSE(model->isLoaded());
    const QString source = photo(ImageFixtures::discsOnGrey(), QStringLiteral("discs.png"));
    for (int run = 0; run < 10; ++run) {
        // Each run writes discs.png, and `writePNG` refuses to replace a file, so each needs a
        // folder of its own.
        const QString staging = path(QStringLiteral("staging-%1").arg(run));
        QDir().mkpath(staging);
        const RemoveBgJob job(fileItem(source), {}, std::nullopt, model);
        const JobOutput output = job.run(QUrl::fromLocalFile(staging), [](double) {}, CancelToken::none());
        // The point (20, 20) is plain grey, so a transparent pixel there shows that the mask was
        // really applied in this run.
        EXPECT_EQ(alphaAt(ImageFile::readStored(output.url.toLocalFile()), 20, 20), 0) << run;
    }
    // One load for ten separate jobs holds because they share the model and the default idle time
    // outlasts the gaps between them.
    EXPECT_EQ(loads.load(), 1);
    EXPECT_TRUE(model->isLoaded());
}

TEST_F(RemoveBackgroundFileTest, AnIdleModelIsReleasedAndLoadedAgainWhenNextNeeded)
{
    std::atomic<int> loads{0};
    const SubjectModel model(
        [&loads] {
            ++loads;
            return SubjectModel::Masker(notGrey);
        },
        std::chrono::milliseconds(20));
    const QImage photo = ImageFixtures::discsOnGrey();
    model.mask(photo, CancelToken::none());
    EXPECT_EQ(loads.load(), 1);
    // Released by the model's own keeper once idle: wait for it, without assuming how long it takes.
    QElapsedTimer waited;
    waited.start();
    // The limit of 30 seconds turns a model that is not released into a failed check instead of a
    // test that hangs.
    while (model.isLoaded() && waited.elapsed() < 30000)
        QThread::msleep(5);
    EXPECT_FALSE(model.isLoaded());
    model.mask(photo, CancelToken::none());
    // The second call finds the model released and has to run the loader again, which takes the
    // count from 1 to 2.
    EXPECT_EQ(loads.load(), 2);
    EXPECT_TRUE(model.isLoaded());
}

// A failed load leaves nothing loaded and is tried again by the next photo.
TEST_F(RemoveBackgroundFileTest, AFailedLoadIsTriedAgain)
{
    int loads = 0;
    const SubjectModel model(
        [&loads]() -> SubjectModel::Masker {
            // The count is raised before the comparison, so the first call throws and the second
            // returns a working masker.
            if (++loads == 1)
                throw ToolError(QStringLiteral("Pellovane couldn't load the background removal model."));
            return notGrey;
        },
        SubjectModel::defaultKeepIdle);
    EXPECT_EQ(errorSentence([&] { model.mask(ImageFixtures::discsOnGrey(), CancelToken::none()); }),
              QStringLiteral("Pellovane couldn't load the background removal model."));
    // If the failed load counted as loaded, the next photo would skip the loader and have no
    // masker to use.
    EXPECT_FALSE(model.isLoaded());
    EXPECT_EQ(model.mask(ImageFixtures::discsOnGrey(), CancelToken::none()).size(), QSize(640, 480));
    EXPECT_EQ(loads, 2);
}

// Everything below runs the real model: one load shared by the whole suite, as by one batch.
class RemoveBackgroundModelTest : public RemoveBackgroundFileTest {
protected:
    // Runs once before the suite's first test, so `SetUp` can rely on the pointer being set. The
    // model itself loads when a test first needs it, and the pointer is dropped after the last
    // one.
    static void SetUpTestSuite() { s_model = std::make_shared<SubjectModel>(); }
    static void TearDownTestSuite() { s_model.reset(); }
    void SetUp() override
    {
        // The sandbox is set up before the check for the model because GoogleTest still calls
        // `TearDown` for a test skipped here; only the test's body is left out.
        RemoveBackgroundFileTest::SetUp();
        if (!s_model->isAvailable())
            GTEST_SKIP() << "no background model or ONNX Runtime in this build (scripts/fetch-vision-models)";
    }

    // Runs one whole job and returns the picture it wrote. What holds for each successful run is
    // checked here, so the tests need only look at pixels: the progress steps, the file name, a
    // size above zero and the absence of metadata.
    QImage runJob(const QString &source, RemoveBgBackground background, std::optional<QSet<int>> keep)
    {
        // The counter gives each run a new folder, as repeated runs on one photo produce the same
        // file name.
        const QString staging = path(QStringLiteral("staging-%1").arg(++m_runs));
        QDir().mkpath(staging);
        RemoveBgOptions options;
        options.background = background;
        const RemoveBgJob job(fileItem(source), options, std::move(keep), s_model);
        QList<double> fractions;
        const JobOutput output =
            job.run(QUrl::fromLocalFile(staging), [&](double f) { fractions << f; }, CancelToken::none());
        // The exact list is compared, so adding or changing a progress step in the job means
        // changing it here too.
        EXPECT_EQ(fractions, (QList<double>{0.1, 1.0}));
        EXPECT_EQ(output.url.fileName(), RemoveBgJob::outputName(fileItem(source)));
        EXPECT_GT(output.byteSize, 0);
        EXPECT_EQ(ImageFixtures::exivTags(output.url.toLocalFile()).keys(), QStringList());
        // Brings the stored picture to one format, whether or not the file carries an alpha
        // channel.
        return ImageFile::readStored(output.url.toLocalFile()).convertToFormat(QImage::Format_ARGB32);
    }

    static std::shared_ptr<SubjectModel> s_model;
    int m_runs = 0;
};

std::shared_ptr<SubjectModel> RemoveBackgroundModelTest::s_model;

TEST_F(RemoveBackgroundModelTest, TwoDiscsAreTwoSubjectsAndKeepingOneDropsTheOther)
{
    // Detection is checked on its own first, because the job below picks a disc by the number it
    // gets here: 1 for the disc around (170, 240), 2 for the one around (480, 240).
    const BackgroundRemover::Detection detection =
        BackgroundRemover::detect(ImageFixtures::discsOnGrey(), *s_model, CancelToken::none());
    ASSERT_EQ(detection.instances.count(), 2);
    EXPECT_EQ(detection.instances.subjectAt(170, 240), 1); // the larger disc
    EXPECT_EQ(detection.instances.subjectAt(480, 240), 2);

    const QString source = photo(ImageFixtures::discsOnGrey(), QStringLiteral("discs.png"));
    const QImage onlyLarger = runJob(source, RemoveBgBackground::transparent, QSet<int>{1});
    ASSERT_EQ(onlyLarger.size(), QSize(640, 480));
    EXPECT_EQ(alphaAt(onlyLarger, 170, 240), 255);
    EXPECT_EQ(onlyLarger.pixelColor(170, 240), QColor(220, 40, 40));
    EXPECT_EQ(alphaAt(onlyLarger, 480, 240), 0);
    EXPECT_EQ(alphaAt(onlyLarger, 20, 20), 0);
    // This point lies between the two discs, where a loose mask would leave grey behind.
    EXPECT_EQ(alphaAt(onlyLarger, 325, 240), 0);

    // A set naming no subject keeps them all, as does no set.
    for (const std::optional<QSet<int>> &keep : {std::optional<QSet<int>>(QSet<int>{7}), std::optional<QSet<int>>()}) {
        const QImage all = runJob(source, RemoveBgBackground::transparent, keep);
        EXPECT_EQ(alphaAt(all, 170, 240), 255);
        EXPECT_EQ(alphaAt(all, 480, 240), 255);
        EXPECT_EQ(alphaAt(all, 20, 20), 0);
    }
}

TEST_F(RemoveBackgroundModelTest, SolidBackgroundsAreOpaqueEverywhere)
{
    const QString source = photo(ImageFixtures::discsOnGrey(), QStringLiteral("discs.png"));
    for (const RemoveBgBackground background : {RemoveBgBackground::white, RemoveBgBackground::black}) {
        const QImage placed = runJob(source, background, std::nullopt);
        bool opaque = true;
        // Both loops stop at the first pixel that is not opaque, so a later opaque one cannot
        // overwrite the result.
        for (int y = 0; y < placed.height() && opaque; ++y)
            for (int x = 0; x < placed.width() && opaque; ++x)
                opaque = alphaAt(placed, x, y) == 255;
        EXPECT_TRUE(opaque) << RemoveBgBackgrounds::toString(background).toStdString();
        EXPECT_EQ(placed.pixelColor(20, 20), *RemoveBgBackgrounds::color(background));
    }
}

TEST_F(RemoveBackgroundModelTest, AFlatGreyPhotoHasNoSubjectAndAFailedRunSaysSo)
{
    // A null picture is a processing error, kept apart from a valid photo in which no subject is
    // found.
    EXPECT_EQ(errorSentence([&] { BackgroundRemover::detect(QImage(), *s_model, CancelToken::none()); }),
              QStringLiteral("Pellovane couldn't process this image."));

    QImage flat(400, 300, QImage::Format_RGB32);
    // The same grey that surrounds the discs, now with nothing on it.
    flat.fill(QColor(128, 128, 128));
    const QString source = photo(flat, QStringLiteral("flat.png"));
    EXPECT_THROW(BackgroundRemover::removeBackground(QUrl::fromLocalFile(source),
                                                     QUrl::fromLocalFile(path(QStringLiteral("flat-out.png"))), {},
                                                     std::nullopt, *s_model, CancelToken::none()),
                 NoSubjectError);
    // The error comes before anything is written, so no empty or partial PNG is left at the
    // target.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("flat-out.png"))));
}

} // namespace
