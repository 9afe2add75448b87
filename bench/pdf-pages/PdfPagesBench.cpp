// Times the page editor's frames with a 300-page PDF in the main window, for bench/pdf-pages/run:
//  - wheel: the grid wheeled from top to bottom, one notch at a time;
//  - drag-over: a dragged page moved over 100 cells (drag enter, move and leave on each).
// After each event the pending repaint is run at once and timed, on the wall clock and in the GUI thread's
// CPU time (the fair figure on a loaded machine); the events handled between two frames (thumbnails and cards
// arriving) are timed in CPU time too. Prints one line per case:
// "case|frames|median ms|worst ms|median CPU ms|worst CPU ms|longest CPU stretch between frames ms|".

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "App/ToolModels/PdfPagesModel.h"
#include "App/Updater.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"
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
#include <ctime>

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

/// The CPU time the calling thread has used, in ms.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// One case's frames: the paint on the wall clock and in CPU time, and the work between frames in CPU time.
struct Frames {
    QList<double> wall;
    QList<double> cpu;
    double longestBetween = 0;

    void paint(QWidget &window)
    {
        QElapsedTimer clock;
        clock.start();
        cpu << frame(window);
        wall << clock.nsecsElapsed() / 1e6;
    }
    /// Lets what arrived meanwhile (thumbnails, cards) be handled, and times it.
    void between()
    {
        const double before = threadCpuMs();
        QCoreApplication::processEvents();
        longestBetween = std::max(longestBetween, threadCpuMs() - before);
    }
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

void report(const char *name, const Frames &frames)
{
    if (frames.wall.isEmpty()) {
        std::printf("%s|0|-|-|-|-|-|\n", name);
        return;
    }
    std::printf("%s|%lld|%.2f|%.2f|%.2f|%.2f|%.2f|\n", name, static_cast<long long>(frames.wall.size()), median(frames.wall),
                *std::max_element(frames.wall.cbegin(), frames.wall.cend()), median(frames.cpu),
                *std::max_element(frames.cpu.cbegin(), frames.cpu.cend()), frames.longestBetween);
    std::fflush(stdout);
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
    PdfPagesModel &pages = *model.toolModel<PdfPagesModel>(ToolIds::pdfPages);
    if (!QTest::qWaitFor([&] { return !pages.isLoading() && pages.totalPages() == 300; }, 60000))
        return 1;
    settle();
    auto *editor = window.findChild<PdfPagesEditor *>();
    auto *scroll = editor ? editor->findChild<QScrollArea *>() : nullptr;
    if (!scroll || editor->sections().isEmpty())
        return 1;
    const QList<PdfPageCell *> cells = editor->sections().first()->grid()->cells();

    // Wheel from top to bottom.
    Frames wheel;
    QScrollBar *bar = scroll->verticalScrollBar();
    QWidget *viewport = scroll->viewport();
    const QPointF at = viewport->rect().center();
    for (int notch = 0; notch < 2000 && bar->value() < bar->maximum(); ++notch) {
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
        wheel.paint(window);
        wheel.between();
    }
    report("wheel", wheel);

    // A page dragged over 100 cells.
    Frames over;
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
        over.paint(window);
        QDragMoveEvent move(point + QPoint(4, 4), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &move);
        over.paint(window);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(cell, &leave);
        over.paint(window);
    }
    report("drag-over", over);
    return 0;
}
