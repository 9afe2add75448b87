/*
 * Checks how a thumbnail widget loads, keeps and drops its picture, and how it paints a tinted
 * tile where no picture covers it. The tests share a fixture with a one-thread pool and a cache
 * over it: a paint starts the load, the pool runs it, and the result reaches the view as the event
 * loop turns. Tests that need a load to stay queued block the pool's thread before the first paint
 * and release it once the view has moved on. Colours are read from the view's image or from an
 * off-screen rendering.
 */
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/CatalogueColors.h"

#include "DesignSystem/Tokens/Palette.h"
#include "Util/ThumbnailCache.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A cache over its own one-thread pool, which a test may hold busy to keep loads queued.
struct MediaThumbnailTest : ::testing::Test {
    // Declared ahead of the cache that is built on it, so it is destroyed after the cache.
    QThreadPool pool;
    ThumbnailCache cache{pool};
    QTemporaryDir dir;

    MediaThumbnailTest() { pool.setMaxThreadCount(1); }
    // Runs before the members are destroyed: queued loads are cancelled, then a running one is
    // waited for, so none still reads from `dir` when the folder is removed.
    ~MediaThumbnailTest() override
    {
        cache.cancelAll();
        pool.waitForDone();
    }

    QUrl picture(const QString &name, QColor colour, QSize size = {64, 64})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(image.save(path));
        return QUrl::fromLocalFile(path);
    }

    /// Holds the pool's only thread until the returned semaphore is released.
    std::shared_ptr<QSemaphore> holdPool()
    {
        // Shared with the queued task, so the semaphore lives until both the task and the test
        // have let go of it.
        auto gate = std::make_shared<QSemaphore>();
        pool.start([gate] { gate->acquire(); });
        return gate;
    }
};

/// The view drawn over a transparent background, so tile colours read as painted.
QImage rendered(MediaThumbnail &view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawWindowBackground is left out of the flags; with it the widget's own background would
    // fill the transparent image.
    view.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

/// Compared premultiplied: faint colours lose precision in their colour channels only.
bool near(QColor a, QColor b)
{
    // At an alpha of 31, a red of 200 premultiplies to about 24, so a rounding error in the faint
    // colour shrinks with it and a gap of 2 per channel is enough.
    const QRgb x = qPremultiply(a.rgba()), y = qPremultiply(b.rgba());
    return std::abs(qRed(x) - qRed(y)) <= 2 && std::abs(qGreen(x) - qGreen(y)) <= 2 &&
           std::abs(qBlue(x) - qBlue(y)) <= 2 && std::abs(qAlpha(x) - qAlpha(y)) <= 2;
}

// `repaint` paints before it returns, so a load that starts on paint has been asked for when the
// caller goes on. The pixel checks count on the 80 by 80 size, which puts the middle at (40, 40).
void showAndPaint(MediaThumbnail &view)
{
    view.resize(80, 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.repaint();
}

TEST_F(MediaThumbnailTest, PdfWithoutUrlShowsTintedTileWithSymbolAndNeverLoads)
{
    MediaThumbnail view(cache, {std::nullopt, FileKind::pdf});
    showAndPaint(view);
    EXPECT_FALSE(view.isLoading());
    EXPECT_FALSE(view.image());

    const QImage image = rendered(view);
    const QColor tint = Palette::fill(CatalogueColors::tint(FileKind::pdf));
    EXPECT_NEAR(tint.alphaF(), 0.12, 0.005);
    EXPECT_TRUE(near(image.pixelColor(40, 6), tint)) << image.pixelColor(40, 6).name(QColor::HexArgb).toStdString();
    // The symbol stays inside its 20-px box in the middle.
    EXPECT_TRUE(near(image.pixelColor(40, 40 - 12), tint));
    EXPECT_TRUE(near(image.pixelColor(40, 40 + 12), tint));
    bool symbolDrawn = false;
    // The box spans 30 to 49 both ways, and the first pixel off the tint ends the scan. Rows 28
    // and 52, checked above, lie just outside it.
    for (int y = 30; y < 50 && !symbolDrawn; ++y)
        for (int x = 30; x < 50 && !symbolDrawn; ++x)
            symbolDrawn = !near(image.pixelColor(x, y), tint);
    EXPECT_TRUE(symbolDrawn);
}

TEST_F(MediaThumbnailTest, LoadsOnFirstPaintAndACachedThumbnailShowsAtOnce)
{
    const QUrl url = picture(QStringLiteral("red"), Qt::red);
    {
        MediaThumbnail view(cache, {url, FileKind::image});
        EXPECT_FALSE(view.image());
        EXPECT_FALSE(view.isLoading()); // nothing before the first paint
        showAndPaint(view);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.image().has_value(); }, 10000));
        EXPECT_EQ(view.image()->pixelColor(5, 5), QColor(Qt::red));
        EXPECT_TRUE(near(rendered(view).pixelColor(40, 40), Qt::red));
    }
    // The first view is gone and no paint or event loop run comes before the check, so the picture
    // has to come from the cache.
    MediaThumbnail again(cache, {url, FileKind::image, 6, MediaThumbnail::ContentMode::fill, Qt::AlignCenter, 100});
    ASSERT_TRUE(again.image()); // same size bucket: in the first frame
    EXPECT_EQ(again.image()->pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(MediaThumbnailTest, FileWithoutThumbnailKeepsWhatIsShown)
{
    MediaThumbnail view(cache, {picture(QStringLiteral("blue"), Qt::blue), FileKind::image});
    showAndPaint(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.image().has_value(); }, 10000));

    QFile notAPicture(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();
    // One file exists but holds no picture, the other does not exist; neither may replace the blue
    // one.
    for (const QUrl &url : {QUrl::fromLocalFile(notAPicture.fileName()), QUrl::fromLocalFile(dir.filePath("gone.png"))}) {
        view.setUrl(url);
        // Loading starts with a paint, so without this the wait could end before the load began.
        // The old picture stays throughout, which leaves `isLoading` as the sign that the attempt
        // is over.
        view.repaint();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isLoading(); }, 10000));
        ASSERT_TRUE(view.image());
        EXPECT_EQ(view.image()->pixelColor(5, 5), QColor(Qt::blue)) << url.toString().toStdString();
    }
    // Hidden and shown again: it tries again and still keeps the picture.
    view.hide();
    showAndPaint(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isLoading(); }, 10000));
    EXPECT_EQ(view.image()->pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(MediaThumbnailTest, OnlyTheCurrentFilesResultIsApplied)
{
    const QUrl first = picture(QStringLiteral("first"), Qt::red);
    const QUrl second = picture(QStringLiteral("second"), Qt::green);
    MediaThumbnail view(cache, {first, FileKind::image});
    // Taken before the first paint, so the load of `first` is still queued when the URL changes.
    const auto gate = holdPool();
    showAndPaint(view);
    ASSERT_TRUE(view.isLoading());
    view.setUrl(second);
    view.repaint();
    QCoreApplication::processEvents(); // the dropped request's cancellation arrives
    gate->release();

    ASSERT_TRUE(QTest::qWaitFor([&] { return view.image().has_value(); }, 10000));
    EXPECT_EQ(view.image()->pixelColor(5, 5), QColor(Qt::green));
    // Lets any late result be delivered, so that a red picture arriving after the green one would
    // show.
    pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.image()->pixelColor(5, 5), QColor(Qt::green));
    EXPECT_FALSE(cache.cached(first, 320)); // the dropped request never decoded
}

