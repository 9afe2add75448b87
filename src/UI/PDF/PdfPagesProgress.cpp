#include "UI/PDF/PdfPagesProgress.h"

#include "UI/Components/FileRow.h"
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

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace {

/// Makes a done row draggable: a press and a move past the platform's drag distance hand the row's output file
/// to the desktop's drag, with the row's picture under the pointer, as the result tiles do. The row keeps its
/// own handling of the mouse.
class OutputDrag final : public QObject {
public:
    OutputDrag(pv::Desktop &desktop, QUrl file, QWidget *row) : QObject(row), m_desktop(desktop), m_file(std::move(file)), m_row(row)
    {
        row->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_row)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (const auto *press = static_cast<QMouseEvent *>(event); press->button() == Qt::LeftButton)
                m_pressAt = press->position().toPoint();
            break;
        case QEvent::MouseMove: {
            const auto *move = static_cast<QMouseEvent *>(event);
            if (!m_pressAt || !(move->buttons() & Qt::LeftButton)
                || (move->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
                break;
            m_pressAt.reset();
            m_desktop.dragFiles(m_row, {m_file}, m_row->grab());
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_pressAt.reset();
            break;
        default:
            break;
        }
        return false;
    }

private:
    pv::Desktop &m_desktop;
    QUrl m_file;
    QWidget *m_row;
    std::optional<QPoint> m_pressAt;
};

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
            new OutputDrag(m_desktop, result->outputURL, row);
    }
}

void PdfPagesProgress::refreshRow(int row)
{
    if (row < 0 || row >= m_rows.size() || row >= m_runner.items().size())
        return;
    const JobRunner::Item &item = m_runner.items().at(row);
    m_rows.at(row)->setSpec(FileRowSpec{item.source, item.state, item.etaSeconds, std::nullopt, {}});
}
