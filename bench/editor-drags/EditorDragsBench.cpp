// Replays scripted mouse drags on the one-clip editors in the main window and times the paint of every frame
// they cause, for bench/editor-drags/run:
//  - crop-move, crop-corner: the 9:16 crop box on a 1080p clip moved, then resized from a corner;
//  - text-move, logo-resize: the watermark's text moved and its logo resized over the video;
//  - trim-handle: the trim range's start handle dragged along the track;
//  - photo-text-move, photo-logo-resize: the photo watermark's text moved and its logo resized over a large
//    photo (given as a third argument);
//  - cutout-compare: the remove-background compare divider dragged over a 1600-px cut-out.
// After each pointer step the pending repaint is run at once and timed. Prints one line per case:
// "case|frames|median ms|worst ms|".

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Settings.h"
#include "App/ToolModels/ImageWatermarkModel.h"
#include "App/ToolModels/WatermarkModel.h"
#include "App/Updater.h"
#include "Model/ToolCatalog.h"
#include "Model/ToolIds.h"
#include "Platform/Desktop/Desktop.h"
#include "UI/Components/ScrubberTrack.h"
#include "UI/Components/WatermarkCanvas.h"
#include "UI/Editors/WatermarkEditor.h"
#include "UI/Shell/ApplicationLook.h"
#include "UI/Shell/MainWindow.h"
#include "UI/AI/RemoveBgStage.h"
#include "UI/Stage/CompareSlider.h"
#include "UI/Video/CropOverlay.h"
#include "WindowBench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

using namespace WindowBench;

