#pragma once

#include "App/AppModel.h"
#include "App/Background/BackgroundWork.h"
#include "App/Settings.h"
#include "App/Updater.h"
#include "Model/ToolCatalog.h"

#include "AppTestJobs.h"
#include "Support/TestSandbox.h"

#include <QMutex>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

/// Probes that answer at once with fixed facts, or wait while held; they record which files they saw on
/// which thread. Shared with the pool's threads, hence the lock.
class FakeProbes {
public:
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }
    QStringList probedNames() const
    {
        std::lock_guard lock(m_mutex);
        return m_names;
    }
    QList<QThread *> threads() const
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    /// The files whose probe saw its token fire while it ran.
    QStringList stoppedNames() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

    /// The fake probes with a file-manager integration that is present, off unless `integrationEnabled`, and
    /// installs by counting.
    AppModelEnvironment environment(std::function<bool()> integrationEnabled = [] { return false; })
    {
        AppModelEnvironment environment;
        environment.mediaProbe = [this](const QUrl &url, const CancelToken &cancel) -> std::optional<MediaProbe::Info> {
            if (!visit(url, cancel))
                return std::nullopt;
            if (url.fileName().endsWith(QLatin1String(".m4a")))
                return MediaProbe::Info{42.0, std::nullopt, std::nullopt};
            return MediaProbe::Info{12.5, QSizeF(1920, 1080), QStringLiteral("H.264")};
        };
        environment.imageProbe = [this](const QUrl &url, const CancelToken &cancel) -> std::optional<QSizeF> {
            if (!visit(url, cancel))
                return std::nullopt;
            return QSizeF(640, 480);
        };
        environment.pdfProbe = [this](const QUrl &url, const CancelToken &cancel) -> std::optional<int> {
            if (!visit(url, cancel))
                return std::nullopt;
            return 3;
        };
        environment.fileManagerIntegrationEnabled = std::move(integrationEnabled);
        environment.fileManagerIntegrationSupported = [] { return true; };
        environment.installFileManagerIntegration = [this] {
            std::lock_guard lock(m_mutex);
            ++m_installs;
            return true;
        };
        return environment;
    }
    int installs() const
    {
        std::lock_guard lock(m_mutex);
        return m_installs;
    }

private:
    /// Records the call, waits while held (a probe whose token fires stops waiting and is recorded as
    /// stopped); false for files named "broken…", whose probe gives nothing, and for stopped ones.
    bool visit(const QUrl &url, const CancelToken &cancel)
    {
        std::unique_lock lock(m_mutex);
        m_names.append(url.fileName());
        m_threads.append(QThread::currentThread());
        while (m_held && !cancel.isCancelled())
            m_released.wait_for(lock, std::chrono::milliseconds(5));
        if (cancel.isCancelled()) {
            m_stopped.append(url.fileName());
            return false;
        }
        return !url.fileName().startsWith(QLatin1String("broken"));
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    QStringList m_names;
    QStringList m_stopped;
    QList<QThread *> m_threads;
    int m_installs = 0;
};

class AppModelTest : public TestSandbox {
protected:
    void SetUp() override
    {
        TestSandbox::SetUp();
        settings = std::make_unique<Settings>(path(QStringLiteral("settings.ini")));
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>(), probes.environment());
    }
    void TearDown() override
    {
        probes.release();
        model.reset();
        // The model does not wait for the probes it started; these fake ones use the fixture.
        BackgroundWork::lane(BackgroundWork::Lane::light).waitForDone();
        TestSandbox::TearDown();
    }

    /// A file in the test's "in" folder; its bytes decide nothing but its kind's sniffing.
    QUrl file(const QString &name, const QByteArray &bytes = QByteArray("\0\0\0\x18" "ftypisom", 12)) const
    {
        return QUrl::fromLocalFile(writeFile(QStringLiteral("in/") + name, bytes));
    }
    QUrl pdf(const QString &name) const { return file(name, "%PDF-1.4\n%%EOF\n"); }
    QUrl png(const QString &name) const { return file(name, QByteArray("\x89PNG\r\n\x1a\n", 8)); }

    QStringList listedNames() const
    {
        QStringList names;
        for (const FileItem &item : model->files())
            names.append(item.displayName());
        return names;
    }
    /// Waits until every listed file of a probed kind has its facts.
    bool probesApplied() const
    {
        return QTest::qWaitFor(
            [this] {
                for (const FileItem &item : model->files()) {
                    const bool pending = (item.kind == FileKind::video && !item.codecSummary)
                        || (item.kind == FileKind::audio && !item.durationSeconds)
                        || (item.kind == FileKind::image && !item.pixelSize)
                        || (item.kind == FileKind::pdf && !item.pageCount);
                    if (pending && !item.url.fileName().startsWith(QLatin1String("broken")))
                        return false;
                }
                return true;
            },
            10'000);
    }
    void selectTool(const QString &id) { model->select(*ToolCatalog::tool(id)); }

    FakeProbes probes;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppModel> model;
};
