/*
 * Builds the tray popover once as a column of sections and then shows, hides and refills them from
 * the model. A drop goes to the model, whose change signal leads back to refresh; while the drop
 * is pending, the action picker replaces the tools and the working card is hidden. Choosing an
 * action or cancelling also goes through the model, so no section switches another directly. Tool
 * chips and action rows are rebuilt on each refresh, whereas the working card keeps its widgets
 * and only gets new values.
 */
#include "UI/Tray/MenuBarPopover.h"

#include "App/QuickActions/QuickActionCenter.h"
#include "UI/Components/MediaThumbnail.h"
#include "UI/Components/ProgressTrack.h"
#include "UI/QuickActions/HUDText.h"
#include "UI/Tray/MenuBarPopoverRules.h"
#include "UI/Tray/PopoverDropArea.h"

#include "App/AppModel.h"
#include "DesignSystem/Colors.h"
#include "DesignSystem/Kit/EmptyLayout.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using pv::TypeToken;

namespace {

/// The fill of the tool chips, the quick-action rows and the working card.
const pv::Dyn chipFill{pv::white(0.06), pv::white(0.55)};

/// A section title: the label style, 6 points in from the sides and 14 below what comes before.
pv::Label *addHeader(QVBoxLayout *column, const QString &text, const QString &objectName, QWidget *parent)
{
    // The caller gets the label back, although the layout added to the column is the row around
    // it.
    auto *header = HUDText::label(text, TypeToken::label, objectName, parent);
    // A label sizes to its text alone, so the inset lives in a row around it.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 14, 6, 0);
    row->addWidget(header);
    column->addLayout(row);
    return header;
}

/// A chip-filled button: the symbol in a 16-point column, then the title; the whole rectangle clicks.
pv::Button *chipButton(const QString &symbol, const QString &title, const QString &objectName, QWidget *parent)
{
    auto *button = new pv::Button(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    button->setRadius(11);
    // The fill is the same for every button state, so the callback ignores the button it is given.
    button->setBackground([](const pv::Button &) { return std::optional(chipFill); });
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    auto *icon = new pv::SymbolView(symbol, 14, Palette::fg, button);
    icon->setFixedWidth(16);
    // The button already carries the title as its accessible name, so the symbol is given none of
    // its own.
    icon->setAccessibleName(QString());
    auto *name = new pv::Label(title, TypeToken::bodyStrong, button);
    name->setColor(Palette::fg);
    // The label's text width is ignored in the layout, so a long title cannot push the chip wider
    // than its share of the popover.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(icon);
    row->addWidget(name, 1);
    return button;
}

/// The footer's one-point line.
class Hairline final : public QWidget {
public:
    // The height is fixed and the width left to the layout, so the line spans the footer.
    explicit Hairline(QWidget *parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), pv::color(this, Palette::hair)); }
};

/// The working card's rounded chip fill.
class ChipCard final : public QWidget {
public:
    explicit ChipCard(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The path covers the whole widget, so the card's margins have to keep its contents clear
        // of the rounded corners.
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, pv::color(this, chipFill));
    }
};

} // namespace

