#include "UI/PDF/PdfPagesProgress.h"

#include "UI/Components/FileRow.h"
#include "UI/Components/OutputDrag.h"
#include "UI/Components/ResultCard.h"
#include "UI/Components/ToolHeader.h"

#include "App/AppModel.h"
#include "DesignSystem/Kit/Form.h"
#include "DesignSystem/Kit/GroupedCard.h"
#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/SymbolView.h"
#include "DesignSystem/Tokens/Palette.h"
#include "Engine/JobRunner.h"

#include "Platform/Desktop/Desktop.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace {

ResultCard::Spec resultSpec(AppModel &app, const JobRunner &runner)
{
    ResultCard::Spec spec;
    spec.style = ResultCard::Style::output;
    for (const JobRunner::Item &item : runner.items())
        if (item.state.isDone())
            spec.beforeBytes += item.source.byteSize;
    spec.results = runner.results();
    for (const FileResult &result : spec.results)
        spec.afterBytes += result.outputBytes;
    spec.successCount = runner.successCount();
    spec.totalCount = int(runner.items().size());
    spec.startOverTitle = QStringLiteral("Edit more");
    spec.onStartOver = [&app] { app.clearFiles(); };
    return spec;
}

} // namespace

PdfPagesProgress::PdfPagesProgress(const Tool &tool, AppModel &app, JobRunner &runner, pv::Desktop &desktop,
                                   ThumbnailCache &thumbnails, QWidget *parent)
    : QWidget(parent), m_runner(runner), m_desktop(desktop), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("pdfPagesProgress"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll);

    auto *page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(32, 32, 32, 32);
    auto *columnHost = new QWidget(page);
    columnHost->setMaximumWidth(720);
    auto *column = new QVBoxLayout(columnHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(new ToolHeader(tool, columnHost));
    if (runner.isFinished()) {
        auto *result = new ResultCard(desktop, resultSpec(app, runner), columnHost);
        result->setObjectName(QStringLiteral("pdfPagesProgress.result"));
        column->addWidget(result);
    }
    m_column = column;
    m_cardIndex = column->count();

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 8, 0, 0);
    footer->setSpacing(8);
    footer->addWidget(new pv::SymbolView(QStringLiteral("folder"), 14, Palette::secondaryLabel, columnHost));
    footer->addWidget(pv::formText(QStringLiteral("Saved to Downloads › Pellovane · your originals are never changed"),
                                   pv::TypeToken::secondary, QStringLiteral("pdfPagesProgress.footer"), columnHost),
                      1);
    column->addLayout(footer);
    column->addStretch(1);
    outer->addWidget(columnHost, 1, Qt::AlignLeft | Qt::AlignTop);
    outer->addStretch(0);
    scroll->setWidget(page);

    connect(&runner, &JobRunner::itemsChanged, this, &PdfPagesProgress::rebuildRows);
    connect(&runner, &JobRunner::itemChanged, this, &PdfPagesProgress::refreshRow);
    rebuildRows();
}

void PdfPagesProgress::rebuildRows()
{
    // A new list of items gets a new card: the card's separators belong to the rows it was given.
    if (m_card) {
        m_column->removeWidget(m_card);
        m_card->hide();
        m_card->deleteLater();
    }
    m_rows.clear();
    m_card = new pv::GroupedCard(m_column->parentWidget());
    m_card->setObjectName(QStringLiteral("pdfPagesProgress.rows"));
    m_column->insertWidget(m_cardIndex, m_card);
    const bool finished = m_runner.isFinished();
    for (const JobRunner::Item &item : m_runner.items()) {
        auto *row = new FileRow(m_thumbnails,
                                FileRowSpec{item.source, item.state, finished ? std::nullopt : item.etaSeconds, std::nullopt, {}},
                                m_card);
        m_card->addRow(row);
        m_rows << row;
        if (const std::optional<FileResult> result = item.state.result(); finished && result)
            OutputDrag::wholeView(m_desktop, row, result->outputURL);
    }
}

void PdfPagesProgress::refreshRow(int row)
{
    if (row < 0 || row >= m_rows.size() || row >= m_runner.items().size())
        return;
    const JobRunner::Item &item = m_runner.items().at(row);
    m_rows.at(row)->setSpec(FileRowSpec{item.source, item.state, item.etaSeconds, std::nullopt, {}});
}
