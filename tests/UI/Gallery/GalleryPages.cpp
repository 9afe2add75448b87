/*
 * Builds the gallery's sample pages, which put the design system's type, colours, motion curves,
 * glass, symbols and controls side by side. A page function creates a parentless widget, fills it
 * through a layout and returns it, so whoever calls it takes ownership. Small painter widgets draw
 * what no ready-made control shows, and they read colours and fonts while painting, so they follow
 * the scheme of the page they sit in. The table at the end pairs names with page functions,
 * including those from other gallery headers, and builds nothing until one is called.
 */
#include "UI/Gallery/GalleryPages.h"
#include "UI/Gallery/MediaPage.h"
#include "UI/Gallery/QuickActionsPage.h"
#include "UI/Gallery/SettingsPage.h"
#include "UI/Gallery/SearchPage.h"
#include "UI/Gallery/ShellPage.h"
#include "UI/Gallery/StripsPage.h"
#include "UI/Gallery/StagePage.h"

#include "UI/Components/AddMoreRow.h"
#include "UI/Components/CatalogueColors.h"
#include "UI/Components/OptionRadioList.h"
#include "UI/Components/PrimaryActionBar.h"
#include "UI/Components/ToolEmptyState.h"
#include "UI/Components/ToolHeader.h"

#include "DesignSystem/Colors.h"
#include "DesignSystem/Glass.h"
#include "DesignSystem/Kit/Env.h"
#include "DesignSystem/Kit/GlassFrame.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/Switch.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Motion.h"
#include "DesignSystem/Shape.h"
#include "DesignSystem/Symbols.h"
#include "Model/ToolCatalog.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using pv::TypeToken;

// A small label whose text is not shortened, so token and symbol names stay readable in full.
pv::Label *caption(const QString &text, QWidget *parent)
{
    auto *label = new pv::Label(text, TypeToken::caption, parent);
    label->setElide(Qt::ElideNone);
    return label;
}

// Gives the page a vertical layout and returns the same page, so a caller can create and set it up
// in one expression. The page must not have a layout yet, as Qt refuses a second one.
QWidget *column(QWidget *page, int spacing = 12)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(spacing);
    return page;
}

QWidget *typePage()
{
    // Enum values carry no text at run time, so each token is listed with its name. A new token
    // has to be added here to appear on the page.
    const std::pair<TypeToken, const char *> tokens[] = {
        {TypeToken::display, "display"},   {TypeToken::title, "title"},         {TypeToken::body, "body"},
        {TypeToken::bodyEmphasis, "bodyEmphasis"}, {TypeToken::secondary, "secondary"},
        {TypeToken::section, "section"},   {TypeToken::displayXL, "displayXL"}, {TypeToken::displayL, "displayL"},
        {TypeToken::displayM, "displayM"}, {TypeToken::title2, "title2"},       {TypeToken::bodyStrong, "bodyStrong"},
        {TypeToken::caption, "caption"},   {TypeToken::label, "label"},         {TypeToken::small, "small"},
        {TypeToken::smallStrong, "smallStrong"}, {TypeToken::tag, "tag"},
    };
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(24);
    int row = 0;
    for (const auto &[token, name] : tokens) {
        grid->addWidget(caption(QString::fromLatin1(name), page), row, 0, Qt::AlignVCenter);
        // Display tokens get a short figure and the others a phrase with digits.
        const QString sample = pv::isDisplay(token) ? QStringLiteral("1,280 MB") : QStringLiteral("Compress a video 0123");
        grid->addWidget(new pv::Label(sample, token, page), row, 1);
        ++row;
    }
    // Mixes narrow ones with wide eights, so a font that does not give its digits equal width is
    // easy to spot.
    auto *mono = new pv::Label(QStringLiteral("body with mono digits 1,111 / 8,888"), TypeToken::body, page);
    mono->setMonoDigits(true);
    // The loop has left row one past the last token, so this sample lands below the table.
    grid->addWidget(caption(QStringLiteral("pvMonoDigits"), page), row, 0);
    grid->addWidget(mono, row, 1);
    return page;
}