template <class T> T *shown(QWidget &window, const QString &name)
{
    for (T *candidate : window.findChildren<T *>(name))
        if (candidate->isVisibleTo(&window))
            return candidate;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationLook::install(); // as the application does
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: %s <1080p clip> <logo picture> [large photo]\n", argv[0]);
        return 2;
    }
    const QUrl clip = QUrl::fromLocalFile(QFileInfo(arguments.at(0)).absoluteFilePath());
    const QUrl logo = QUrl::fromLocalFile(QFileInfo(arguments.at(1)).absoluteFilePath());
    QTemporaryDir scratch;
    Settings settings(scratch.filePath(QStringLiteral("settings.ini")));
    AppServices services(settings.store());
    NoDesktop desktop;
    AppModel model(settings, std::make_unique<Updater>());
    MainWindow window(model, services, desktop);
    window.resize(1280, 860);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const auto probed = [&] { return !model.files().isEmpty() && model.files().first().pixelSize.has_value() &&
                                     model.files().first().durationSeconds.has_value(); };

    // Crop: 9:16 on a 1080p still.
    model.select(*ToolCatalog::tool(QStringLiteral("video.resize")));
    drop(window, {clip});
    if (!QTest::qWaitFor(probed, 30000))
        return 1;
    settle();
    if (auto *tile = shown<QAbstractButton>(window, QStringLiteral("presetTiles.r9x16")))
        QTest::mouseClick(tile, Qt::LeftButton);
    settle();
    auto *overlay = shown<CropOverlay>(window, QStringLiteral("cropOverlay"));
    if (!overlay)
        return 1;
    QTest::qWait(300); // the still arrives
    const QPoint centre = overlay->pixelRect().center().toPoint();
    report("crop-move", timedDrag(window, overlay, centre, centre + QPoint(-120, 0)));
    const QPoint corner = overlay->pixelRect().bottomRight().toPoint() - QPoint(2, 2);
    report("crop-corner", timedDrag(window, overlay, corner, corner + QPoint(-60, -200)));

    // Watermark: text and logo over the video.
    model.select(*ToolCatalog::tool(QStringLiteral("video.watermark")));
    settle();
    model.toolModel<WatermarkModel>(ToolIds::videoWatermark)->setLogo(logo);
    model.toolModel<WatermarkModel>(ToolIds::videoWatermark)->addText();
    settle();
    auto *editor = shown<WatermarkEditor>(window, QStringLiteral("watermarkEditor"));
    if (!editor)
        return 1;
    QTest::qWait(300);
    WatermarkCanvas *canvas = editor->canvas();
    const QPoint text = canvas->layer(WatermarkTarget::text)->contentRect(canvas->size()).center().toPoint();
    report("text-move", timedDrag(window, canvas, text, text + QPoint(-150, -100)));
    model.toolModel<WatermarkModel>(ToolIds::videoWatermark)->setSelected(WatermarkTarget::logo);
    settle();
    QWidget *knob = canvas->resizeKnob();
    report("logo-resize", timedDrag(window, knob, knob->rect().center(), knob->rect().center() + QPoint(-80, -40)));

    // Trim: the start handle along the track.
    model.select(*ToolCatalog::tool(QStringLiteral("video.trim")));
    settle();
    QTest::qWait(300);
    auto *track = window.findChild<ScrubberTrack *>();
    if (!track || !track->isVisibleTo(&window))
        return 1;
    const QPoint handle(4, track->height() / 2);
    report("trim-handle", timedDrag(window, track, handle, handle + QPoint(track->width() / 2, 0)));
    if (arguments.size() < 3)
        return 0;

    // Photo watermark: text and logo over a large photo, once it is decoded.
    model.clearFiles();
    model.select(*ToolCatalog::tool(QStringLiteral("image.watermark")));
    drop(window, {QUrl::fromLocalFile(QFileInfo(arguments.at(2)).absoluteFilePath())});
    if (!QTest::qWaitFor([&] { return !model.files().isEmpty() && model.files().first().pixelSize.has_value(); }, 30000))
        return 1;
    settle();
    auto *photoEditor = shown<WatermarkEditor>(window, QStringLiteral("imageWatermarkEditor"));
    if (!photoEditor)
        return 1;
    if (photoEditor->photo().isNull() && !QSignalSpy(photoEditor, &WatermarkEditor::fileRead).wait(30000))
        return 1;
    model.toolModel<ImageWatermarkModel>(ToolIds::imageWatermark)->setLogo(logo);
    model.toolModel<ImageWatermarkModel>(ToolIds::imageWatermark)->addText();
    settle();
    WatermarkCanvas *photoCanvas = photoEditor->canvas();
    const QPoint photoText = photoCanvas->layer(WatermarkTarget::text)->contentRect(photoCanvas->size()).center().toPoint();
    report("photo-text-move", timedDrag(window, photoCanvas, photoText, photoText + QPoint(-150, -100)));
    model.toolModel<ImageWatermarkModel>(ToolIds::imageWatermark)->setSelected(WatermarkTarget::logo);
    settle();
    QWidget *photoKnob = photoCanvas->resizeKnob();
    report("photo-logo-resize",
           timedDrag(window, photoKnob, photoKnob->rect().center(), photoKnob->rect().center() + QPoint(-80, -40)));

    // Remove background: the compare divider dragged over a 1600-px cut-out on the checkerboard.
    QImage photo(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    photo.fill(QColor(128, 128, 128));
    QImage cutout(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    cutout.fill(Qt::transparent);
    {
        QPainter painter(&cutout);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(220, 40, 40));
        painter.drawEllipse(QPoint(500, 600), 400, 400);
    }
    QWidget holder;
    holder.resize(900, 560);
    auto *slider = new CompareSlider(
        4.0 / 3.0, {},
        [&photo](QWidget *parent) -> QWidget * {
            auto *view = new CutoutView(parent);
            view->setCutout(photo, RemoveBgBackground::white);
            return view;
        },
        [&cutout](QWidget *parent) -> QWidget * {
            auto *view = new CutoutView(parent);
            view->setCutout(cutout, RemoveBgBackground::transparent);
            return view;
        },
        &holder);
    slider->setGeometry(holder.rect());
    holder.show();
    if (!QTest::qWaitForWindowExposed(&holder))
        return 1;
    QWidget *area = holder.findChild<QWidget *>(QStringLiteral("compareSlider.area"));
    if (!area)
        return 1;
    settle();
    const QPoint from(area->width() / 5, area->height() / 2);
    report("cutout-compare", timedDrag(holder, area, from, QPoint(area->width() * 4 / 5, area->height() / 2)));
    return 0;
}
