// The strip controls as widgets: selections go out through signals only, a disabled tile row takes no clicks,
// and optional parts disappear when absent.

#include "UI/Strips/GlassSegmented.h"
#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/StripChip.h"
#include "UI/Strips/StripFigure.h"
#include "UI/Strips/StripProgress.h"

#include "UI/Components/ProgressTrack.h"

#include "DesignSystem/Kit/Label.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The second title is written as markup on purpose, to show that it is displayed literally and not
// interpreted.
QList<PresetTile> tiles()
{
    return {{QStringLiteral("mail"), QStringLiteral("doc"), QStringLiteral("Email"), QStringLiteral("Under 25 MB")},
            {QStringLiteral("chat"), QStringLiteral("film"), QStringLiteral("<b>Chat</b>"), QStringLiteral("16 MB")}};
}

// Tiles are found by object name, built from the tile's id; the result is null when no such child
// exists.
QAbstractButton *tile(const QWidget &row, const char *id)
{
    return row.findChild<QAbstractButton *>(QStringLiteral("presetTiles.") + QLatin1String(id));
}

TEST(PresetTiles, AClickAsksForTheTileAndOnlyTheModelSelects)
{
    PresetTiles row(tiles(), QStringLiteral("mail"));
    row.show();
    QSignalSpy selected(&row, &PresetTiles::selected);
    QAbstractButton *chat = tile(row, "chat");
    ASSERT_NE(chat, nullptr);
    // The click must only announce the wish. If the tile checked itself as buttons usually do, the
    // row could show a choice the model has refused.
    QTest::mouseClick(chat, Qt::LeftButton, {}, chat->rect().center());
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("chat"));
    // The click alone selects nothing; the owner's answer does.
    EXPECT_TRUE(tile(row, "mail")->isChecked());
    EXPECT_FALSE(chat->isChecked());
    row.setSelection(QStringLiteral("chat"));
    EXPECT_TRUE(chat->isChecked());
    EXPECT_FALSE(tile(row, "mail")->isChecked());
    // An id that no tile has is accepted and leaves the whole row unchecked, rather than keeping
    // the previous tile.
    row.setSelection(QStringLiteral("nothing"));
    EXPECT_FALSE(chat->isChecked());
    EXPECT_FALSE(tile(row, "mail")->isChecked());

    // Title and detail as written, also when they look like markup.
    QTextDocument tip;
    // Tooltips may be read as rich text, so the tip is parsed as HTML and compared as plain text:
    // unescaped tags would be swallowed here. The accessible name is not parsed, so it must hold
    // the title unescaped.
    tip.setHtml(chat->toolTip());
    EXPECT_EQ(tip.toPlainText(), QStringLiteral("<b>Chat</b> · 16 MB"));
    EXPECT_EQ(chat->accessibleName(), QStringLiteral("<b>Chat</b>, 16 MB"));
}

TEST(PresetTiles, ADisabledRowIgnoresClicksAndLooksTheSame)
{
    PresetTiles row(tiles(), QStringLiteral("mail"), false);
    row.resize(row.sizeHint());
    row.show();
    // Taken while the tiles are disabled, at a fixed size. After enabling, the second picture must
    // match it in every pixel, so any greyed-out style would fail the comparison.
    const QImage before = row.grab().toImage();
    QSignalSpy selected(&row, &PresetTiles::selected);
    QAbstractButton *chat = tile(row, "chat");
    QTest::mouseClick(chat, Qt::LeftButton, {}, chat->rect().center());
    EXPECT_TRUE(selected.isEmpty());
    row.setTilesEnabled(true);
    EXPECT_EQ(row.grab().toImage(), before);
}

TEST(GlassSegmented, AClickAsksForTheOptionAndTheSelectionComesBack)
{
    GlassSegmented control({{QStringLiteral("mp4"), QStringLiteral("MP4"), {}}, {QStringLiteral("mov"), QStringLiteral("MOV"), {}}},
                           QStringLiteral("mp4"));
    control.show();
    QSignalSpy selected(&control, &GlassSegmented::selected);
    QAbstractButton *mov = control.segment(QStringLiteral("mov"));
    ASSERT_NE(mov, nullptr);
    EXPECT_EQ(mov->height(), 38);
    QTest::mouseClick(mov, Qt::LeftButton, {}, mov->rect().center());
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("mov"));
    EXPECT_TRUE(control.segment(QStringLiteral("mp4"))->isChecked());
    control.setSelection(QStringLiteral("mov"));
    EXPECT_TRUE(mov->isChecked());
    EXPECT_FALSE(control.segment(QStringLiteral("mp4"))->isChecked());
    // The count still stands at 1 from the click. Were setSelection to emit as well, an owner that
    // answers the signal by setting the selection would be called again by its own answer.
    EXPECT_EQ(selected.size(), 1) << "setting the selection is silent";
}

TEST(StripChip, RunsItsActionAndShowsTheModelsState)
{
    int runs = 0;
    StripChip chip(QStringLiteral("Keep audio"), QStringLiteral("speaker.wave.2"), false, [&runs] { ++runs; });
    chip.show();
    // The action runs once, yet the chip stays off: its state changes through setOn, when the
    // owner reports the new value.
    QTest::mouseClick(&chip, Qt::LeftButton, {}, chip.rect().center());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(chip.isOn());
    chip.setOn(true);
    EXPECT_TRUE(chip.isOn());
}

TEST(StripFigure, ShowsTheCaptionOnlyWhenGiven)
{
    StripFigure bare(QStringLiteral("Result"), QStringLiteral("~12 MB"));
    // The figure itself is never shown, so isVisible would be false for both captions; isVisibleTo
    // asks whether the caption would appear along with its parent. The accessible name likewise
    // gains a third part only when a caption exists.
    EXPECT_FALSE(bare.captionLabel()->isVisibleTo(&bare));
    EXPECT_EQ(bare.accessibleName(), QStringLiteral("Result, ~12 MB"));
    StripFigure full(QStringLiteral("Result"), QStringLiteral("~12 MB"), QStringLiteral("from 86 MB"));
    EXPECT_TRUE(full.captionLabel()->isVisibleTo(&full));
    EXPECT_EQ(full.accessibleName(), QStringLiteral("Result, ~12 MB, from 86 MB"));
}

TEST(StripProgress, TrailingTextIsOptionalAndTheTrackTakesTheFraction)
{
    StripProgress progress({QStringLiteral("13%"), QStringLiteral("done"), std::nullopt, 0.125});
    auto *trailing = progress.findChild<pv::Label *>(QStringLiteral("stripProgress.trailing"));
    auto *track = progress.findChild<ProgressTrack *>(QStringLiteral("stripProgress.track"));
    ASSERT_NE(trailing, nullptr);
    ASSERT_NE(track, nullptr);
    EXPECT_FALSE(trailing->isVisibleTo(&progress));
    EXPECT_DOUBLE_EQ(track->fraction(), 0.125);
    EXPECT_EQ(track->height(), 8);
    // Both pointers found above are used again after this call, so the new values have to go into
    // the existing children; rebuilding them would leave the pointers dangling. The NaN fraction
    // checks that a share that cannot be computed draws an empty track.
    progress.setValues({QStringLiteral("0%"), QStringLiteral("done"), QStringLiteral("About 1:35 left"),
                        std::numeric_limits<double>::quiet_NaN()});
    EXPECT_TRUE(trailing->isVisibleTo(&progress));
    EXPECT_EQ(trailing->text(), QStringLiteral("About 1:35 left"));
    EXPECT_EQ(ProgressTrack::drawnFraction(track->fraction()), 0);
}

} // namespace
