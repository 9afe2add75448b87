// The strip kit as widgets, offscreen: the frame's geometry and compact switch, the main button's keys, the
// job strip's faces over a real runner with fake jobs, and the dispatcher's choice of strip.

#include "UI/Strips/FakeStripContext.h"

#include "UI/Components/CategoryTile.h"
#include "UI/Components/KeyHint.h"
#include "UI/Strips/BatchDoneStrip.h"
#include "UI/Strips/ControlStrip.h"
#include "UI/Strips/JobStrip.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/OptionsButton.h"
#include "UI/Strips/PresetTiles.h"
#include "UI/Strips/SizeGauge.h"
#include "UI/Strips/StripProgress.h"
#include "UI/Strips/ToolStrip.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PopoverLayer.h"
#include "Model/ToolCatalog.h"
#include "Support/FakeJob.h"
#include "Support/TestSandbox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper limit in milliseconds for the waits below. They return as soon as their condition holds,
// so a generous value costs time only when a test is about to fail.
constexpr int kWait = 10000;

/// The widgets of type T (named `name`, when given) that a person would see inside `root`.
template <class T> QList<T *> seen(const QWidget *root, const QString &name = {})
{
    QList<T *> result;
    for (T *widget : root->findChildren<T *>(name)) {
        // isVisibleTo asks whether the widget would show if root did, so this also works before
        // root is on screen; a widget hidden itself, or inside a hidden parent below root, is left
        // out.
        if (widget->isVisibleTo(root))
            result << widget;
    }
    return result;
}

template <class T> T *seenOne(const QWidget *root, const QString &name)
{
    const QList<T *> found = seen<T>(root, name);
    // Two matches give null just as none does, so a widget that shows up twice fails a test
    // instead of being picked at random.
    return found.size() == 1 ? found.first() : nullptr;
}

/// `seenOne`, once a widget built into a shown window has been shown (Qt shows it on the next turn).
template <class T> T *waitSeen(const QWidget *root, const QString &name)
{
    // The condition stores its latest find here on every poll. The result of the wait can be
    // dropped because a timeout leaves this null, which callers check.
    T *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = seenOne<T>(root, name)) != nullptr; }, kWait);
    return found;
}

// Waits for the label, since faces are rebuilt while the window is shown. A missing label gives a
// marker text, so the comparison fails with a readable message instead of a null access, though
// only after the full wait.
QString labelText(const QWidget *root, const QString &name)
{
    const auto *label = waitSeen<pv::Label>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

/// A top-level window holding strips at its foot, as the main column does, shown and active so shortcuts
/// reach it.
struct Window {
    QWidget widget;
    // Zero margins make a held strip as wide as the window, which the resizing tests rely on when
    // they wait for an exact strip width. The stretch takes the spare height and keeps strips at
    // the bottom.
    explicit Window(int width)
    {
        auto *column = new QVBoxLayout(&widget);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        widget.resize(width, 200);
    }
    // Adding to the layout hands the strip to the window's widget, which deletes it; the returned
    // pointer is valid only as long as this Window.
    template <class W> W *hold(W *strip)
    {
        widget.layout()->addWidget(strip);
        return strip;
    }
    bool showActive()
    {
        widget.show();
        widget.activateWindow();
        // Shortcuts are not delivered to an inactive window, so tests assert this result before
        // they send keys.
        return QTest::qWaitForWindowActive(&widget);
    }
};

// The parts are passed as factories that receive their parent, so the strip decides when to build
// them. Three tiles with a title and a detail each make the six tile texts counted below. An empty
// start is accepted by tests that never press the button.
ControlStrip::Spec tilesAndButton(std::function<void()> start, bool withOptions)
{
    ControlStrip::Spec spec;
    spec.leading = [](QWidget *parent) {
        return new PresetTiles({{QStringLiteral("mail"), QStringLiteral("doc"), QStringLiteral("Email"), QStringLiteral("25 MB")},
                                {QStringLiteral("chat"), QStringLiteral("film"), QStringLiteral("Chat"), QStringLiteral("16 MB")},
                                {QStringLiteral("web"), QStringLiteral("globe"), QStringLiteral("Web"), QStringLiteral("1080p")}},
                               QStringLiteral("chat"), true, parent);
    };
    spec.result = [](QWidget *parent) { return new pv::Label(QStringLiteral("~12 MB"), pv::TypeToken::displayM, parent); };
    if (withOptions)
        spec.options = [](QWidget *parent) {
            auto *panel = new QWidget(parent);
            panel->setObjectName(QStringLiteral("test.optionsPanel"));
            panel->setMinimumHeight(900); // taller than a panel may be
            return panel;
        };
    spec.main.title = QStringLiteral("Compress");
    spec.main.action = std::move(start);
    return spec;
}

TEST(ControlStrip, IsA98PxBarWithTheMainButton12PxFromTheTrailingEdge)
{
    Window window(1400);
    auto *strip = window.hold(new ControlStrip(tilesAndButton({}, true)));
    ASSERT_TRUE(window.showActive());
    EXPECT_EQ(strip->height(), 98);
    auto *main = waitSeen<MainButton>(strip, QStringLiteral("controlStrip.main"));
    ASSERT_NE(main, nullptr);
    const QRect inStrip(main->mapTo(strip, QPoint(0, 0)), main->size());
    // QRect::right() is the last column inside the rectangle, one less than the edge, hence the
    // extra 1: in a 1400 px strip the button ends at column 1387, and 1400 - 1387 - 1 = 12.
    EXPECT_EQ(strip->width() - inStrip.right() - 1, 12);
    EXPECT_EQ(inStrip.height(), 58);
    EXPECT_EQ(inStrip.top(), (98 - 58) / 2);
    // The leading part starts 20 px in.
    auto *tiles = seenOne<PresetTiles>(strip, QStringLiteral("presetTiles"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->mapTo(strip, QPoint(0, 0)).x(), 20);
}

// The switch is tested at its exact boundary: one pixel below the full row's hint is compact, the
// hint itself is full again. Chips and tile texts must go together, while the button and the tiles
// themselves stay.
TEST(ControlStrip, NarrowingDropsEveryKeyChipAndTileTextAtOnceAndWideningRestoresThem)
{
    Window window(1400);
    auto *strip = window.hold(new ControlStrip(tilesAndButton({}, true)));
    ASSERT_TRUE(window.showActive());
    const auto chips = [&] { return seen<KeyHint>(strip).size(); };
    const auto tileTexts = [&] {
        return seen<pv::Label>(strip, QStringLiteral("presetTiles.title")).size()
             + seen<pv::Label>(strip, QStringLiteral("presetTiles.detail")).size();
    };
    ASSERT_FALSE(strip->isCompact());
    EXPECT_EQ(chips(), 1);
    EXPECT_EQ(tileTexts(), 6);

    // Taken while the full row is showing, and kept: it is the threshold for both directions, and
    // asking again after the switch could give the compact row's width.
    const int fullWidth = strip->sizeHint().width();
    window.widget.resize(fullWidth - 1, 200);
    // Resizing the window reaches the strip through its layout, so the width is awaited before the
    // compact state is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->width() == fullWidth - 1; }, kWait));
    EXPECT_TRUE(strip->isCompact());
    EXPECT_EQ(chips(), 0);
    EXPECT_EQ(tileTexts(), 0);
    EXPECT_EQ(seen<MainButton>(strip).size(), 1);
    EXPECT_EQ(seen<PresetTiles>(strip).size(), 1);

    // Narrower than even the compact row: still the compact row.
    window.widget.resize(200, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->width() == 200; }, kWait));
    EXPECT_TRUE(strip->isCompact());

    window.widget.resize(fullWidth, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->width() == fullWidth; }, kWait));
    EXPECT_FALSE(strip->isCompact());
    EXPECT_EQ(chips(), 1);
    EXPECT_EQ(tileTexts(), 6);
}