MenuBarPopover::MenuBarPopover(AppModel &model, ThumbnailCache &thumbnails, ToolSearch::MostUsedTools mostUsed,
                               std::function<void()> openSettings, QWidget *parent)
    : QWidget(parent), m_model(model), m_thumbnails(thumbnails), m_mostUsed(std::move(mostUsed)),
      m_openSettings(std::move(openSettings))
{
    setObjectName(QStringLiteral("menuBarPopover"));
    // With the width fixed, showing or hiding a section changes only the height.
    setFixedWidth(width);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    // The sections bring their own gaps through addHeader's top margin, so a hidden section leaves
    // no empty space behind.
    root->setSpacing(0);

    m_dropArea = new PopoverDropArea(this);
    root->addWidget(m_dropArea);
    // The drop is not shown from here: the model takes the files, and menuBarDropChanged then
    // brings up the picker.
    connect(m_dropArea, &PopoverDropArea::dropped, this, [this](const QList<QUrl> &urls) { m_model.beginMenuBarDrop(urls); });

    // The choice of quick actions for a pending drop.
    m_picker = new QWidget(this);
    auto *picker = new QVBoxLayout(m_picker);
    picker->setContentsMargins(0, 0, 0, 0);
    picker->setSpacing(6);
    addHeader(picker, QStringLiteral("What should Pellovane do?"), QStringLiteral("menuBarPopover.pickerTitle"), m_picker);
    // The rows have a layout of their own so that refreshPicker can empty it without removing the
    // title or the Cancel button.
    m_pickerRows = new QVBoxLayout;
    m_pickerRows->setSpacing(6);
    picker->addLayout(m_pickerRows);
    auto *cancel = HUDText::plainButton(QStringLiteral("Cancel"), TypeToken::smallStrong, Palette::fg2,
                                        QStringLiteral("menuBarPopover.cancel"), true, m_picker);
    // This relies on plainButton having given the button a layout; the left margin lines its text
    // up with the section title.
    cancel->layout()->setContentsMargins(6, 4, 6, 0);
    picker->addWidget(cancel, 0, Qt::AlignLeft);
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_model.cancelMenuBarDrop(); });
    root->addWidget(m_picker);

    // The most-used tools.
    m_tools = new QWidget(this);
    auto *tools = new QVBoxLayout(m_tools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(6);
    addHeader(tools, QStringLiteral("Your tools"), QStringLiteral("menuBarPopover.toolsTitle"), m_tools);
    m_toolGrid = new QGridLayout;
    m_toolGrid->setHorizontalSpacing(6);
    m_toolGrid->setVerticalSpacing(6);
    // Equal stretch on both columns shares the width evenly between the two chips of a row.
    m_toolGrid->setColumnStretch(0, 1);
    m_toolGrid->setColumnStretch(1, 1);
    tools->addLayout(m_toolGrid);
    root->addWidget(m_tools);

    // The quick action that runs now.
    m_working = new QWidget(this);
    auto *working = new QVBoxLayout(m_working);
    working->setContentsMargins(0, 0, 0, 0);
    working->setSpacing(6);
    addHeader(working, QStringLiteral("Working"), QStringLiteral("menuBarPopover.workingTitle"), m_working);
    auto *card = new ChipCard(m_working);
    card->setObjectName(QStringLiteral("menuBarPopover.workingCard"));
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(8, 8, 8, 8);
    cardRow->setSpacing(10);
    MediaThumbnail::Spec thumb;
    thumb.cornerRadius = 6;
    thumb.requestSize = 64;
    m_workingThumb = new MediaThumbnail(thumbnails, thumb, card);
    m_workingThumb->setFixedSize(46, 30);
    cardRow->addWidget(m_workingThumb);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    m_workingName = new pv::Label(QString(), TypeToken::bodyStrong, card);
    m_workingName->setObjectName(QStringLiteral("menuBarPopover.workingName"));
    m_workingName->setColor(Palette::fg);
    // Eliding in the middle keeps both the start of a file name and its extension readable.
    m_workingName->setElide(Qt::ElideMiddle);
    // The name gives up its own width claim and takes what the detail label leaves, so a long name
    // shortens before the detail does.
    m_workingName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_workingDetail = new pv::Label(QString(), TypeToken::caption, card);
    m_workingDetail->setObjectName(QStringLiteral("menuBarPopover.workingDetail"));
    // Digits of equal width keep the line from shifting as the numbers change.
    m_workingDetail->setMonoDigits(true);
    line->addWidget(m_workingName, 1);
    line->addWidget(m_workingDetail);
    texts->addLayout(line);
    m_workingProgress = new ProgressTrack(0, 5, false, card);
    texts->addWidget(m_workingProgress);
    cardRow->addLayout(texts, 1);
    working->addWidget(card);
    root->addWidget(m_working);

    // The gap sits outside the sections, so the footer keeps its distance whichever of them is
    // showing.
    root->addSpacing(12);
    root->addWidget(makeFooter());

    connect(&model, &AppModel::menuBarDropChanged, this, &MenuBarPopover::refresh);
    connect(&model, &AppModel::toolUsageCountsChanged, this, &MenuBarPopover::refreshTools);
    // The centre is used without a test, here and in refreshWorking, so the model must already
    // have one when the popover is made.
    QuickActionCenter *center = model.quickActions();
    connect(center, &QuickActionCenter::activityChanged, this, &MenuBarPopover::refreshWorking);
    // The signals report only later changes, so the first contents are filled in by hand. refresh
    // covers the picker and the working card, and refreshTools the chips.
    refresh();
    refreshTools();
}

QWidget *MenuBarPopover::makeFooter()
{
    auto *footer = new QWidget(this);
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Hairline(footer));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 8, 6, 2);
    auto *open = HUDText::plainButton(QStringLiteral("Open Pellovane"), TypeToken::bodyStrong, Palette::fg,
                                      QStringLiteral("menuBarPopover.open"), true, footer);
    connect(open, &QAbstractButton::clicked, this, [this] {
        // openMainWindow() returns a callable that may be empty; the second pair of parentheses
        // runs it. It is asked for at each click, so one set after construction is still found.
        if (m_model.openMainWindow())
            m_model.openMainWindow()();
    });
    auto *settings = new pv::Button(footer);
    settings->setObjectName(QStringLiteral("menuBarPopover.settings"));
    settings->setAccessibleName(QStringLiteral("Settings"));
    settings->setToolTip(QStringLiteral("Settings"));
    settings->setCursor(Qt::PointingHandCursor);
    auto *settingsRow = new QHBoxLayout(settings);
    settingsRow->setContentsMargins(0, 0, 0, 0);
    auto *symbol = new pv::SymbolView(QStringLiteral("slider.horizontal.3"), 14, Palette::fg2, settings);
    // As in chipButton, the name belongs to the button and the symbol stays without one.
    symbol->setAccessibleName(QString());
    settingsRow->addWidget(symbol);
    connect(settings, &QAbstractButton::clicked, this, [this] {
        // The callback is optional; without it the button does nothing.
        if (m_openSettings)
            m_openSettings();
    });
    row->addWidget(open);
    row->addStretch();
    row->addWidget(settings);
    column->addLayout(row);
    return footer;
}

