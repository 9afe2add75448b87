#include "UI/Subtitles/SubtitlesReport.h"

#include "UI/Components/FileRow.h"
#include "UI/Components/OutputDrag.h"
#include "UI/Components/ToolHeader.h"
#include "UI/Subtitles/SubtitleResult.h"

#include "App/AppModel.h"
#include "App/ToolModels/SubtitlesModel.h"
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

/// The row of a runner item: its time left only while the export runs.
FileRowSpec rowSpec(const JobRunner::Item &item, bool finished)
{
    return FileRowSpec{item.source, item.state, finished ? std::nullopt : item.etaSeconds, std::nullopt, {}};
}

} // namespace

SubtitlesReport::SubtitlesReport(const Tool &tool, AppModel &app, SubtitlesModel &subtitles, StageServices services,
                                 QWidget *parent)
    : QWidget(parent), m_subs(subtitles), m_services(services)
{
    setObjectName(QStringLiteral("subtitlesReport"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("subtitlesReport.scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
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
    const JobRunner &runner = *subtitles.runner();
    if (runner.isFinished()) {
        SubtitleResult::Spec card;
        card.output = subtitles.lastExportedOutput().value_or(subtitles.options().output);
        card.captionCount = int(subtitles.captions().size());
        card.languageLabel = subtitles.languageLabel();
        card.results = runner.results();
        card.onStartOver = [&app] { app.clearFiles(); };
        column->addWidget(new SubtitleResult(services.desktop, card, columnHost));
    }
    m_column = column;
    m_cardIndex = column->count();

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 8, 0, 0);
    footer->setSpacing(8);
    footer->addWidget(new pv::SymbolView(QStringLiteral("folder"), 14, Palette::secondaryLabel, columnHost));
    footer->addWidget(pv::formText(QStringLiteral("Saved to Downloads › Pellovane · your originals are never changed"),
                                   pv::TypeToken::secondary, QStringLiteral("subtitlesReport.footer"), columnHost),
                      1);
    column->addLayout(footer);
    column->addStretch(1);
    // The column takes the width up to its maximum, from the leading edge; the rest stays empty.
    outer->addWidget(columnHost, 1);
    outer->addStretch(0);
    scroll->setWidget(page);
    page->setAutoFillBackground(false); // setWidget turns it on

    connect(&runner, &JobRunner::itemsChanged, this, &SubtitlesReport::rebuildRows);
    connect(&runner, &JobRunner::itemChanged, this, &SubtitlesReport::refreshRow);
    rebuildRows();
}

void SubtitlesReport::rebuildRows()
{
    // A new list of items gets a new card: the card's separators belong to the rows it was given.
    if (m_card) {
        m_column->removeWidget(m_card);
        m_card->hide();
        m_card->deleteLater();
    }
    m_rows.clear();
    m_card = new pv::GroupedCard(m_column->parentWidget());
    m_card->setObjectName(QStringLiteral("subtitlesReport.rows"));
    m_column->insertWidget(m_cardIndex, m_card);
    const JobRunner &runner = *m_subs.runner();
    const bool finished = runner.isFinished();
    for (const JobRunner::Item &item : runner.items()) {
        auto *row = new FileRow(m_services.thumbnails, rowSpec(item, finished), m_card);
        m_card->addRow(row);
        m_rows << row;
        if (const std::optional<FileResult> result = item.state.result(); finished && result)
            OutputDrag::wholeView(m_services.desktop, row, result->outputURL);
    }
}

void SubtitlesReport::refreshRow(int row)
{
    const JobRunner &runner = *m_subs.runner();
    if (row < 0 || row >= m_rows.size() || row >= runner.items().size())
        return;
    m_rows.at(row)->setSpec(rowSpec(runner.items().at(row), runner.isFinished()));
}
