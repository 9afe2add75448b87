/*
 * Checks that the list delegate can stand in for the row widget: it paints the same pixels, takes
 * the same height and reacts to the same remove circle, and it asks for thumbnails by what is in
 * view. The tests give the delegate a function from model index to FileRowSpec, so the model
 * supplies rows but no data. Thumbnail work runs on the fixture's pool through the fixture's
 * cache, and results come back while the event loop runs, which is why the tests wait with
 * qWaitFor instead of blocking.
 */
#include "UI/Components/FileRow.h"
#include "UI/Components/FileRowDelegate.h"

#include "Platform/Core/CancelToken.h"
#include "Util/ThumbnailCache.h"

#include "Support/ImageFixtures.h"
#include "Support/TestSandbox.h"

#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <QThreadPool>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

class FileRowDelegateTest : public TestSandbox {
protected:
    // The body runs before the members and the TestSandbox base are destroyed. Requests are
    // cancelled first and the pool is then waited for, so no pool thread is still at work when the
    // cache goes away.
    ~FileRowDelegateTest() override
    {
        cache.cancelAll();
        pool.waitForDone();
    }

    /// A picture file whose thumbnail is already in the cache, so both painters show it at once.
    QUrl cachedPicture()
    {
        const QString file = path(QStringLiteral("beach.png"));
        EXPECT_TRUE(ImageFixtures::discsOnGrey().save(file));
        const QUrl url = QUrl::fromLocalFile(file);
        // Uses the delegate's own request size, because a cache lookup takes the size along with
        // the url.
        const auto future = cache.image(url, FileRowDelegate::requestSize);
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10'000));
        return url;
    }

    static QImage blank(QSize size)
    {
        // A new QImage has undefined pixels. Without the fill, two images could differ where
        // nothing was painted.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }

    // Declared before the cache, which is built on it: members are destroyed in reverse order, so
    // the cache goes first.
    QThreadPool pool;
    ThumbnailCache cache{pool};
};

TEST_F(FileRowDelegateTest, PaintsTheSamePixelsAsTheRowWidget)
{
    const QUrl picture = cachedPicture();
    const auto item = [&](FileKind kind, const QUrl &url) { return FileItem(QUuid::createUuid(), url, kind, 3'400'000); };
    const QUrl missing = QUrl::fromLocalFile(QStringLiteral("/nowhere/interview-with-a-long-name-on-the-terrace.mp4"));
    // One row for each of four job states: pending with a cached thumbnail, an estimate and a
    // remove callback, running with time left, done with an output size, and failed with a long
    // message.
    const QList<FileRowSpec> specs{
        {item(FileKind::image, picture), JobState::pending(), std::nullopt, 1'200'000, [] {}},
        {item(FileKind::video, missing), JobState::running(0.42), 59.5, std::nullopt, {}},
        {item(FileKind::pdf, missing), JobState::done({{}, 412'000}), std::nullopt, std::nullopt, {}},
        {item(FileKind::document, missing),
         JobState::failed(QStringLiteral("The file could not be read: its contents are damaged beyond repair.")),
         std::nullopt, std::nullopt, {}},
    };
    QStandardItemModel model(int(specs.size()), 1);
    QListView view;
    view.setModel(&model);
    FileRowDelegate delegate(cache, &view, [&](const QModelIndex &index) { return specs.at(index.row()); });

    for (int row = 0; row < specs.size(); ++row) {
        FileRow widget(cache, specs.at(row));
        widget.resize(600, widget.sizeHint().height());
        QImage fromWidget = blank(widget.size());
        // DrawChildren without DrawWindowBackground leaves the widget's background out, so both
        // images hold row content over transparency.
        widget.render(&fromWidget, {}, {}, QWidget::DrawChildren);

        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), widget.size());
        option.widget = &view;
        // Enabled is the only state set, with no hover or selection, to match a widget the pointer
        // has not entered.
        option.state = QStyle::State_Enabled;
        EXPECT_EQ(delegate.sizeHint(option, model.index(row, 0)).height(), widget.height()) << row;
        QImage fromDelegate = blank(widget.size());
        {
            // The inner scope ends the painter before the image is compared.
            QPainter painter(&fromDelegate);
            delegate.paint(&painter, option, model.index(row, 0));
        }
        EXPECT_TRUE(fromWidget == fromDelegate) << "row " << row << " is painted differently by the delegate";
    }
}

TEST_F(FileRowDelegateTest, ThumbnailsLoadForRowsInViewAndAreDroppedWhenTheyScrollOut)
{
    QList<FileRowSpec> specs;
    for (int i = 0; i < 60; ++i) {
        const QString file = path(QStringLiteral("picture-%1.png").arg(i));
        ASSERT_TRUE(ImageFixtures::uprightPicture().save(file));
        specs.append({FileItem(QUuid::createUuid(), QUrl::fromLocalFile(file), FileKind::image, 1000), {}, {}, {}, {}});
    }
    // The pool's one thread is busy until released, so every request waits in its queue.
    pool.setMaxThreadCount(1);
    CancelToken release;
    // Queued before the view is shown, so it takes the single thread ahead of the thumbnail
    // requests.
    pool.start([&release] { release.waitFor(std::chrono::seconds(60)); });
    QStandardItemModel model(int(specs.size()), 1);
    QListView view;
    view.setModel(&model);
    FileRowDelegate delegate(cache, &view, [&](const QModelIndex &index) { return specs.at(index.row()); });
    view.setItemDelegate(&delegate);
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.requestsStarted() > 0; }, 10'000));
    EXPECT_LE(delegate.requestsStarted(), 8) << "only the rows in view ask for thumbnails";

    view.scrollToBottom();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.requestsStarted() > 8; }, 10'000)) << "the rows now in view ask";
    // No request can finish while the thread is held. More than 8 have been started by now, so 8
    // or fewer pending means that earlier ones were given up, not completed.
    EXPECT_LE(delegate.requestsPending(), 8) << "the rows scrolled out stopped waiting";
    release.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.requestsPending() == 0; }, 20'000));
    pool.waitForDone();
    // Handles any events that the last pool work posted to this thread before the cache is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(cache.cached(specs.first().file.url, FileRowDelegate::requestSize).has_value())
        << "a dropped request never decodes";
    EXPECT_TRUE(cache.cached(specs.last().file.url, FileRowDelegate::requestSize).has_value());
    EXPECT_LT(delegate.requestsStarted(), 20) << "rows scrolled past are never asked for";
}

TEST_F(FileRowDelegateTest, AClickInsideTheRemoveCircleRemovesTheRow)
{
    int removed = 0;
    const FileRowSpec spec{FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/nowhere/a.mp4")),
                                    FileKind::video, 1000),
                           JobState::pending(), std::nullopt, std::nullopt, [&] { ++removed; }};
    QStandardItemModel model(1, 1);
    QListView view;
    view.setModel(&model);
    FileRowDelegate delegate(cache, &view, [&](const QModelIndex &) { return spec; });
    view.setItemDelegate(&delegate);
    view.resize(600, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The rectangle is in viewport coordinates, so the geometry computed from it can be clicked
    // directly on the viewport.
    const QRect rowRect = view.visualRect(model.index(0, 0));
    const QRectF circle = FileRowGeometry::of(FileRowContent::from(spec), rowRect).remove;
    // One point in from the corner of the circle's bounding square. For a circle wider than about
    // 7 points, that spot lies beyond the radius.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, circle.topLeft().toPoint() + QPoint(1, 1));
    EXPECT_EQ(removed, 0) << "the square's corner is outside the circle";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, circle.center().toPoint());
    EXPECT_EQ(removed, 1);
}

} // namespace