// A swatch with its name and the value it shows in the page's scheme.
class Swatch final : public QWidget {
public:
    // The parameter is moved into m_name, so the body must read the member: name may be empty by
    // then.
    Swatch(QString name, pv::Dyn colour, QWidget *parent) : QWidget(parent), m_name(std::move(name)), m_colour(colour)
    {
        setFixedSize(220, 36);
        // The text is painted by hand and not held by a label, so screen readers would find
        // nothing without this name.
        setAccessibleName(m_name);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Resolved on each paint against this widget, so the chip and the hex text below follow a
        // change of scheme.
        const QColor value = pv::color(this, m_colour);
        const QRectF chip(2, 4, 28, 28);
        // A translucent grey goes under the chip, so a see-through colour is still visible against
        // the page.
        painter.fillPath(pv::shape::rounded(chip, 6), QColor(128, 128, 128, 60));
        painter.fillPath(pv::shape::rounded(chip, 6), value);
        painter.setPen(QPen(pv::color(this, Palette::hair), 1));
        // Inset by half a point so the one-point outline falls inside the chip's edge. The radius
        // shrinks by the same half, from 6 to 5.5, to keep the corners parallel.
        painter.drawPath(pv::shape::rounded(chip.adjusted(0.5, 0.5, -0.5, -0.5), 5.5));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(pv::font(TypeToken::small));
        // With a point, drawText places the baseline and not the top of the text. Baselines at 16
        // and 31 fit both lines into the height of 36.
        painter.drawText(QPointF(38, 16), m_name);
        painter.setFont(pv::font(TypeToken::secondary));
        // HexRgb leaves out alpha, so it is added when the colour is not opaque: an alpha of 128
        // gives " at 0.50".
        const QString hex = value.name(QColor::HexRgb).toUpper()
                            + (value.alpha() < 255 ? QStringLiteral(" at %1").arg(value.alphaF(), 0, 'f', 2) : QString());
        painter.drawText(QPointF(38, 31), hex);
    }

private:
    QString m_name;
    pv::Dyn m_colour;
};

QWidget *palettePage()
{
    // Wraps a colour that is the same in both schemes, so fixed and scheme-dependent colours fit
    // one table.
    const auto fixed = [](const QColor &c) { return pv::Dyn{c, c}; };
    const std::pair<const char *, pv::Dyn> colours[] = {
        {"accent", fixed(Palette::accent)}, {"accentSubtle", Palette::accentSubtle},
        {"groupedSurface", Palette::groupedSurface}, {"ember", Palette::ember}, {"emberFill", Palette::emberFill},
        {"emberSoft", Palette::emberSoft}, {"fg", Palette::fg}, {"fg2", Palette::fg2}, {"fg3", Palette::fg3},
        {"hair", Palette::hair}, {"glassLine", Palette::glassLine}, {"glass2", Palette::glass2},
        {"chip", Palette::chip}, {"glassFlat", Palette::glassFlat}, {"glassOverlay", Palette::glassOverlay},
        {"glassSolid", Palette::glassSolid}, {"sel", Palette::sel}, {"selFg", fixed(Palette::selFg)},
        {"fail", Palette::fail}, {"failText", Palette::failText}, {"error", Palette::error},
        {"warning", Palette::warning}, {"quaternary", Palette::quaternary}, {"separator", Palette::separator},
        {"secondaryLabel", Palette::secondaryLabel}, {"tertiaryLabel", Palette::tertiaryLabel},
        {"windowBackground", Palette::windowBackground}, {"emberTop", fixed(Palette::emberTop)},
        {"emberBottom", fixed(Palette::emberBottom)}, {"emberBarStart", fixed(Palette::emberBarStart)},
        {"dim", fixed(Palette::dim)}, {"paper", fixed(Palette::paper)},
    };
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    // Runs on through both loops, so the file kind fills follow the named colours without a gap.
    // Four swatches fill a row: index 5 lands in row 1, column 1.
    int index = 0;
    for (const auto &[name, colour] : colours) {
        grid->addWidget(new Swatch(QString::fromLatin1(name), colour, page), index / 4, index % 4);
        ++index;
    }
    for (const FileKind kind : FileKinds::allCases()) {
        const Palette::FileTint tint = CatalogueColors::tint(kind);
        // Pairs the fill for the dark appearance with the one for the default argument, in that
        // order, so the swatch changes with the scheme as the named colours do.
        const pv::Dyn fill{Palette::fill(tint, Palette::Appearance::dark), Palette::fill(tint)};
        grid->addWidget(new Swatch(QStringLiteral("fill ") + FileKinds::toString(kind), fill, page), index / 4,
                        index % 4);
        ++index;
    }
    return page;
}

