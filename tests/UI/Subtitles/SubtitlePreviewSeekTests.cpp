// The subtitle preview's scrubber: every change the person makes (a key, a value set by assistive technology)
// seeks and is heard as the user's seek, while the playhead the model moves only redraws the knob.

#include "UI/Subtitles/SubtitlePreview.h"

#include "Util/ThumbnailCache.h"

#include "Support/TestSandbox.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSlider>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SubtitlePreviewSeek : public TestSandbox {
protected:
    void TearDown() override
    {
        cache.cancelAll();
        pool.waitForDone();
        TestSandbox::TearDown();
    }

    /// A preview of an 8-second clip whose file is missing (no player: the playhead is the scrubber's alone),
    /// with "hello there" from 1 s to 2 s and "the end" from 7 s on.
    std::unique_ptr<SubtitlePreview> makePreview()
    {
        auto preview = std::make_unique<SubtitlePreview>(
            cache, SubtitlePreview::Spec{QUrl::fromLocalFile(path(QStringLiteral("gone.mp4"))), std::nullopt, 8.0, {},
                                         [this](double seconds) { told << seconds; }, {}, [this] { ++userSeeks; }});
        preview->setCaptions({{QUuid::createUuid(), 1.0, 2.0, QStringLiteral("hello there")},
                              {QUuid::createUuid(), 7.0, 9.0, QStringLiteral("the end")}});
        preview->resize(640, 480);
        preview->show();
        return preview;
    }

    static QSlider *scrubber(SubtitlePreview &preview)
    {
        return preview.findChild<QSlider *>(QStringLiteral("subtitlePreview.scrubber"));
    }

    QThreadPool pool;
    ThumbnailCache cache{pool};
    QList<double> told;
    int userSeeks = 0;
};

struct UserChange {
    const char *how;
    std::function<void(QSlider *)> apply;
    double seconds;
    QString caption;
};

TEST_F(SubtitlePreviewSeek, EveryUserChangeOfTheScrubberSeeksToIt)
{
    const QList<UserChange> changes = {
        {"a value set by assistive technology",
         [](QSlider *slider) {
             QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(slider);
             ASSERT_NE(accessible, nullptr);
             ASSERT_NE(accessible->valueInterface(), nullptr);
             accessible->valueInterface()->setCurrentValue(1500);
         },
         1.5, QStringLiteral("hello there")},
        {"the End key",
         [](QSlider *slider) {
             slider->setFocus();
             QTest::keyClick(slider, Qt::Key_End);
         },
         8.0, QStringLiteral("the end")},
    };
    for (const UserChange &change : changes) {
        SCOPED_TRACE(change.how);
        told.clear();
        userSeeks = 0;
        const std::unique_ptr<SubtitlePreview> preview = makePreview();
        QSlider *slider = scrubber(*preview);
        ASSERT_NE(slider, nullptr);
        change.apply(slider);
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->playhead() == change.seconds; }, 2000))
            << "the playhead stays at " << preview->playhead();
        EXPECT_EQ(slider->value(), int(change.seconds * 1000));
        EXPECT_GE(userSeeks, 1);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_DOUBLE_EQ(told.last(), change.seconds);
        ASSERT_TRUE(preview->shownCaption());
        EXPECT_EQ(preview->shownCaption()->text, change.caption);
    }
}

TEST_F(SubtitlePreviewSeek, ThePlayheadTheModelMovesIsNotAUserSeek)
{
    const std::unique_ptr<SubtitlePreview> preview = makePreview();
    QSlider *slider = scrubber(*preview);
    ASSERT_NE(slider, nullptr);
    // The first request is the model's state when the preview was built; the second one moves the playhead.
    preview->setSeekRequest(1, 0.0);
    preview->setSeekRequest(2, 1.25);
    EXPECT_DOUBLE_EQ(preview->playhead(), 1.25);
    EXPECT_EQ(slider->value(), 1250);
    ASSERT_TRUE(preview->shownCaption());
    EXPECT_EQ(preview->shownCaption()->text, QStringLiteral("hello there"));
    EXPECT_EQ(userSeeks, 0);
}

} // namespace
