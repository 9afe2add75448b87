#pragma once

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Background/BackgroundWork.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "Engine/JobRunner.h"
#include "Platform/Desktop/Desktop.h"
#include "UI/Shell/MainWindow.h"

#include "Support/TestSandbox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <algorithm>

#include <memory>

/// The whole main window over a real application model, services and settings in the test's folder, with a
/// desktop that only records. Drops are sent to the window as the desktop would deliver them.
class MainWindowTest : public TestSandbox {
protected:
    class RecordingDesktop final : public pv::Desktop {
    public:
        void open(const QUrl &file) override { opened.append(file); }
        void reveal(const QList<QUrl> &files) override { revealed.append(files); }
        void dragFiles(QObject *, const QList<QUrl> &files, const QPixmap &) override { dragged.append(files); }
        QList<QUrl> opened;
        QList<QUrl> revealed;
        QList<QUrl> dragged;
    };

    void SetUp() override
    {
        TestSandbox::SetUp();
        settings = std::make_unique<Settings>(path(QStringLiteral("settings.ini")));
        services = std::make_unique<AppServices>(settings->store());
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>());
        window = std::make_unique<MainWindow>(*model, *services, desktop);
    }
    void TearDown() override
    {
        window.reset();
        model.reset();
        services.reset();
        settings.reset();
        TestSandbox::TearDown();
    }

    /// Drags `urls` over the middle of the window; `drop` lets go of them there.
    void drag(const QList<QUrl> &urls, bool drop)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint middle = window->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        if (!drop)
            return;
        QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &dropped);
        // The dropped files are read on the pool; their arrival is delivered from the event loop.
        BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
        QCoreApplication::processEvents();
    }
    /// Starts the selected tool with Ctrl+Return once the strip's main button can, and waits until `runner`
    /// has finished; false when either wait ran out.
    bool runSelectedTool(const JobRunner &runner, int timeoutMs = 120000)
    {
        // A strip's idle face holds a full and a compact row, each with a main button; the width shows one.
        const bool ready = QTest::qWaitFor([this] {
            const auto mains = window->findChildren<QAbstractButton *>(QStringLiteral("controlStrip.main"));
            return std::any_of(mains.begin(), mains.end(), [](QAbstractButton *main) { return main->isVisible() && main->isEnabled(); });
        }, 10000);
        if (!ready)
            return false;
        QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
        return QTest::qWaitFor([&runner] { return runner.isFinished(); }, timeoutMs);
    }
    void leave()
    {
        QDragLeaveEvent left;
        QCoreApplication::sendEvent(window.get(), &left);
    }

    RecordingDesktop desktop;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
};