// The five curves plotted from 0 to their end, and the reduced ease each becomes under Reduce Motion.
class CurvePlot final : public QWidget {
public:
    // As in Swatch, the name is moved into the member first and then read from there for the
    // accessible name.
    CurvePlot(pv::Motion motion, QString name, QWidget *parent) : QWidget(parent), m_motion(motion), m_name(std::move(name))
    {
        setFixedSize(170, 150);
        setAccessibleName(m_name);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // At the fixed size of 170 by 150 this is 150 wide and 102 high, from y 28 to y 130, which
        // leaves the strip above free for the title.
        const QRectF plot(10, 28, width() - 20, height() - 48);
        painter.fillPath(pv::shape::rounded(plot.adjusted(-6, -6, 6, 6), 8), pv::color(this, Palette::glass2));
        painter.setPen(QPen(pv::color(this, Palette::hair), 1));
        painter.drawLine(plot.topLeft(), plot.topRight());
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
        // Plots one motion into the shared rectangle. It is called twice below, so both curves use
        // the same scales.
        const auto draw = [&](pv::Motion motion, const QColor &colour, double width) {
            const QEasingCurve curve = pv::curve(motion);
            // The horizontal axis is time, scaled to the duration of Motion::count: a motion half
            // as long ends halfway across. The cast to double prevents an integer division, which
            // would turn shorter motions into 0.
            const double span = double(pv::durationMs(motion)) / pv::durationMs(pv::Motion::count);
            QPainterPath path;
            // 101 points, so both the start and the end of the curve are included.
            for (int step = 0; step <= 100; ++step) {
                const double p = step / 100.0;
                // Screen y grows downwards, so the value is subtracted from the bottom. A value of
                // 1 is drawn at 90 percent of the height, which leaves the top tenth for a curve
                // that overshoots.
                const QPointF point(plot.left() + plot.width() * p * span,
                                    plot.bottom() - plot.height() * 0.9 * curve.valueForProgress(p));
                // The first point has to start the path, or a line would be drawn from the origin.
                step == 0 ? path.moveTo(point) : path.lineTo(point);
            }
            painter.setPen(QPen(colour, width));
            painter.drawPath(path);
        };
        // The reduced version is drawn first and thinner, so the motion's own curve stays on top
        // where they cross.
        draw(pv::resolved(m_motion, true), pv::color(this, Palette::fg3), 1.5);
        draw(m_motion, Palette::accent, 2);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(pv::font(TypeToken::smallStrong));
        // The duration in the title is that of the motion itself, not of its reduced version.
        painter.drawText(QPointF(10, 16), QStringLiteral("%1 · %2 ms").arg(m_name).arg(pv::durationMs(m_motion)));
    }

private:
    pv::Motion m_motion;
    QString m_name;
};

// Puts the plots in one row. Their time axes share one scale, so the lengths of the curves can be
// compared directly.
QWidget *motionPage()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(24, 24, 24, 24);
    const std::pair<pv::Motion, const char *> motions[] = {{pv::Motion::snappy, "snappy"},
                                                           {pv::Motion::settle, "settle"},
                                                           {pv::Motion::wash, "wash"},
                                                           {pv::Motion::count, "count"},
                                                           {pv::Motion::reduced, "reduced"}};
    for (const auto &[motion, name] : motions)
        row->addWidget(new CurvePlot(motion, QString::fromLatin1(name), page));
    return page;
}

