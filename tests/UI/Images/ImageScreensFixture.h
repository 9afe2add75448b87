#pragma once

#include "UI/Video/VideoScreensFixture.h"

#include "UI/Shell/StageContainer.h"
#include "UI/Stage/JobStage.h"
#include "UI/Strips/MainButton.h"
#include "UI/Strips/OptionsButton.h"
#include "UI/Strips/ToolStrip.h"
#include "UI/Video/JobToolStage.h"

#include "DesignSystem/Kit/PopoverLayer.h"
#include "DesignSystem/Kit/SwapHost.h"
#include "Support/ExternalTools.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QRandomGenerator>

/// The main window with the image and PDF watermark screens, and what their tests share: pictures made at
/// test time, drops that wait for the probes, clicks, and `identify` readings of the outputs.
class ImageScreensTest : public VideoScreensTest {
protected:
    /// Drops `paths` on the window and waits until every file's pixel size (pictures) or page count (PDFs)
    /// is known.
    void dropPictures(const QStringList &paths)
    {
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        drag(urls, true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (model->files().size() != paths.size())
                return false;
            for (const FileItem &file : model->files())
                if (file.kind == FileKind::image ? !file.pixelSize : (file.kind == FileKind::pdf && !file.pageCount))
                    return false;
            return true;
        }, 20000));
        settle();
    }

    /// A picture of coloured noise `size` pixels, written as a JPEG at `quality`: it barely compresses.
    QString noisyJpeg(const QString &name, QSize size, int quality = 95)
    {
        QImage image(size, QImage::Format_RGB32);
        QRandomGenerator random(quint32(size.width() * 7919 + size.height()));
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)));
        }
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, "JPEG", quality));
        return file;
    }

    QString solidPng(const QString &name, QColor color, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }

    /// Selects `toolId` and lets the stage and the strip follow.
    void open(const QString &toolId)
    {
        VideoScreensTest::open(toolId);
        settle();
    }

    QWidget *stage() const { return window->findChild<StageContainer *>(QStringLiteral("stageContainer"))->currentStage(); }
    JobStage *jobStage() const
    {
        auto *own = qobject_cast<JobToolStage *>(stage());
        return own ? own->jobStage() : nullptr;
    }
    MainButton *mainButton() const { return shown<MainButton>(QStringLiteral("controlStrip.main")); }
    QString mainTitle() const { return mainButton() ? mainButton()->spec().title : QString(); }

    void click(QWidget *widget, QPoint at = {})
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        settle();
    }
    void clickTile(const QString &id) { click(shown<QAbstractButton>(QStringLiteral("presetTiles.") + id)); }

    QWidget *openOptions()
    {
        auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options"));
        EXPECT_NE(options, nullptr);
        if (!options)
            return nullptr;
        click(options);
        return options->popover() ? options->popover()->panel() : nullptr;
    }

    void closeOptions()
    {
        if (auto *options = shown<OptionsButton>(QStringLiteral("controlStrip.options")); options && options->popover())
            options->popover()->dismiss();
        settle();
    }

    /// A press at `from`, moves in steps to `to` and a release there, as a mouse would.
    static void dragOn(QWidget *widget, QPoint from, QPoint to, int steps = 8)
    {
        const QPoint start = widget->mapToGlobal(from);
        const auto send = [widget](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, widget->mapFromGlobal(global), global, button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= steps; ++step)
            send(QEvent::MouseMove, start + (to - from) * step / steps, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + (to - from), Qt::LeftButton, Qt::NoButton);
    }

    /// Drops `paths` straight onto `target` at `at`; whether the drop was taken.
    static bool dropOn(QWidget *target, const QStringList &paths, QPoint at)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    QString figureValue() const { return label(QStringLiteral("stripFigure.value")); }
    QString figureCaption() const { return label(QStringLiteral("stripFigure.caption")); }

    static QStringList outputs(const JobRunner *runner)
    {
        QStringList files;
        for (const FileResult &result : runner->results())
            files << result.outputURL.toLocalFile();
        return files;
    }

    /// `identify -format <format>` of `file`, trimmed.
    static QString identify(const QString &file, const QString &format)
    {
        const ExternalTools::Result result = ExternalTools::runOrFail(QStringLiteral("identify"), {QStringLiteral("-format"), format, file});
        return QString::fromUtf8(result.standardOutput).trimmed();
    }
};
