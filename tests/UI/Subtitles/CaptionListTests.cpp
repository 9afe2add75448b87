// The caption list: with hundreds of captions the painted rows and the live row must sit exactly where measuring
// every caption at once puts them, with only one row a widget; and what the painted rows must still do as the
// widget rows did: read to a screen reader, take clicks, show search matches, pause following while dragged.

#include "UI/Subtitles/SubtitlesScreensFixture.h"

#include "App/ToolModels/SubtitlesModel.h"
#include "Model/ToolIds.h"
#include "UI/Subtitles/CaptionListModel.h"
#include "UI/Subtitles/CaptionRowLook.h"

#include "UI/AccessibilityWalk.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class CaptionListTest : public SubtitlesScreensTest {
protected:
    /// `count` sentences two seconds apart; every third a long one that wraps to two lines.
    static QList<TranscribedWord> sentences(int count)
    {
        QList<TranscribedWord> words;
        for (int i = 0; i < count; ++i) {
            const double t = i * 2.0;
            const QStringList said = i % 3 == 0
                ? QStringList{QStringLiteral("somewhere"), QStringLiteral("beyond"), QStringLiteral("the"),
                              QStringLiteral("hills"), QStringLiteral("we"), QStringLiteral("walked"),
                              QStringLiteral("together"), QString::number(i) + QLatin1Char('.')}
                : QStringList{QStringLiteral("line"), QString::number(i) + QLatin1Char('.')};
            for (qsizetype w = 0; w < said.size(); ++w)
                words << TranscribedWord(said[w], t + w * 0.15, t + (w + 1) * 0.15);
        }
        return words;
    }

    /// Where every caption's row starts, measured all at once, plus the end.
    QList<int> expectedOffsets() const
    {
        const QList<Caption> &captions = model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->captions();
        const int width = list()->viewport()->width();
        QList<int> offsets{0};
        for (const Caption &caption : captions)
            offsets << offsets.last()
                           + CaptionRowLook::heightFor(caption.text, width, model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->selectedCaptionID() == caption.id)
                           + CaptionList::spacing;
        return offsets;
    }

    /// Every row sits at its caption's measured place, the live row's widget included.
    void expectRowsInPlace(const QList<int> &offsets) const
    {
        const int width = list()->viewport()->width();
        const int scrolled = list()->verticalScrollBar()->value();
        const qsizetype count = model->toolModel<SubtitlesModel>(ToolIds::videoSubtitles)->captions().size();
        for (qsizetype index = 0; index < count; ++index) {
            const QRect place = list()->visualRect(list()->rows()->index(int(index)));
            const int spacing = index + 1 < count ? CaptionList::spacing : 0;
            ASSERT_EQ(place.translated(0, scrolled),
                      QRect(0, offsets[index], width, offsets[index + 1] - offsets[index] - CaptionList::spacing + spacing))
                << "caption " << index;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<CaptionRow *> made = list()->findChildren<CaptionRow *>();
        ASSERT_EQ(made.size(), 1);
        const QModelIndex live = list()->rows()->indexOf(made.first()->caption().id);
        ASSERT_TRUE(live.isValid());
        EXPECT_EQ(made.first()->geometry().translated(0, scrolled),
                  QRect(0, offsets[live.row()], width, offsets[live.row() + 1] - offsets[live.row()] - CaptionList::spacing));
    }
};

TEST_F(CaptionListTest, RowsAndContentMatchMeasuringEveryCaptionAtOnce)
{
    constexpr int count = 300;
    speak(FakeTranscriber::says(sentences(count), QStringLiteral("English")));
    open(QStringLiteral("video.subtitles"));
    dropFiles({clip(QStringLiteral("talk.mp4"), 8.0)});
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().phase() == SubtitlesPhase::ready(); }, 10000));
    settle();
    ASSERT_EQ(subs().captions().size(), count);
    ASSERT_TRUE(subs().captions().at(0).text.contains(u'\n')) << "the fixture must have two-line captions";
    CaptionList *captions = list();

    QList<int> offsets = expectedOffsets();
    expectRowsInPlace(offsets);
    ASSERT_TRUE(QTest::qWaitFor([&] { return captions->contentHeight() == offsets.last() - CaptionList::spacing; }, 5000))
        << "the content's height once every row is measured: " << captions->contentHeight();

    // A caption far down: centred where the measured rows put it.
    const QUuid far = subs().captions().at(count - 40).id;
    captions->scrollTo(far);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !captions->isGliding(); }, 2000));
    settle();
    EXPECT_EQ(captions->offsetOf(far), offsets[count - 40]);
    EXPECT_EQ(captions->verticalScrollBar()->value(), captions->centredValue(far));
    expectRowsInPlace(offsets);

    // Selecting a row there makes it taller: the list stays where it was scrolled and the rows move to match.
    const int value = captions->verticalScrollBar()->value();
    subs().setSelectedCaptionID(far);
    settle();
    EXPECT_EQ(captions->verticalScrollBar()->value(), value);
    offsets = expectedOffsets();
    expectRowsInPlace(offsets);
    ASSERT_TRUE(QTest::qWaitFor([&] { return captions->contentHeight() == offsets.last() - CaptionList::spacing; }, 5000));
}