// One sample frame in a fixed-size holder. Without a rendering or contrast argument nothing is set
// on the holder, and the frame shows what it would by default.
QWidget *glassCell(const QString &title, pv::GlassSpec spec, QWidget *parent,
                   std::optional<pv::GlassRendering> rendering = {}, bool contrast = false)
{
    auto *holder = new QWidget(parent);
    holder->setFixedSize(200, 130);
    // The overrides go on the holder, before the frame is created as its child, so a cell can
    // differ from its neighbours without touching the page.
    if (rendering)
        pv::env::set(holder, pv::env::glassRendering, int(*rendering));
    if (contrast)
        pv::env::set(holder, pv::env::increasedContrast, true);
    auto *frame = new pv::GlassFrame(spec, holder);
    // Placed by hand, as the holder has no layout: 20 points stay free at either side, 14 above
    // and 36 below, so there is space around the frame for its shadow.
    frame->setGeometry(20, 14, 160, 80);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(new pv::Label(title, TypeToken::smallStrong, frame), 0, Qt::AlignCenter);
    return holder;
}

// A glass inset well drawn by `paintInset`, beside a grouped card.
class InsetSample final : public QWidget {
public:
    explicit InsetSample(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(200, 130);
        // The word is painted, so it needs an accessible name as well.
        setAccessibleName(QStringLiteral("inset"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The same rectangle as the frame in glassCell, so the inset lines up with the glass cells
        // above it.
        pv::paintInset(painter, this, pv::shape::rounded(QRectF(20, 14, 160, 80), 10));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(pv::font(TypeToken::smallStrong));
        painter.drawText(QRectF(20, 14, 160, 80), Qt::AlignCenter, QStringLiteral("inset"));
    }
};

// Sets out three renderings in columns, with a plain version in row 0 and an overlay version in
// row 1. The special cases take the column after them, and the inset and grouped card fill row 2.
QWidget *glassPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    const std::pair<pv::GlassRendering, const char *> renderings[] = {
        {pv::GlassRendering::solid, "solid"}, {pv::GlassRendering::flat, "flat"},
        {pv::GlassRendering::automatic, "automatic"}};
    int column = 0;
    for (const auto &[rendering, name] : renderings) {
        const QString title = QString::fromLatin1(name);
        // The two cells of a column have equal specs except for the last flag, which turns on the
        // overlay, so any difference between them comes from that.
        grid->addWidget(glassCell(title + QStringLiteral(" · shadow"), {pv::GlassSpec::Shape::rounded, 14, true, false},
                                  page, rendering),
                        0, column);
        grid->addWidget(glassCell(title + QStringLiteral(" · overlay"), {pv::GlassSpec::Shape::rounded, 14, true, true},
                                  page, rendering),
                        1, column);
        ++column;
    }
    // The loop leaves column at 3, the first free one, and this cell and the capsule below share
    // it.
    grid->addWidget(glassCell(QStringLiteral("increased contrast"), {pv::GlassSpec::Shape::rounded, 14, false, false},
                              page, {}, true),
                    0, column);
    // The radius is 0 here, unlike the 14 of the rounded samples.
    grid->addWidget(glassCell(QStringLiteral("capsule"), {pv::GlassSpec::Shape::capsule, 0, true, false}, page), 1,
                    column);
    grid->addWidget(new InsetSample(page), 2, 0);
    auto *card = new pv::GroupedCard(page);
    for (const char *row : {"First row", "Second row", "Third row"}) {
        auto *label = new pv::Label(QString::fromLatin1(row), TypeToken::body, card);
        label->setContentsMargins(12, 10, 12, 10);
        label->setMinimumHeight(40);
        card->addRow(label);
    }
    card->setFixedWidth(380);
    // Spans one row and two columns, since the card's 380 points are wider than a single 200-point
    // cell.
    grid->addWidget(card, 2, 1, 1, 2);
    return page;
}

// Lists the symbols by name, each at 16 and 20 points, so a new symbol shows up here as soon as
// symbolNames returns it.
QWidget *symbolsPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const QStringList names = pv::symbolNames();
    // Division rounded up, so three blocks are enough for the whole list: 10 names give 4 per
    // block, filled 4, 4 and 2. With no names this is 0, but the loop that divides by it does not
    // run.
    const int perColumn = (names.size() + 2) / 3;
    for (int index = 0; index < names.size(); ++index) {
        // Names run down a block before moving to the next, and a block takes three grid columns
        // for the two sizes and the caption. With 4 per block, index 5 goes to row 1, columns 3 to
        // 5.
        const int row = index % perColumn, col = (index / perColumn) * 3;
        grid->addWidget(new pv::SymbolView(names[index], 16, Palette::fg, page), row, col);
        grid->addWidget(new pv::SymbolView(names[index], 20, Palette::fg, page), row, col + 1);
        grid->addWidget(caption(names[index], page), row, col + 2);
    }
    return page;
}

