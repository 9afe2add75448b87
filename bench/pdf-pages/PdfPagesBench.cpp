// Times the page editor's frames with a 300-page PDF in the main window, for bench/pdf-pages/run:
//  - wheel: the grid wheeled from top to bottom, one notch at a time;
//  - drag-over: a dragged page moved over 100 cells (drag enter, move and leave on each).
// After each event the pending repaint is run at once and timed. Prints one line per case:
// "case|frames|median ms|worst ms|".

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "Model/ToolCatalog.h"
#include "Platform/Desktop/Desktop.h"
#include "UI/PDF/PdfDocSection.h"
#include "UI/PDF/PdfPageCell.h"
#include "UI/PDF/PdfPageGrid.h"
#include "UI/PDF/PdfPagesEditor.h"
#include "UI/Shell/MainWindow.h"
#include "WindowBench.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

namespace {

using namespace WindowBench;

bool writeLongPdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    QFont font = painter.font();
    font.setPixelSize(48);
    painter.setFont(font);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QRect(40, 40, 500, 200), Qt::AlignLeft, QStringLiteral("Page %1").arg(page));
        painter.fillRect(QRect(40, 300, 400, 300), QColor::fromHsv((page * 37) % 360, 120, 220));
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir scratch;
    const QString pdf = scratch.filePath(QStringLiteral("long.pdf"));
    if (!writeLongPdf(pdf, 300))
        return 1;
    Settings settings(scratch.filePath(QStringLiteral("settings.ini")));
    AppServices services(settings.store());
    NoDesktop desktop;
    AppModel model(settings, std::make_unique<Updater>());
    MainWindow window(model, services, desktop);
    window.resize(1280, 860);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    model.select(*ToolCatalog::tool(QStringLiteral("pdf.pages")));
    model.receive({QUrl::fromLocalFile(pdf)}, false);
    PdfPagesModel &pages = *model.pdfPages();
    if (!QTest::qWaitFor([&] { return !pages.isLoading() && pages.totalPages() == 300; }, 60000))
        return 1;
    settle();
    auto *editor = window.findChild<PdfPagesEditor *>();
    auto *scroll = editor ? editor->findChild<QScrollArea *>() : nullptr;
    if (!scroll || editor->sections().isEmpty())
        return 1;
    const QList<PdfPageCell *> cells = editor->sections().first()->grid()->cells();

    // Wheel from top to bottom.
    QList<double> wheel;
    QScrollBar *bar = scroll->verticalScrollBar();
    QWidget *viewport = scroll->viewport();
    const QPointF at = viewport->rect().center();
    for (int notch = 0; notch < 2000 && bar->value() < bar->maximum(); ++notch) {
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
        wheel << frame(window);
        QCoreApplication::processEvents(); // thumbnails that arrived meanwhile
    }
    report("wheel", wheel);

    // A page dragged over 100 cells.
    QList<double> over;
    QMimeData data;
    data.setText(cells.first()->ref().id.toString(QUuid::WithoutBraces));
    for (int index = 0; index < 100 && index < cells.size(); ++index) {
        PdfPageCell *cell = cells.at(cells.size() - 1 - index);
        scroll->ensureWidgetVisible(cell, 0, 0);
        settle();
        frame(window);
        const QPoint point = cell->frameRect().center().toPoint();
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &enter);
        over << frame(window);
        QDragMoveEvent move(point + QPoint(4, 4), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &move);
        over << frame(window);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(cell, &leave);
        over << frame(window);
    }
    report("drag-over", over);
    return 0;
}
