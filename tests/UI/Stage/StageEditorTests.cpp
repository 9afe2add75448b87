// The stage editor's card shares its height out among its content: a line added over a preview that can give
// up height (a wrapping note, as two listed files bring) takes its height from the preview, so the controls
// under it stay in sight; only content that cannot fit even at its least makes the card scroll.

#include "UI/Stage/StageEditor.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

/// A preview: as high as its picture where there is room, down to 64 px where there is not.
class YieldingPreview final : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {600, 300}; }
    QSize minimumSizeHint() const override { return {0, 64}; }
};

struct CardCase {
    const char *name;
    int height;   ///< the editor's height
    bool note;    ///< a wrapping note over the preview
    bool scrolls; ///< the content cannot fit even at its least
};

void PrintTo(const CardCase &c, std::ostream *out) { *out << c.name; }

class StageEditorFit : public ::testing::TestWithParam<CardCase> {};

TEST_P(StageEditorFit, ALineOverThePreviewTakesItsHeightFromThePreview)
{
    const CardCase &c = GetParam();
    YieldingPreview *preview = nullptr;
    StageNote *note = nullptr;
    QPushButton *control = nullptr;
    StageEditor editor([&](QWidget *frame) {
        auto *content = new QWidget(frame);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        if (c.note) {
            note = new StageNote(QStringLiteral("GIFs are made one clip at a time, using a clip with a rather long "
                                                "name that wraps onto a second line.mp4."),
                                 QStringLiteral("info.circle"), content);
            column->addWidget(note);
        }
        preview = new YieldingPreview(content);
        preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        column->addWidget(preview);
        control = new QPushButton(QStringLiteral("Set end"), content);
        column->addWidget(control);
        column->addStretch(1);
        return content;
    }, 520);
    editor.resize(600, c.height);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QScrollArea *card = editor.scrollArea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->height() > 0 && control->height() > 0; }, 5000));
    QCoreApplication::processEvents();

    const QRect controlInCard(control->mapTo(card->viewport(), QPoint(0, 0)), control->size());
    if (!c.scrolls) {
        EXPECT_EQ(card->verticalScrollBar()->maximum(), 0) << "the card scrolls";
        EXPECT_TRUE(card->viewport()->rect().contains(controlInCard));
        EXPECT_GE(preview->height(), 64);
    } else {
        EXPECT_GT(card->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(preview->height(), 64);
    }
    // Nothing overlaps, whatever the room: the note whole above the preview, the control under it.
    if (note) {
        EXPECT_GE(note->height(), note->heightForWidth(note->width()));
        EXPECT_LE(note->geometry().bottom(), preview->geometry().top());
    }
    EXPECT_LE(preview->geometry().bottom(), control->geometry().top());
}

INSTANTIATE_TEST_SUITE_P(Cards, StageEditorFit,
                         ::testing::Values(CardCase{"RoomyWithANote", 600, true, false},
                                           CardCase{"ShortWithANote", 260, true, false},
                                           CardCase{"ShortWithoutANote", 200, false, false},
                                           CardCase{"TooShortWithANote", 150, true, true}),
                         [](const ::testing::TestParamInfo<CardCase> &info) { return std::string(info.param.name); });

} // namespace