// Shows the basic controls in one column: a shortened and a wrapped label, push buttons, switches
// and a popover panel.
QWidget *kitPage()
{
    auto *page = column(new QWidget);
    auto *layout = page->layout();
    auto *elided = new pv::Label(QStringLiteral("A very long file name that does not fit its row.mov"), TypeToken::body, page);
    // Cutting in the middle keeps the start of the name and its extension visible. The fixed width
    // below is what makes the text too long.
    elided->setElide(Qt::ElideMiddle);
    elided->setFixedWidth(220);
    layout->addWidget(elided);
    auto *wrapped = new pv::Label(QStringLiteral("A label that wraps onto further lines when its width runs out, "
                                                 "as summaries do."),
                                  TypeToken::secondary, page);
    wrapped->setMaxLines(0);
    // Narrower than the sentence, so the label has to wrap.
    wrapped->setFixedWidth(260);
    layout->addWidget(wrapped);

    auto *buttons = new QHBoxLayout;
    // The entries must all have the same tuple type for the braced list to compile, so a new one
    // needs two string literals and a bool.
    for (const auto &[kind, title, enabled] : {std::tuple{"prominent", "Compress", true},
                                               std::tuple{"prominent", "Disabled", false},
                                               std::tuple{"bordered", "Cancel", true}}) {
        auto *button = new QPushButton(QString::fromLatin1(title), page);
        // These are dynamic properties, so a misspelt name or value compiles and raises no error.
        button->setProperty("pvKind", QString::fromLatin1(kind));
        button->setProperty("pvSize", QStringLiteral("large"));
        button->setEnabled(enabled);
        buttons->addWidget(button);
    }
    // QLayout has no addLayout, so the pointer is cast back. This relies on column() having
    // installed a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout)->addLayout(buttons);

    auto *switches = new QHBoxLayout;
    auto *on = new pv::Switch(page);
    on->setChecked(true);
    switches->addWidget(on);
    switches->addWidget(new pv::Switch(page));
    // Takes up the spare width, so the switches stay together at the left.
    switches->addStretch();
    static_cast<QVBoxLayout *>(layout)->addLayout(switches);

    auto *popover = new pv::GlassFrame({pv::GlassSpec::Shape::rounded, 12, true, true}, page);
    auto *popoverLayout = new QVBoxLayout(popover);
    popoverLayout->setContentsMargins(14, 12, 14, 12);
    popoverLayout->addWidget(new pv::Label(QStringLiteral("Options"), TypeToken::section, popover));
    popoverLayout->addWidget(new pv::Label(QStringLiteral("A popover panel"), TypeToken::body, popover));
    popover->setFixedSize(240, 80);
    layout->addWidget(popover);
    return page;
}