TEST_F(MediaThumbnailTest, HidingDropsAQueuedLoad)
{
    const QUrl url = picture(QStringLiteral("queued"), Qt::red);
    MediaThumbnail view(cache, {url, FileKind::image});
    const auto gate = holdPool();
    showAndPaint(view);
    ASSERT_TRUE(view.isLoading());
    view.hide();
    EXPECT_FALSE(view.isLoading());
    QCoreApplication::processEvents();
    // Opened after the hide: a load that was still queued would now run and leave its picture in
    // the view or the cache.
    gate->release();
    pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.image());
    EXPECT_FALSE(cache.cached(url, 320));
}

struct ModeCase {
    MediaThumbnail::ContentMode mode;
    bool topIsTint; // a wide picture in a square tile
};

class ThumbnailContentMode : public MediaThumbnailTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ThumbnailContentMode, WidePictureInSquareTile)
{
    const QUrl url = picture(QStringLiteral("wide"), Qt::red, {160, 40});
    MediaThumbnail view(cache, {url, FileKind::video, 6, GetParam().mode});
    showAndPaint(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.image().has_value(); }, 10000));
    const QImage image = rendered(view);
    // Fitted, the 160 by 40 picture shrinks to 80 by 20 and covers rows 30 to 49, so row 10 shows
    // the tint. Filling, it grows to 320 by 80 and covers row 10 in red.
    EXPECT_EQ(near(image.pixelColor(40, 10), Palette::fill(CatalogueColors::tint(FileKind::video))), GetParam().topIsTint)
        << image.pixelColor(40, 10).name(QColor::HexArgb).toStdString() << " image " << view.image()->width() << "x" << view.image()->height();
    EXPECT_TRUE(near(image.pixelColor(40, 40), Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the corners stay rounded
}

INSTANTIATE_TEST_SUITE_P(Modes, ThumbnailContentMode,
                         ::testing::Values(ModeCase{MediaThumbnail::ContentMode::fit, true},
                                           ModeCase{MediaThumbnail::ContentMode::fill, false}));

} // namespace