/// Empty when `widget` lies whole inside every ancestor up to `top`; else the first one it overflows.
QString overflows(const QWidget *widget, const QWidget *top)
{
    // Every level is checked because a child is clipped by each widget around it: a label can lie
    // inside the strip and still be cut by a narrower holder in between.
    for (const QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (!ancestor->rect().contains(QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size())))
            return ancestor->objectName();
        if (ancestor == top)
            break;
    }
    return {};
}

TEST(ControlStrip, AResultWithoutRoomGivesWayWholeWithItsDividerAndComesBackWithRoom)
{
    ControlStrip::Spec spec = tilesAndButton({}, false);
    spec.result = [](QWidget *parent) {
        auto *figure = new pv::Label(QStringLiteral("~12.5 MB of 16 MB"), pv::TypeToken::displayM, parent);
        figure->setObjectName(QStringLiteral("test.result"));
        figure->setElide(Qt::ElideNone); // shown whole or not at all
        return figure;
    };
    // The long title takes up width that cannot be given away, which is what makes 560 px too
    // little for button and figure together.
    spec.main.title = QStringLiteral("Compress these videos anyway");
    Window window(1400);
    auto *strip = window.hold(new ControlStrip(spec));
    ASSERT_TRUE(window.showActive());
    ASSERT_NE(waitSeen<pv::Label>(strip, QStringLiteral("test.result")), nullptr);
    EXPECT_EQ(seen<QWidget>(strip, QStringLiteral("stripDivider")).size(), 1);

    // Too narrow even for the compact row: the figure is never shown cut, and its divider goes with it.
    window.widget.resize(560, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->width() == 560; }, kWait));
    ASSERT_TRUE(strip->isCompact());
    // Should a figure still be shown, this loop names the widget that cuts it; the check after it
    // then demands that none is shown at all.
    for (const pv::Label *result : seen<pv::Label>(strip, QStringLiteral("test.result")))
        EXPECT_EQ(overflows(result, strip), QString()) << "a cut result";
    EXPECT_TRUE(seen<pv::Label>(strip, QStringLiteral("test.result")).isEmpty());
    EXPECT_TRUE(seen<QWidget>(strip, QStringLiteral("stripDivider")).isEmpty());
    // What a person must read whole keeps its width.
    auto *main = seenOne<MainButton>(strip, QStringLiteral("controlStrip.main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(overflows(main, strip), QString());

    window.widget.resize(1400, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->width() == 1400; }, kWait));
    // The figure was hidden, not merely squeezed, so its return is awaited before its position is
    // read.
    auto *back = waitSeen<pv::Label>(strip, QStringLiteral("test.result"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(overflows(back, strip), QString());
    EXPECT_EQ(seen<QWidget>(strip, QStringLiteral("stripDivider")).size(), 1);
}

struct GaugeCase {
    const char *name;
    int room; ///< the width the row leaves the gauge
    SizeGauge::Values values;
    const char *reference;
    bool referenceBelow; ///< the reference goes under the bar
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of GaugeCase.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const GaugeCase &c, std::ostream *out) { *out << c.name; }

class SizeGaugeFit : public ::testing::TestWithParam<GaugeCase> {};

// The compress strip's gauge is 170 px where the row has room for it and narrower where it has not: its texts
// stay whole and apart, the reference moving under the bar when it does not fit beside the figure.
TEST_P(SizeGaugeFit, TakesTheRoomItIsLeftWithItsTextsWhole)
{
    const GaugeCase &c = GetParam();
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *gauge = new SizeGauge(c.values, 170);
    layout->addWidget(gauge);
    layout->addStretch(1);
    row.resize(c.room, 100);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    // The gauge takes 170 px at most and the stretch gets the rest: a row of 400 gives 170, a row
    // of 120 gives 120.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gauge->width() == std::min(c.room, 170); }, kWait)) << gauge->width();
    // Lets layout work still queued after the width change finish, so that the positions read
    // below are the final ones.
    QCoreApplication::processEvents();
    EXPECT_EQ(gauge->referenceBelow(), c.referenceBelow);
    auto *size = gauge->findChild<pv::Label *>(QStringLiteral("sizeGauge.size"));
    ASSERT_NE(size, nullptr);
    // The cast gives both list entries the same pointer type, which the braced list needs for its
    // type to be deduced.
    for (const QWidget *part : {static_cast<QWidget *>(size), gauge->findChild<QWidget *>(QStringLiteral("sizeGauge.bar"))}) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(overflows(part, &row), QString()) << part->objectName().toStdString();
    }
    // A label narrower than its own hint cannot show its whole text.
    EXPECT_GE(size->width(), size->sizeHint().width()) << "the figure is cut";
    // The reference is found by its text, as it may sit beside the figure or under the bar. The
    // count must end at exactly 1, which catches a lost reference as well as one shown in both
    // places.
    int shownReferences = 0;
    for (const pv::Label *label : seen<pv::Label>(gauge)) {
        if (label->text() != QLatin1String(c.reference))
            continue;
        ++shownReferences;
        EXPECT_GE(label->width(), label->sizeHint().width()) << "the reference is cut";
        // geometry() is relative to the parent, so this comparison holds only while both labels
        // share one.
        EXPECT_FALSE(label->geometry().intersects(size->geometry())) << "the reference lies over the figure";
        EXPECT_EQ(overflows(label, &row), QString());
    }
    EXPECT_EQ(shownReferences, 1);
}