// Arranges larger components in a two by two grid: two empty states on top, then a column of
// header, options and add row beside the action bars.
QWidget *componentsPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(20);
    // Used for both empty states below. The lookup is dereferenced directly, so this id must stay
    // in the catalogue, as must the one given to ToolHeader.
    const Tool duplicates = *ToolCatalog::tool(QStringLiteral("video.compress"));

    auto *empty = new ToolEmptyState({duplicates, QStringLiteral("Drop a video to compress"),
                                      QStringLiteral("MP4 · MOV · M4V"), [] {}, {}},
                                     page);
    empty->setFixedSize(520, 340);
    grid->addWidget(empty, 0, 0);
    // Differs from the first in having no line of formats and in supplying the last callback
    // instead of the one before it.
    auto *target = new ToolEmptyState({duplicates, QStringLiteral("Drop photos to find duplicates"),
                                       std::nullopt, {}, [] {}},
                                      page);
    // Set by hand, so the look during a drag can be seen without dragging anything.
    target->setDropTarget(true);
    target->setFixedSize(520, 340);
    grid->addWidget(target, 0, 1);

    auto *lists = new QWidget(page);
    auto *listsLayout = new QVBoxLayout(lists);
    // No margins, so the column's content lines up with the empty state above it.
    listsLayout->setContentsMargins(0, 0, 0, 0);
    listsLayout->addWidget(new ToolHeader(*ToolCatalog::tool(QStringLiteral("video.subtitles")), lists));
    auto *radio = new OptionRadioList(
        {{QStringLiteral("sameAsSource"), QStringLiteral("Same as source"), QStringLiteral("Keeps the codec it has")},
         {QStringLiteral("h264"), QStringLiteral("H.264"), QStringLiteral("Plays everywhere")},
         {QStringLiteral("hevc"), QStringLiteral("HEVC"), QStringLiteral("Smaller files, newer players")}},
        lists);
    // Must match the first string of one of the options above, which serves as the id, and not its
    // visible title.
    radio->setSelection(QStringLiteral("h264"));
    listsLayout->addWidget(radio);
    listsLayout->addWidget(new AddMoreRow([] {}, lists));
    lists->setFixedWidth(520);
    // Aligned to the top, so a column keeps its own height when its neighbour in the row is
    // taller.
    grid->addWidget(lists, 1, 0, Qt::AlignTop);

    auto *bars = new QWidget(page);
    auto *barsLayout = new QVBoxLayout(bars);
    barsLayout->setContentsMargins(0, 0, 0, 0);
    // Three bars cover the enabled action with a note, the disabled action without one, and the
    // cancel form shown during an export.
    barsLayout->addWidget(new PrimaryActionBar(
        {QStringLiteral("Export"), QStringLiteral("2 documents planned"), PrimaryActionBar::Kind::prominent, true, {}},
        bars));
    barsLayout->addWidget(
        new PrimaryActionBar({QStringLiteral("Export"), std::nullopt, PrimaryActionBar::Kind::prominent, false, {}}, bars));
    barsLayout->addWidget(new PrimaryActionBar(
        {QStringLiteral("Cancel"), QStringLiteral("Exporting… 42%"), PrimaryActionBar::Kind::cancel, false, {}}, bars));
    // The same width as the empty states, so the grid's columns stay even.
    bars->setFixedWidth(520);
    grid->addWidget(bars, 1, 1, Qt::AlignTop);
    return page;
}

} // namespace

// Holds functions and not widgets, so asking for the list is cheap and each call to build gives a
// new page. The pages made here have no parent, so the caller must delete them or place them in a
// parent. A new page needs an entry here to be found by code that walks this list.
QList<GalleryPage> galleryPages()
{
    return {
        {QStringLiteral("type"), typePage},     {QStringLiteral("palette"), palettePage},
        {QStringLiteral("motion"), motionPage}, {QStringLiteral("glass"), glassPage},
        {QStringLiteral("symbols"), symbolsPage}, {QStringLiteral("kit"), kitPage},
        {QStringLiteral("components"), componentsPage},
        {QStringLiteral("media"), mediaPage},
        {QStringLiteral("strips"), stripsPage},
        {QStringLiteral("stage"), stagePage},
        {QStringLiteral("shell"), shellPage},
        {QStringLiteral("settings"), settingsPage},
        {QStringLiteral("search"), searchPage},
        {QStringLiteral("quick-actions"), quickActionsPage},
    };
}
