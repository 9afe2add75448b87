#pragma once

#include "UI/Shell/MainWindowFixture.h"
#include "UI/ViewsCaughtUp.h"

#include "DesignSystem/Kit/Label.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"
#include "Support/ExternalTools.h"
#include "Support/MediaFixtures.h"

#include <QAccessible>
#include <QJsonObject>
#include <QTest>
#include <QWidget>

#include <future>
#include <memory>
#include <mutex>

/// The main window over a real application model, shown and active, with the video tools' own screens, and
/// the helpers the video screen tests share: lavfi clips of a chosen length, drops, starts, finding what is
/// on screen, files whose facts arrive only when the test lets them, and ffprobe readings of the outputs.
class VideoScreensTest : public MainWindowTest {
protected:
    /// Holds every media probe until `open()`; opened at the latest when the test ends, so that the model can
    /// finish its probes. Any thread.
    class ProbeGate {
    public:
        void open()
        {
            std::call_once(m_once, [this] { m_opened.set_value(); });
        }
        void pass() const { m_reached.wait(); }

    private:
        std::promise<void> m_opened;
        std::shared_future<void> m_reached = m_opened.get_future().share();
        std::once_flag m_once;
    };

    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        if (m_probeGate)
            m_probeGate->open();
        MainWindowTest::TearDown();
    }

    /// Rebuilds the model and the window, shown and active, so that the facts of every media file arrive only
    /// once the returned gate opens.
    ProbeGate &holdProbes()
    {
        if (m_probeGate)
            m_probeGate->open();
        m_probeGate = std::make_shared<ProbeGate>();
        window.reset();
        model.reset();
        AppModelEnvironment environment;
        environment.mediaProbe = [gate = m_probeGate](const QUrl &url, const CancelToken &cancel) {
            gate->pass();
            return MediaProbe::probe(url, cancel);
        };
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>(), environment);
        window = std::make_unique<MainWindow>(*model, *services, desktop);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *m_probeGate;
    }

    /// A testsrc2 clip of `seconds` at 25 fps, H.264 in MP4, with an AAC tone unless `audio` is off.
    static QString clip(const QString &name, double seconds, const QString &size = QStringLiteral("160x120"), bool audio = true)
    {
        QStringList arguments = MediaFixtures::videoSource(seconds, size);
        if (audio)
            arguments += MediaFixtures::sineSource(seconds) + QStringList{"-ac", "2", "-c:a", "aac"};
        arguments += QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-shortest"};
        return MediaFixtures::clip(name, arguments);
    }

    void open(const QString &toolId) { model->select(*ToolCatalog::tool(toolId)); }

    /// Drops `paths` on the window and waits until every file is probed and the views have caught up.
    void dropFiles(const QStringList &paths)
    {
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        drag(urls, true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (model->files().size() != paths.size())
                return false;
            for (const FileItem &file : model->files())
                if (!file.durationSeconds)
                    return false;
            return true;
        }, 20000));
        settle();
    }

    /// Waits until the views have caught up with the model.
    static void settle() { EXPECT_TRUE(viewsCaughtUp()) << "a view still has a refresh due"; }

    void startWithKeys() { QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier); }

    static bool finishes(JobRunner *runner) { return QTest::qWaitFor([runner] { return runner->isFinished(); }, 120000); }

    /// The first `T` named `name` that is visible in the window (strips build a full and a compact row).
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

    /// What a screen reader reads as the name of `widget`.
    static QString spoken(QWidget *widget)
    {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(widget);
        return element ? element->text(QAccessible::Name) : QString();
    }

    static QString output(const JobRunner *runner)
    {
        const QList<FileResult> results = runner->results();
        return results.isEmpty() ? QString() : results.first().outputURL.toLocalFile();
    }

    static double probedDuration(const QString &path)
    {
        return ExternalTools::ffprobe(path).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    }

private:
    std::shared_ptr<ProbeGate> m_probeGate;
};
