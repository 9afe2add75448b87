#pragma once

#include "App/AppModel.h"
#include "App/AppServices.h"
#include "App/Background/BackgroundWork.h"
#include "App/Intelligence/LanguageModelGateBackend.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "Model/ToolCatalog.h"
#include "Platform/Desktop/Desktop.h"
#include "Tools/Language/LanguageModelLocation.h"
#include "UI/Shell/MainWindow.h"
#include "UI/ViewsCaughtUp.h"

#include "Support/ScriptedLanguageModel.h"
#include "Support/TestSandbox.h"
#include "Support/TinyModelFile.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QThreadPool>

#include <memory>

/// The main window over a real application model whose language tools answer from a scripted model (the
/// translation engine is that model too), with a model file in place so the tools count as available, and
/// a desktop that only records. HOME and the XDG folders are the test's.
class DocumentAIScreensTest : public TestSandbox {
protected:
    class RecordingDesktop final : public pv::Desktop {
    public:
        void open(const QUrl &file) override { opened.append(file); }
        void reveal(const QList<QUrl> &files) override { revealed.append(files); }
        void openTrash() override { ++trashOpened; }
        void dragFiles(QObject *, const QList<QUrl> &files, const QPixmap &) override { dragged << files; }
        QList<QUrl> opened;
        QList<QUrl> revealed;
        QList<QList<QUrl>> dragged;
        int trashOpened = 0;
    };

    void SetUp() override
    {
        TestSandbox::SetUp();
        pv::Animator::setInstant(true);
        const QString folder = LanguageModelLocation::defaultModelsFolder();
        ASSERT_TRUE(QDir().mkpath(folder));
        // A real model file, so the gate's own look at it finds a model that loads.
        ASSERT_TRUE(writeTinyModel(folder + QStringLiteral("/chat.gguf")));
        settings = std::make_unique<Settings>(path(QStringLiteral("settings.ini")));
        services = std::make_unique<AppServices>(settings->store());
        AppModelEnvironment environment;
        environment.outputs = outputPolicy();
        environment.language = LanguageServices{&language, &pool};
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>(), environment);
        ASSERT_TRUE(QTest::qWaitFor([&] { return services->intelligenceBackend().hasAnswer(); }, 30000));
        ASSERT_FALSE(services->intelligence().unavailable().has_value());
        window = std::make_unique<MainWindow>(*model, *services, desktop);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        pool.waitForDone();
        model.reset();
        services.reset();
        settings.reset();
        QDir(LanguageModelLocation::defaultModelsFolder()).removeRecursively();
        TestSandbox::TearDown();
    }

    void open(const QString &toolId) { model->select(*ToolCatalog::tool(toolId)); settle(); }

    /// Lists `paths` as the working files and waits until they are read.
    void add(const QStringList &paths)
    {
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        model->receive(urls, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->files().size() == paths.size(); }, 20000));
        settle();
    }

    /// Waits until the views have caught up with the model.
    static void settle() { EXPECT_TRUE(viewsCaughtUp()) << "a view still has a refresh due"; }

    /// The first `T` named `name` that is visible in the window.
    template <class T> T *shown(const QString &name) const
    {
        for (T *candidate : window->findChildren<T *>(name))
            if (candidate->isVisibleTo(window.get()))
                return candidate;
        return nullptr;
    }

    QString label(const QString &name) const
    {
        const auto *found = shown<pv::Label>(name);
        return found ? found->text() : QStringLiteral("<none: %1>").arg(name);
    }

    static QString spoken(QWidget *widget)
    {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(widget);
        return element ? element->text(QAccessible::Name) : QString();
    }

    QThreadPool pool;
    ScriptedLanguageModel language;
    RecordingDesktop desktop;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;
};
