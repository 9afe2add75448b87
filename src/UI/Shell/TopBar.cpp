/*
 * Works out which actions the bar offers and rebuilds its trailing side when they change. Each of
 * the three context signals leads to refreshTrailing, which takes a snapshot with state, turns it
 * into a description with the static trailing, and gives the swap host a key made from that
 * description. trailingRow turns the description into widgets only when the key is new. The
 * decision therefore needs no widgets, and the widgets hold no decision of their own. The leading
 * side looks after itself.
 */
#include "UI/Shell/TopBar.h"

#include "UI/Shell/CapsuleButton.h"
#include "UI/Shell/RecentButton.h"
#include "UI/Shell/ShellContext.h"
#include "UI/Shell/SortButton.h"
#include "UI/Shell/TopBarLeading.h"

#include "App/Records/ToolRecords.h"
#include "DesignSystem/KeyHint.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Model/ToolCatalog.h"

#include <QHBoxLayout>
#include <QSpacerItem>

namespace {

/// The help text of a button that the menu's Ctrl+O also runs.
QString withOpenKey(const QString &title)
{
    return QStringLiteral("%1 (%2)").arg(title, pv::keyHintText(QStringLiteral("⌘O")));
}

/// What identifies a trailing row's widgets: an equal key keeps them.
QString keyOf(const TopBar::Trailing &trailing)
{
    // The help text is left out because the row and the title already determine it. Sort with "Add
    // files" gives "3\n1\nAdd files", 3 being the position of Row::add; reaching three files from
    // two keeps that key and so the same buttons.
    return QStringLiteral("%1\n%2\n%3").arg(int(trailing.row)).arg(trailing.showsSort).arg(trailing.title);
}

} // namespace

QString TopBar::addTitle(const std::optional<Tool> &tool)
{
    // The set must equal PDF alone: a tool that takes PDFs and another kind gets "Add files".
    if (tool && tool->acceptedKinds == FileKindSet{FileKind::pdf})
        return QStringLiteral("Add PDFs");
    return QStringLiteral("Add files");
}

QString TopBar::badgeText() { return QStringLiteral("On this computer · Local model"); }

// Rows are tried in order and the first match wins, so the order is the priority: no tool, then
// the ready language model, then a finished run, then adding files.
TopBar::Trailing TopBar::trailing(const State &state)
{
    if (!state.tool) {
        const QString title = QStringLiteral("Open files");
        return {Row::home, false, title, withOpenKey(title)};
    }
    // Stands before the finished-run test, so a language tool keeps the badge after its batch
    // ends. While the model is not ready the tool falls through and gets the same buttons as other
    // tools.
    if (state.tool->requirement == ToolRequirement::languageModel && state.isLanguageModelReady)
        return {Row::languageModelBadge, false, {}, {}};
    // Zero files and one file both give the singular title; two or more give "New files".
    if (state.showsFinishedRun) {
        return {Row::startAgain, false,
                state.fileCount >= 2 ? QStringLiteral("New files") : QStringLiteral("New file"),
                QStringLiteral("Start again with new files")};
    }
    const ToolRecord *record = ToolRecords::find(state.tool->id);
    // A tool without a record offers no sorting. With a record that offers it, one file gives
    // false, two files give true, and two files during any active run give false again.
    const bool sort = record && record->offersSort && state.fileCount >= 2 && !state.isAnyRunActive;
    const QString title = addTitle(state.tool);
    return {Row::add, sort, title, withOpenKey(title)};
}

TopBar::TopBar(ShellContext &context, StageServices services, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 18, 0);
    row->setSpacing(10);
    m_leading = new TopBarLeading(context, services, this);
    row->addWidget(m_leading, 0, Qt::AlignVCenter);
    // A spacer of at least 10 with the bar's spacing on both sides (a box layout puts it on one side only),
    // which never shrinks below that when the bar is short of room.
    row->addSpacerItem(new QSpacerItem(10 + 10, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    m_trailing = new pv::SwapHost(this);
    m_trailing->setObjectName(QStringLiteral("topBar.trailing"));
    // Fixed keeps the actions at their natural width, so a short bar takes the missing room from
    // the leading side.
    m_trailing->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_trailing, 0, Qt::AlignVCenter);

    connect(&m_context, &ShellContext::selectionChanged, this, &TopBar::refreshTrailing);
    connect(&m_context, &ShellContext::filesChanged, this, &TopBar::refreshTrailing);
    connect(&m_context, &ShellContext::runStateChanged, this, &TopBar::refreshTrailing);
    // The first row is requested here, since the signals report only later changes.
    refreshTrailing();
}

TopBar::State TopBar::state() const
{
    const QString id = m_context.selectedToolId();
    // An identifier missing from the catalogue also yields no tool, so the trailing side then
    // shows the home actions.
    return {id.isEmpty() ? std::nullopt : ToolCatalog::tool(id), int(m_context.files().size()),
            m_context.showsFinishedRun(), m_context.isAnyRunActive(), m_context.isLanguageModelReady()};
}

void TopBar::refreshTrailing()
{
    const Trailing wanted = trailing(state());
    // `wanted` is captured by value because the click handlers and the row are made from it inside
    // the builder, apart from this function's locals.
    m_trailing->show(keyOf(wanted), [this, wanted](QWidget *parent) { return trailingRow(wanted, parent); });
}

QWidget *TopBar::trailingRow(const Trailing &trailing, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The click handlers capture this reference rather than the bar, so they depend only on the
    // context, which outlives it.
    ShellContext &context = m_context;
    // Stays null for the badge row, which then skips the shared step that sets the help text and
    // adds the button.
    CapsuleButton *button = nullptr;
    switch (trailing.row) {
    case Row::home:
        row->addWidget(new RecentButton(context, holder));
        button = new CapsuleButton(trailing.title, QStringLiteral("plus"), [&context] { context.presentOpenPanel(); },
                                   holder);
        button->setObjectName(QStringLiteral("topBar.open"));
        break;
    case Row::languageModelBadge: {
        auto *badge = new CapsulePill(holder);
        badge->setObjectName(QStringLiteral("topBar.badge"));
        Capsule::addRow(badge);
        Capsule::addSymbolAndTitle(badge, QStringLiteral("lock"), 13, badgeText(), QStringLiteral("topBar.badge.text"));
        badge->setAccessibleName(badgeText());
        row->addWidget(badge);
        break;
    }
    case Row::startAgain:
        // Cleared first: cancelling the Open panel then leaves an empty list and reset runners.
        button = new CapsuleButton(trailing.title, QStringLiteral("plus"),
                                   [&context] {
                                       context.clearFiles();
                                       context.presentOpenPanel();
                                   },
                                   holder);
        button->setObjectName(QStringLiteral("topBar.startAgain"));
        break;
    case Row::add:
        if (trailing.showsSort)
            row->addWidget(new SortButton(context, holder));
        button = new CapsuleButton(trailing.title, QStringLiteral("plus"), [&context] { context.presentOpenPanel(); },
                                   holder);
        button->setObjectName(QStringLiteral("topBar.add"));
        break;
    }
    if (button) {
        button->setToolTip(trailing.help);
        row->addWidget(button);
    }
    return holder;
}