/// Whether `shown` is `wanted` as far as rounding allows.
bool looksLike(const QColor &shown, const QColor &wanted)
{
    return std::abs(shown.red() - wanted.red()) <= 4 && std::abs(shown.green() - wanted.green()) <= 4
           && std::abs(shown.blue() - wanted.blue()) <= 4;
}

/// `fill` laid over `under`.
QColor over(const QColor &fill, const QColor &under)
{
    const double a = fill.alphaF();
    return QColor::fromRgbF(float(fill.redF() * a + under.redF() * (1 - a)), float(fill.greenF() * a + under.greenF() * (1 - a)),
                            float(fill.blueF() * a + under.blueF() * (1 - a)));
}

TEST_F(CaptionListTest, RowsReadTheirTimeTextAndLookToAScreenReader)
{
    openWithCaptions();
    const QStringList names = accessibleNames(list());
    for (const QString &row : {QStringLiteral("0:00.2, hello world"), QStringLiteral("0:03.0, second line"),
                               QStringLiteral("0:06.0, hello again")})
        EXPECT_TRUE(names.contains(row)) << row.toStdString() << " in " << names.join(QStringLiteral(" | ")).toStdString();

    // A row's look, which only its colour shows, is read as its description.
    preview()->userSeek(subs().captions().at(1).start + 0.05);
    ASSERT_TRUE(QTest::qWaitFor([this] { return subs().activeCaptionID() == subs().captions().at(1).id; }, 5000));
    const auto description = [this](const QString &name) {
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list());
        for (int i = 0; table && i < table->childCount(); ++i)
            if (QAccessibleInterface *cell = table->child(i); cell && cell->text(QAccessible::Name) == name)
                return cell->text(QAccessible::Description);
        return QStringLiteral("<no row %1>").arg(name);
    };
    EXPECT_EQ(description(QStringLiteral("0:03.0, second line")), QStringLiteral("Playing"));
    EXPECT_EQ(description(QStringLiteral("0:00.2, hello world")), QStringLiteral("Selected"));
    EXPECT_EQ(description(QStringLiteral("0:06.0, hello again")), QString());
}

struct ClickCase {
    const char *name;
    bool onText; // else on the time
};

class CaptionListClick : public CaptionListTest, public ::testing::WithParamInterface<ClickCase> {};