const qint64 mb = 1'000'000;

// Texts measured anew once laid out (another screen, another font) are placed anew.
TEST(SizeGauge, PlacesItsReferenceAgainWhenItsTextsGrow)
{
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *gauge = new SizeGauge({31 * mb, std::nullopt, 86 * mb, {}}, 170);
    layout->addWidget(gauge);
    layout->addStretch(1);
    row.resize(400, 100);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gauge->width() == 170; }, kWait));
    // The starting position matters: were the reference already below, the wait further down would
    // succeed without anything having moved.
    ASSERT_FALSE(gauge->referenceBelow());
    auto *size = gauge->findChild<pv::Label *>(QStringLiteral("sizeGauge.size"));
    ASSERT_NE(size, nullptr);
    // At size 34 the figure needs so much of the 170 px that the reference no longer fits beside
    // it. The row keeps its size, so the gauge has to react to its label's new hint and not to a
    // resize.
    size->setFontOverride(34, QFont::DemiBold);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gauge->referenceBelow(); }, kWait));
    EXPECT_TRUE(QTest::qWaitFor([&] { return size->width() >= size->sizeHint().width(); }, kWait)) << "the figure is cut";
}

// The first three rows share their values and differ in room alone, so the move under the bar
// between 170 and 120 px is due to the width. Their reference names the limit; the last row has no
// limit and names the input size. The names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Rooms, SizeGaugeFit,
    ::testing::Values(GaugeCase{"UnderALimitWithRoom", 400, {459'000, 16 * mb, 900'000, {}}, "of 16 MB", false},
                      GaugeCase{"UnderALimitAtItsWidth", 170, {459'000, 16 * mb, 900'000, {}}, "of 16 MB", false},
                      GaugeCase{"UnderALimitNarrow", 120, {459'000, 16 * mb, 900'000, {}}, "of 16 MB", true},
                      GaugeCase{"FromTheOriginalWithRoom", 400, {31 * mb, std::nullopt, 86 * mb, {}}, "from 86 MB", false}),
    [](const ::testing::TestParamInfo<GaugeCase> &info) { return std::string(info.param.name); });