void MenuBarPopover::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The HUD is requested whenever the popover shows, ahead of any action chosen in it.
    m_model.ensureQuickActionHUD();
    // The chips are rebuilt at each showing, in addition to the rebuild when the usage counts
    // change.
    refreshTools();
}

void MenuBarPopover::refresh()
{
    // Both parts depend on the pending drop, so a drop change has to update the two together;
    // activity changes need only refreshWorking.
    refreshPicker();
    refreshWorking();
}

void MenuBarPopover::refreshPicker()
{
    const std::optional<AppModel::MenuBarDrop> &drop = m_model.menuBarDrop();
    // The old rows are removed first in either case, so a finished or cancelled drop leaves none
    // behind and a new drop does not add to the last one's.
    pv::emptyLayout(*m_pickerRows);
    if (drop) {
        for (QuickAction action : drop->actions) {
            auto *row = chipButton(QuickActions::symbol(action), QuickActions::title(action),
                                   QStringLiteral("menuBarPopover.action.") + QuickActions::toString(action), m_picker);
            // The action is captured by value because the loop variable is gone by the time the
            // row is clicked.
            connect(row, &QAbstractButton::clicked, this, [this, action] { m_model.chooseMenuBarDrop(action); });
            m_pickerRows->addWidget(row);
        }
    }
    // The picker and the tools are shown by opposite conditions, so exactly one of them takes the
    // space.
    m_picker->setVisible(drop.has_value());
    m_tools->setVisible(!drop.has_value());
}

void MenuBarPopover::refreshTools()
{
    pv::emptyLayout(*m_toolGrid);
    const QList<Tool> tools = MenuBarPopoverRules::yourTools(m_model.toolUsageCounts(), m_mostUsed);
    // An empty tool list leaves the grid empty, with the section title still in place.
    for (int index = 0; index < tools.size(); ++index) {
        const Tool tool = tools[index];
        const QString name = MenuBarPopoverRules::menuName(tool);
        auto *chip = chipButton(tool.symbol, name, QStringLiteral("menuBarPopover.tool.") + tool.id, m_tools);
        const QString help = QStringLiteral("Open %1 in Pellovane").arg(name);
        chip->setToolTip(help);
        chip->setAccessibleDescription(help);
        // The tool is copied into the handler because the list is local to this call. The window
        // is opened before the tool is selected; with no window callback, the selection is still
        // made.
        connect(chip, &QAbstractButton::clicked, this, [this, tool] {
            if (m_model.openMainWindow())
                m_model.openMainWindow()();
            m_model.select(tool);
        });
        // Two chips to a row, filled from left to right: index 3 goes to row 1, column 1.
        m_toolGrid->addWidget(chip, index / 2, index % 2);
        // Made while the popover shows: shown now rather than after the next turn of the event loop.
        chip->show();
    }
}

void MenuBarPopover::refreshWorking()
{
    const std::optional<QuickActionCenter::Activity> &activity = m_model.quickActions()->activity();
    // A pending drop takes precedence over a running action. The activity is tested for presence
    // before isFinished reads it, and the early return below protects the later reads in the same
    // way.
    const bool shown = !m_model.menuBarDrop() && activity && !activity->isFinished();
    m_working->setVisible(shown);
    if (!shown)
        return;
    m_workingThumb->setUrl(activity->file.url);
    m_workingThumb->setKind(activity->file.kind);
    m_workingName->setText(activity->file.displayName());
    // The detail is set before the accessible name at the end, which reads it back from the label.
    m_workingDetail->setText(MenuBarPopoverRules::detail(*activity));
    m_workingProgress->setFraction(activity->progress);
    // The card is not kept as a member but found by the object name given in the constructor, so
    // the two strings must stay equal. Its accessible name joins the file name and the detail, and
    // is renewed with each progress update.
    m_working->findChild<QWidget *>(QStringLiteral("menuBarPopover.workingCard"))
        ->setAccessibleName(activity->file.displayName() + m_workingDetail->text());
}