// Only one row is a widget: a click on any other row must still reach the part under the pointer.
TEST_P(CaptionListClick, AClickOnAPaintedRowReachesThePartUnderThePointer)
{
    openWithCaptions();
    const Caption third = subs().captions().at(2);
    ASSERT_EQ(list()->row(third.id), nullptr) << "the third row must be painted for the case to mean anything";
    const QRect place = list()->visualRect(list()->rows()->index(2));
    const QPoint at = GetParam().onText
        ? QPoint(place.left() + CaptionRowLook::padX + CaptionRowLook::timeWidth + CaptionRowLook::gap + 10, place.top() + CaptionRowLook::padY + 8)
        : QPoint(place.left() + CaptionRowLook::padX + 8, place.top() + CaptionRowLook::padY + 6);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return subs().selectedCaptionID() == third.id; }, 2000));
    CaptionRow *live = list()->row(third.id);
    ASSERT_NE(live, nullptr);
    if (GetParam().onText) {
        ASSERT_TRUE(QTest::qWaitFor([live] { return live->field()->hasFocus(); }, 2000));
        EXPECT_EQ(subs().editingCaptionID(), third.id);
    } else {
        EXPECT_DOUBLE_EQ(subs().seekTarget(), third.start);
        EXPECT_FALSE(live->field()->hasFocus());
        EXPECT_FALSE(subs().editingCaptionID());
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, CaptionListClick,
                         ::testing::Values(ClickCase{"time", false}, ClickCase{"text", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CaptionListTest, SearchTintsTheMatchingRowsUntilItCloses)
{
    openWithCaptions();
    // What shows through the gap under the first row: the column behind the list.
    const QRect first = list()->visualRect(list()->rows()->index(0));
    const QColor behind = list()->viewport()->grab().toImage().pixelColor(first.left() + 4, first.bottom() - 1);
    const QColor match = over(pv::color(list(), Palette::emberSoft), behind);
    const QColor pill = pv::color(list(), Palette::sel);
    const auto fill = [this](int index) { return rowFill(index).name().toStdString(); };
    editor()->toggleSearch();
    auto *field = shown<QLineEdit>(QStringLiteral("captionEditor.searchField"));
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("  HELLO "));
    // The first match is selected and wears the pill; the other match, a painted row, is tinted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksLike(rowFill(2), match); }, 2000)) << fill(2) << " not " << match.name().toStdString();
    EXPECT_EQ(rowFill(0), pill);
    EXPECT_TRUE(looksLike(rowFill(1), behind)) << fill(1);

    // The next match: the live row goes with the selection and the first match is painted tinted.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->row(subs().captions().at(2).id) != nullptr; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksLike(rowFill(0), match); }, 2000)) << fill(0);
    EXPECT_EQ(rowFill(2), pill);

    editor()->closeSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksLike(rowFill(0), behind); }, 2000)) << fill(0);
    EXPECT_TRUE(looksLike(rowFill(1), behind)) << fill(1);
}

TEST_F(CaptionListTest, APaintedRowLightensUnderThePointer)
{
    openWithCaptions();
    const QRect first = list()->visualRect(list()->rows()->index(0));
    const QColor behind = list()->viewport()->grab().toImage().pixelColor(first.left() + 4, first.bottom() - 1);
    const QColor hovered = over(pv::color(list(), Palette::glass2), behind);
    ASSERT_EQ(list()->row(subs().captions().at(1).id), nullptr) << "the second row must be painted";
    const QRect second = list()->visualRect(list()->rows()->index(1));
    QTest::mouseMove(list()->viewport(), second.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksLike(rowFill(1), hovered); }, 2000)) << rowFill(1).name().toStdString();
    QTest::mouseMove(list()->viewport(), list()->visualRect(list()->rows()->index(2)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return looksLike(rowFill(1), behind); }, 2000)) << rowFill(1).name().toStdString();
}

/// How many pixels of `a` and `b` differ by more than rounding.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += looksLike(a.pixelColor(x, y), b.pixelColor(x, y)) ? 0 : 1;
    return differing;
}

// The painted rows and the live row are drawn from one look: a row looks the same whichever it is, selected
// (with its timing controls) or not.
TEST_F(CaptionListTest, APaintedRowLooksLikeTheLiveRow)
{
    openWithCaptions();
    ASSERT_EQ(subs().selectedCaptionID(), subs().captions().at(0).id);
    const auto rowImage = [this](int index) {
        settle();
        QRect place = list()->visualRect(list()->rows()->index(index));
        place.setHeight(list()->rows()->rowCount() > index + 1 ? place.height() - CaptionList::spacing : place.height());
        return list()->viewport()->grab(place).toImage();
    };
    // The live row elsewhere: the selected first row and the plain third are painted.
    row(1);
    ASSERT_EQ(list()->row(subs().captions().at(0).id), nullptr);
    const QImage paintedSelected = rowImage(0);
    const QImage paintedPlain = rowImage(2);
    row(0);
    const QImage liveSelected = rowImage(0);
    row(2);
    const QImage livePlain = rowImage(2);
    EXPECT_EQ(differingPixels(paintedSelected, liveSelected), 0);
    EXPECT_EQ(differingPixels(paintedPlain, livePlain), 0);
}

TEST_F(CaptionListTest, DraggingTheScrollBarPausesFollowingUntilItIsLetGo)
{
    openWithCaptions();
    QScrollBar *bar = list()->verticalScrollBar();
    bar->setSliderDown(true);
    EXPECT_TRUE(subs().isScrollingList());
    EXPECT_FALSE(subs().shouldFollowActiveCaption());
    bar->setSliderDown(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !subs().isScrollingList(); }, 2000));
}

} // namespace