// The content asks for at least 900 px in height and the panel must still stop at 520, so the
// limit is tested and not the content's own size.
TEST(ControlStrip, OptionsOpensA300PxPanelLimitedTo520AndASecondClickClosesIt)
{
    Window window(1400);
    // The helper opens windows 200 px high, which could not hold a 520 px panel.
    window.widget.resize(1400, 900);
    auto *strip = window.hold(new ControlStrip(tilesAndButton({}, true)));
    ASSERT_TRUE(window.showActive());
    auto *options = seenOne<OptionsButton>(strip, QStringLiteral("controlStrip.options"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->accessibleName(), QStringLiteral("Options"));
    QTest::mouseClick(options, Qt::LeftButton, {}, options->rect().center());
    ASSERT_TRUE(options->isPresented());
    QWidget *panel = options->popover()->panel();
    EXPECT_EQ(panel->width(), 300);
    EXPECT_EQ(panel->height(), 520);
    EXPECT_NE(panel->findChild<QWidget *>(QStringLiteral("test.optionsPanel")), nullptr);
    // The popover layer covers the window: a click where the button is closes it.
    const QPoint buttonInLayer = options->mapTo(&window.widget, options->rect().center());
    QTest::mouseClick(options->popover(), Qt::LeftButton, {}, buttonInLayer);
    EXPECT_FALSE(options->isPresented());

    // Without an options factory the strip must leave the button out altogether, and the main
    // button must be there all the same.
    ControlStrip::Spec bare = tilesAndButton({}, false);
    auto *plain = window.hold(new ControlStrip(bare));
    EXPECT_TRUE(seen<OptionsButton>(plain).isEmpty());
    EXPECT_EQ(seen<MainButton>(plain).size(), 1);
}

struct KeyCase {
    const char *name;
    MainButton::Style style;
    std::optional<QString> hint;
    bool enabled;
    bool compactRow;
    int returnCalls; // after Ctrl+Return
    int periodCalls; // after Ctrl+.
};

class MainButtonKeys : public ::testing::TestWithParam<KeyCase> {};

// One counter runs through three steps, so each expectation adds to the one before: an enabled
// primary goes 1, 1, 2 and an enabled ghost 0, 1, 2. A disabled button stays at 0 even for the
// click.
TEST_P(MainButtonKeys, AnswerTheirShortcutOnlyWhileEnabled)
{
    const KeyCase &c = GetParam();
    // The action holds a reference to this counter, so it is declared ahead of the window and
    // outlives the button.
    int calls = 0;
    Window window(1400);
    ControlStrip::Spec spec;
    spec.main.title = QStringLiteral("Go");
    spec.main.style = c.style;
    spec.main.hint = c.hint;
    spec.main.isEnabled = c.enabled;
    spec.main.action = [&calls] { ++calls; };
    auto *strip = window.hold(new ControlStrip(spec));
    if (c.compactRow)
        window.widget.resize(60, 200);
    ASSERT_TRUE(window.showActive());
    ASSERT_EQ(strip->isCompact(), c.compactRow);
    auto *button = waitSeen<MainButton>(strip, QStringLiteral("controlStrip.main"));
    ASSERT_NE(button, nullptr);
    // The chip depends on the hint and the row and not on being enabled: a disabled button still
    // shows its key.
    EXPECT_EQ(seen<KeyHint>(strip).size(), c.hint && !c.compactRow ? 1 : 0);

    QTest::keyClick(&window.widget, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calls, c.returnCalls);
    QTest::keyClick(&window.widget, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(calls, c.returnCalls + c.periodCalls);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(calls, c.returnCalls + c.periodCalls + (c.enabled ? 1 : 0)) << "a click";
}

// Hints are written with the Command sign, and the button shows them with Ctrl: "⌘." appears as
// "Ctrl+." in the cancel test below.
const QString returnHint = QStringLiteral("⌘↩");
const QString periodHint = QStringLiteral("⌘.");

// The style picks the key and the hint decides whether there is one: a primary with the period
// hint still answers Ctrl+Return, and one without a hint answers neither key but can be clicked.
// In the compact row the chip goes while the shortcut stays.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainButtonKeys,
    ::testing::Values(KeyCase{"primary", MainButton::Style::primary, returnHint, true, false, 1, 0},
                      KeyCase{"primaryPeriodHint", MainButton::Style::primary, periodHint, true, false, 1, 0},
                      KeyCase{"ghost", MainButton::Style::ghost, returnHint, true, false, 0, 1},
                      KeyCase{"disabledPrimary", MainButton::Style::primary, returnHint, false, false, 0, 0},
                      KeyCase{"disabledGhost", MainButton::Style::ghost, periodHint, false, false, 0, 0},
                      KeyCase{"noHint", MainButton::Style::primary, std::nullopt, true, false, 0, 0},
                      KeyCase{"compactRowKeepsTheKey", MainButton::Style::primary, returnHint, true, true, 1, 0}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(MainButton, CancelFormAndPlainTexts)
{
    bool cancelled = false;
    const MainButton::Spec cancel = MainButton::cancel([&cancelled] { cancelled = true; });
    EXPECT_EQ(cancel.title, QStringLiteral("Cancel"));
    EXPECT_EQ(cancel.style, MainButton::Style::ghost);
    EXPECT_EQ(cancel.hint, periodHint);
    // Never shown and without a parent: texts, shortcut and click have to work from construction
    // on.
    MainButton button(cancel);
    ASSERT_NE(button.keyHint(), nullptr);
    EXPECT_EQ(button.keyHint()->text(), QStringLiteral("Ctrl+."));
    EXPECT_EQ(button.shortcut()->key(), QKeySequence(Qt::CTRL | Qt::Key_Period));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Cancel"));
    button.click();
    EXPECT_TRUE(cancelled);

    // A title that looks like markup is shown and told as written.
    MainButton::Spec odd;
    odd.title = QStringLiteral("<img src=x>.mp4");
    MainButton marked(odd);
    EXPECT_EQ(marked.keyHint()->text(), QStringLiteral("Ctrl+↩"));
    // Qt renders a tooltip as markup when its text looks like markup, so the title has to be
    // escaped inside it. Reading the tooltip back through a document proves that: an unescaped
    // title would turn into an image and its text would be lost.
    EXPECT_TRUE(Qt::mightBeRichText(marked.toolTip()));
    QTextDocument tip;
    tip.setHtml(marked.toolTip());
    EXPECT_EQ(tip.toPlainText(), QStringLiteral("<img src=x>.mp4 (Ctrl+↩)"));
}

// Both measures grow in proportion to the side: the corner is 6.5 at 22 px, so about 8.86 at 30,
// and the symbol is 0.58 of the side, 12.76 at 22 and 17.4 at 30.
TEST(CategoryTile, CornerAndSymbolFollowTheSide)
{
    EXPECT_DOUBLE_EQ(CategoryTile::cornerRadius(22), 6.5);
    EXPECT_NEAR(CategoryTile::symbolSize(22), 12.76, 1e-9);
    EXPECT_NEAR(CategoryTile::cornerRadius(30), 6.5 * 30 / 22, 1e-9);
    EXPECT_NEAR(CategoryTile::symbolSize(30), 17.4, 1e-9);
    CategoryTile tile(ToolCategory::pdf, 30);
    EXPECT_EQ(tile.size(), QSize(30, 30));
    EXPECT_TRUE(tile.testAttribute(Qt::WA_TransparentForMouseEvents));
    // The gradient fills the middle; the corner stays clear.
    QImage image(tile.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the render call leaves out the window background.
    // Without this fill the alpha of the corner would say nothing about what the tile paints.
    image.fill(Qt::transparent);
    tile.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(15, 26).alpha(), 255);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

/// A runner on two cores (two light lanes) with fake jobs whose gates the test opens.
class JobStripTest : public TestSandbox {
protected:
    // The sandbox is set up first and torn down last, so the runner lives entirely within it. The
    // context keeps a bare pointer to the runner, which the fixture owns.
    void SetUp() override
    {
        TestSandbox::SetUp();
        m_log = std::make_shared<JobLog>();
        m_runner = std::make_unique<JobRunner>(outputPolicy(), 2, [] { return QDateTime::currentDateTime(); });
        m_context.runners.insert(QStringLiteral("video.trim"), m_runner.get());
    }

    // The order matters: a job waiting at its gate cannot end, so the gates open before the
    // cancel, and the runner is destroyed only once it has stopped. Windows are local to the test
    // bodies and are gone by now, so no strip is left pointing at the runner.
    void TearDown() override
    {
        for (const auto &gate : m_gates)
            gate->open();
        m_runner->cancel();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_runner->isRunning(); }, kWait));
        m_runner.reset();
        TestSandbox::TearDown();
    }

    // Builds a job that reports the first progress values, waits at its gate if it has one, then
    // reports the rest and ends with its output or the error. Only gated jobs add to m_gates, so
    // an index there counts gated jobs in order of creation, not jobs.
    JobPtr job(const QString &name, QList<double> before = {}, bool gated = false, bool fails = false,
               QList<double> after = {})
    {
        FakeJob::Script script;
        script.name = name;
        script.progressBeforeGate = std::move(before);
        script.progressAfterGate = std::move(after);
        if (gated) {
            m_gates.append(std::make_shared<Gate>());
            script.gate = m_gates.last();
        }
        if (fails)
            script.error = std::make_exception_ptr(ToolError(QStringLiteral("This file could not be read.")));
        script.outputName = name + QStringLiteral(".out");
        return std::make_shared<FakeJob>(script, m_log);
    }

    // Start and cancel go to the fake context, which notes the tool's id; no job begins through
    // them. Tests start the runner themselves to bring the strip to another face.
    JobStrip *makeStrip(Window &window)
    {
        JobStrip::Spec spec;
        spec.mainTitle = QStringLiteral("Trim");
        spec.start = [this] { m_context.start(QStringLiteral("video.trim")); };
        spec.cancel = [this] { m_context.cancel(QStringLiteral("video.trim")); };
        spec.leading = [](QWidget *parent) { return new pv::Label(QStringLiteral("Trim"), pv::TypeToken::title, parent); };
        spec.result = [](QWidget *parent) { return new pv::Label(QStringLiteral("0:42"), pv::TypeToken::displayM, parent); };
        return window.hold(new JobStrip(m_context, m_runner.get(), spec));
    }

    bool finishes() { return QTest::qWaitFor([this] { return m_runner->isFinished(); }, kWait); }

    FakeStripContext m_context;
    std::shared_ptr<JobLog> m_log;
    std::unique_ptr<JobRunner> m_runner;
    QList<std::shared_ptr<Gate>> m_gates;
};

// Follows one strip through two faces. The gated job stops at 0.125, a value that binary holds
// exactly, so the progress can be compared with ==, and its 12.5 percent reads 13%.
TEST_F(JobStripTest, IdleStartsWithCtrlReturnAndOneFileShowsItsPercentAndCancelsWithCtrlPeriod)
{
    Window window(1200);
    JobStrip *strip = makeStrip(window);
    ASSERT_TRUE(window.showActive());
    EXPECT_EQ(strip->face(), StripTexts::Face::idle);
    QTest::keyClick(&window.widget, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(m_context.started, QStringList{QStringLiteral("video.trim")});

    m_runner->start({job(QStringLiteral("one"), {0.125}, true)});
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_runner->overallProgress() == 0.125; }, kWait));
    EXPECT_EQ(strip->face(), StripTexts::Face::working);
    auto *progress = waitSeen<StripProgress>(strip, QStringLiteral("stripProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->values().figure, QStringLiteral("13%"));
    EXPECT_EQ(progress->values().caption, QStringLiteral("done"));
    // The start key is gone with the idle face; Ctrl+. cancels.
    QTest::keyClick(&window.widget, Qt::Key_Return, Qt::ControlModifier);
    // Still 1 from the key press on the idle face: the second Ctrl+Return found no button to
    // answer it.
    EXPECT_EQ(m_context.started.size(), 1);
    QTest::keyClick(&window.widget, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(m_context.cancelled, QStringList{QStringLiteral("video.trim")});
}

TEST_F(JobStripTest, TheIdleButtonFollowsTheModelInPlace)
{
    Window window(1200);
    JobStrip *strip = makeStrip(window);
    ASSERT_TRUE(window.showActive());
    // Remembered for the last check: a rebuilt face would be another object, even if it looked the
    // same.
    QWidget *face = strip->currentFace();
    strip->setMain(QStringLiteral("Trim 2 videos"), false);
    auto *main = seenOne<MainButton>(strip, QStringLiteral("controlStrip.main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->spec().title, QStringLiteral("Trim 2 videos"));
    EXPECT_EQ(main->accessibleName(), QStringLiteral("Trim 2 videos"));
    // The button was disabled through setMain, so its shortcut must be off too; enabling it again
    // brings the key back without a new button.
    QTest::keyClick(&window.widget, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(m_context.started.isEmpty());
    strip->setMain(QStringLiteral("Trim 2 videos"), true);
    QTest::keyClick(&window.widget, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(m_context.started.size(), 1);
    EXPECT_EQ(strip->currentFace(), face) << "changed in place, not rebuilt";
}

TEST_F(JobStripTest, ABatchOfTenReadsItsCountPausesAndCancelsFromOptions)
{
    Window window(1200);
    window.widget.resize(1200, 700);
    JobStrip *strip = makeStrip(window);
    ASSERT_TRUE(window.showActive());
    // List entries are evaluated from left to right, so c owns gate 0 and d gate 1. The two jobs
    // without a gate finish by themselves, then c and d hold both lanes, which keeps the other six
    // pending.
    QList<JobPtr> jobs{job(QStringLiteral("a")), job(QStringLiteral("b"), {}, false, true),
                       job(QStringLiteral("c"), {1.0}, true), job(QStringLiteral("d"), {0.5}, true, false, {1.0})};
    for (int i = 4; i < 10; ++i)
        jobs << job(QStringLiteral("rest%1").arg(i), {}, true);
    m_runner->start(jobs);
    // a is staged, b failed, c reached 1.0 (its output is complete), d is half-way.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_runner->overallProgress() == (1 + 1 + 1 + 0.5) / 10; }, kWait));
    ASSERT_EQ(strip->face(), StripTexts::Face::batchRunning);
    EXPECT_EQ(labelText(strip, QStringLiteral("batchRunningStrip.status")), QStringLiteral("3 of 10 done"));
    EXPECT_EQ(labelText(strip, QStringLiteral("stripGroup.label")), QStringLiteral("Running"));

    QTest::keyClick(&window.widget, Qt::Key_Period, Qt::ControlModifier); // Pause
    ASSERT_TRUE(m_runner->isPaused());
    EXPECT_EQ(labelText(strip, QStringLiteral("stripGroup.label")), QStringLiteral("Paused"));
    // d is still at 0.5 and therefore in work, so the status announces the pause instead of giving
    // the count.
    EXPECT_EQ(labelText(strip, QStringLiteral("batchRunningStrip.status")), QStringLiteral("Pausing after this file"));
    auto *main = waitSeen<MainButton>(strip, QStringLiteral("batchRunningStrip.main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->spec().title, QStringLiteral("Resume"));

    // d returns while paused: nothing is in work any more, and nothing new starts.
    m_gates[1]->open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_runner->overallProgress() == 0.4; }, kWait));
    EXPECT_EQ(labelText(strip, QStringLiteral("batchRunningStrip.status")), QStringLiteral("4 of 10 done"));

    auto *options = waitSeen<OptionsButton>(strip, QStringLiteral("batchRunningStrip.options"));
    ASSERT_NE(options, nullptr);
    QTest::mouseClick(options, Qt::LeftButton, {}, options->rect().center());
    ASSERT_TRUE(options->isPresented());
    // Searched from the popover and not from the strip, because the panel's content is shown in
    // the popover's layer.
    auto *cancelBatch = options->popover()->findChild<QPushButton *>(QStringLiteral("batchRunningStrip.cancelBatch"));
    ASSERT_NE(cancelBatch, nullptr);
    EXPECT_EQ(cancelBatch->text(), QStringLiteral("Cancel batch"));
    QTest::mouseClick(cancelBatch, Qt::LeftButton);
    EXPECT_EQ(m_context.cancelled, QStringList{QStringLiteral("video.trim")});
}

TEST_F(JobStripTest, TheDoneFaceOffersRemovalByFailureCountAndRevealsTheOutputs)
{
    struct Case {
        int failures;
        const char *remove; // empty: no button
    } cases[] = {{0, ""}, {1, "Remove failed file"}, {2, "Remove failed files"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failures);
        // The rounds share one runner and one recorder. Both are cleared so that results, revealed
        // files and opened folders belong to the current round only.
        m_runner->reset();
        m_context.recordingDesktop = {};
        Window window(1200);
        JobStrip *strip = makeStrip(window);
        ASSERT_TRUE(window.showActive());
        QList<JobPtr> jobs{job(QStringLiteral("ok1")), job(QStringLiteral("ok2"))};
        for (int i = 0; i < c.failures; ++i)
            jobs << job(QStringLiteral("bad%1").arg(i), {}, false, true);
        m_runner->start(jobs);
        ASSERT_TRUE(finishes());
        ASSERT_EQ(strip->face(), StripTexts::Face::batchDone);
        EXPECT_TRUE(seen<KeyHint>(strip).isEmpty()) << "done buttons carry no key";

        // Waiting for this button first gives the null check its meaning: with the done face on
        // screen, a missing remove button is really absent and not merely late.
        ASSERT_NE(waitSeen<MainButton>(strip, QStringLiteral("batchDoneStrip.show")), nullptr);
        auto *remove = seenOne<MainButton>(strip, QStringLiteral("batchDoneStrip.remove"));
        // Looks at the first character, so the empty text of the row without failures takes the
        // branch that expects no button.
        if (*c.remove) {
            ASSERT_NE(remove, nullptr);
            EXPECT_EQ(remove->spec().title, QString::fromUtf8(c.remove));
            QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
            EXPECT_EQ(m_context.removedFrom.size(), 1);
            // Emptied so that the next round can expect a single entry again.
            m_context.removedFrom.clear();
        } else {
            EXPECT_EQ(remove, nullptr);
        }

        const QList<FileResult> results = m_runner->results();
        // Failed jobs leave no result, so this is 2 in every round, however many fail.
        ASSERT_EQ(results.size(), 2);
        const QString folder = QFileInfo(results[0].outputURL.toLocalFile()).absolutePath();
        auto *show = waitSeen<MainButton>(strip, QStringLiteral("batchDoneStrip.show"));
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->spec().title, QStringLiteral("Show in Files"));
        QTest::mouseClick(show, Qt::LeftButton, {}, show->rect().center());
        // One inner list: both outputs go out in a single request, not in one request per file.
        const QList<QList<QUrl>> revealed{{results[0].outputURL, results[1].outputURL}};
        EXPECT_EQ(m_context.recordingDesktop.revealed, revealed);
        auto *folderButton = waitSeen<QAbstractButton>(strip, QStringLiteral("batchDoneStrip.folder"));
        ASSERT_NE(folderButton, nullptr);
        QTest::mouseClick(folderButton, Qt::LeftButton, {}, folderButton->rect().center());
        EXPECT_EQ(m_context.recordingDesktop.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        // The expected text is built from the real output folder, as the sandbox's path is not
        // known in advance.
        EXPECT_EQ(labelText(strip, QStringLiteral("batchDoneStrip.folderText")),
                  StripTexts::folderText(folder, QDir::homePath()));
    }
}

// With no results there is no folder to name, so the text falls back to the default. The folder
// and show buttons remain on the face, but clicking them must neither open nor reveal anything.
TEST_F(JobStripTest, EveryFileFailedReadsTheDefaultFolderAndOpensNothing)
{
    Window window(1200);
    JobStrip *strip = makeStrip(window);
    ASSERT_TRUE(window.showActive());
    m_runner->start({job(QStringLiteral("x"), {}, false, true), job(QStringLiteral("y"), {}, false, true)});
    ASSERT_TRUE(finishes());
    ASSERT_EQ(strip->face(), StripTexts::Face::batchDone);
    EXPECT_EQ(labelText(strip, QStringLiteral("batchDoneStrip.folderText")), QStringLiteral("Downloads/Pellovane"));
    auto *folderButton = waitSeen<QAbstractButton>(strip, QStringLiteral("batchDoneStrip.folder"));
    auto *show = waitSeen<MainButton>(strip, QStringLiteral("batchDoneStrip.show"));
    ASSERT_NE(folderButton, nullptr);
    ASSERT_NE(show, nullptr);
    QTest::mouseClick(folderButton, Qt::LeftButton, {}, folderButton->rect().center());
    QTest::mouseClick(show, Qt::LeftButton, {}, show->rect().center());
    EXPECT_TRUE(m_context.recordingDesktop.opened.isEmpty());
    EXPECT_TRUE(m_context.recordingDesktop.revealed.isEmpty());
    EXPECT_EQ(waitSeen<MainButton>(strip, QStringLiteral("batchDoneStrip.remove"))->spec().title,
              QStringLiteral("Remove failed files"));
}

TEST_F(JobStripTest, ToolStripPicksTheRegisteredStripOrNothing)
{
    // The strip is built while this is still empty, and the tool added further down must be found
    // all the same, so the strip has to consult the registry at each selection and not keep a copy
    // from its construction.
    ToolStripRegistry registry;
    Window window(1200);
    auto *strip = window.hold(new ToolStrip(m_context, registry));
    ASSERT_TRUE(window.showActive());
    EXPECT_TRUE(seen<StripFrame>(strip).isEmpty()) << "home: no strip";

    // A tool whose family registered no strip gets none (every family registers its own).
    m_context.select(QStringLiteral("video.trim"));
    EXPECT_TRUE(seen<StripFrame>(strip).isEmpty());

    // Chat, planned and unsupported tools get nothing.
    for (const QString &id : {QStringLiteral("ai.chatPdf"), QStringLiteral("video.removeSilences")}) {
        m_context.select(id);
        EXPECT_TRUE(seen<StripFrame>(strip).isEmpty()) << id.toStdString();
    }
    m_context.unsupported << QStringLiteral("ai.summarize");
    m_context.select(QStringLiteral("ai.summarize"));
    EXPECT_TRUE(seen<StripFrame>(strip).isEmpty());

    // A registered strip is shown.
    registry.add(QStringLiteral("video.mute"), [](StripContext &, QWidget *parent) {
        auto *own = new QWidget(parent);
        own->setObjectName(QStringLiteral("test.muteStrip"));
        return own;
    });
    m_context.select(QStringLiteral("video.mute"));
    // The registered widget is a plain QWidget and no StripFrame, so the search used above would
    // miss it; currentStrip() is asked instead.
    ASSERT_NE(strip->currentStrip(), nullptr);
    EXPECT_EQ(strip->currentStrip()->objectName(), QStringLiteral("test.muteStrip"));
}

// Nothing is built here: isVisible reads the context at each call, so setting its fields directly
// is enough.
TEST_F(JobStripTest, VisibilityReadsTheContextAndTheSelectedRunner)
{
    m_context.toolId = QStringLiteral("video.trim");
    EXPECT_FALSE(ToolStrip::isVisible(m_context)) << "no files, idle runner";
    m_context.fileList = {FileItem(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/in/a.mp4")), FileKind::video, 10)};
    EXPECT_TRUE(ToolStrip::isVisible(m_context));
    m_runner->start({job(QStringLiteral("one"))});
    ASSERT_TRUE(finishes());
    EXPECT_FALSE(ToolStrip::isVisible(m_context)) << "a finished single file";
    m_context.unsupported << QStringLiteral("video.trim");
    // The finished runner would hide the strip by itself. Back at idle with one file it would be
    // visible, so the unsupported mark alone explains the result.
    m_runner->reset();
    EXPECT_FALSE(ToolStrip::isVisible(m_context));
    // The file from before is still in the list, and the context has no runner under this id. The
    // mark cleared next concerns the other tool.
    m_context.toolId = QStringLiteral("ai.summarize"); // no runner: files decide
    m_context.unsupported.clear();
    EXPECT_TRUE(ToolStrip::isVisible(m_context));
    m_context.languageModelReady = false;
    EXPECT_FALSE(ToolStrip::isVisible(m_context));
}

TEST_F(JobStripTest, SubtitlesSwitchToTheDoneFaceWhenTheirRunnerFinishesAndBackOnReset)
{
    ToolStripRegistry registry;
    registry.add(QStringLiteral("video.subtitles"), [](StripContext &, QWidget *parent) {
        auto *own = new QWidget(parent);
        own->setObjectName(QStringLiteral("test.subtitlesStrip"));
        return own;
    });
    // The same runner is entered under a second id, so the fixture's jobs can drive this tool as
    // well.
    m_context.runners.insert(QStringLiteral("video.subtitles"), m_runner.get());
    m_context.toolId = QStringLiteral("video.subtitles");
    // Never shown and not in a Window, since currentStrip() can be read without either. The tool
    // is selected beforehand, so the registered strip is already in place after construction.
    ToolStrip strip(m_context, registry);
    EXPECT_EQ(strip.currentStrip()->objectName(), QStringLiteral("test.subtitlesStrip"));
    m_runner->start({job(QStringLiteral("s1")), job(QStringLiteral("s2"))});
    ASSERT_TRUE(finishes());
    // The cast gives null for any other class, so this proves that the done strip has replaced the
    // registered one. The reset must then bring the registered one back.
    EXPECT_NE(qobject_cast<BatchDoneStrip *>(strip.currentStrip()), nullptr);
    m_runner->reset();
    EXPECT_EQ(strip.currentStrip()->objectName(), QStringLiteral("test.subtitlesStrip"));
}

} // namespace
