/*
 * Lays out the scrolling page of one run and keeps its rows in step with the runner. The
 * constructor builds the fixed parts once and notes the place in the column where the rows' card
 * belongs. rebuildRows fills that place, first from the constructor and then on itemsChanged,
 * while itemChanged only hands one existing row a new spec. Both read the items and the finished
 * flag from the runner at the time of the call, so the view keeps no copy of the run's state.
 */
#include "UI/Components/RunReport.h"

#include "UI/Components/FileRow.h"
#include "UI/Components/OutputDrag.h"
#include "UI/Components/ToolHeader.h"

#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Engine/JobRunner.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

/// The row of a runner item: its time left only while the run goes on.
FileRowSpec rowSpec(const JobRunner::Item &item, bool finished)
{
    return FileRowSpec{item.source, item.state, finished ? std::nullopt : item.etaSeconds, std::nullopt, {}};
}

} // namespace

RunReport::RunReport(const Tool &tool, JobRunner &runner, pv::Desktop &desktop, ThumbnailCache &thumbnails, Spec spec,
                     QWidget *parent)
    : QWidget(parent), m_runner(runner), m_desktop(desktop), m_thumbnails(thumbnails), m_name(spec.name)
{
    setObjectName(m_name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(m_name + QStringLiteral(".scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, so the column narrows with the window and needs no
    // horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll);

    auto *page = new QWidget(scroll);
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(32, 32, 32, 32);
    auto *columnHost = new QWidget(page);
    columnHost->setMaximumWidth(maxColumnWidth);
    auto *column = new QVBoxLayout(columnHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(new ToolHeader(tool, columnHost));
    // Decided once, by the runner's state at construction; rebuilding the rows does not come back
    // to it.
    if (runner.isFinished() && spec.result)
        column->addWidget(spec.result(columnHost));
    m_column = column;
    // Taken after the header and the optional result card, so it is 1 without that card and 2 with
    // it. The footer and the stretch are added later and stay below the rows.
    m_cardIndex = column->count();

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 8, 0, 0);
    footer->setSpacing(8);
    footer->addWidget(new pv::SymbolView(QStringLiteral("folder"), 14, Palette::secondaryLabel, columnHost));
    footer->addWidget(pv::formText(QStringLiteral("Saved to Downloads › Pellovane · your originals are never changed"),
                                   pv::TypeToken::secondary, m_name + QStringLiteral(".footer"), columnHost),
                      1);
    column->addLayout(footer);
    column->addStretch(1);
    // The column takes the width up to its maximum, from the leading edge; the rest stays empty.
    outer->addWidget(columnHost, 1);
    outer->addStretch(0);
    scroll->setWidget(page);
    page->setAutoFillBackground(false); // setWidget turns it on

    connect(&runner, &JobRunner::itemsChanged, this, &RunReport::rebuildRows);
    connect(&runner, &JobRunner::itemChanged, this, &RunReport::refreshRow);
    // The signals report later changes only, so the first card is built here.
    rebuildRows();
}

void RunReport::rebuildRows()
{
    // A new list of items gets a new card: the card's separators belong to the rows it was given.
    if (m_card) {
        // deleteLater frees the card only once control is back in the event loop. Until then it
        // must be out of the layout and hidden, or it would show next to the new one.
        m_column->removeWidget(m_card);
        m_card->hide();
        m_card->deleteLater();
    }
    // The pointers are dropped, not deleted: the rows were created as children of the old card.
    m_rows.clear();
    m_card = new pv::GroupedCard(m_column->parentWidget());
    m_card->setObjectName(m_name + QStringLiteral(".rows"));
    m_column->insertWidget(m_cardIndex, m_card);
    const bool finished = m_runner.isFinished();
    for (const JobRunner::Item &item : m_runner.items()) {
        auto *row = new FileRow(m_thumbnails, rowSpec(item, finished), m_card);
        m_card->addRow(row);
        m_rows << row;
        if (const std::optional<FileResult> result = item.state.result(); finished && result)
            OutputDrag::wholeView(m_desktop, row, result->outputURL);
    }
}

void RunReport::refreshRow(int row)
{
    // Checked against both lists, since m_rows holds what the last rebuild saw and the runner's
    // items may have changed since.
    if (row < 0 || row >= m_rows.size() || row >= m_runner.items().size())
        return;
    m_rows.at(row)->setSpec(rowSpec(m_runner.items().at(row), m_runner.isFinished()));
}
