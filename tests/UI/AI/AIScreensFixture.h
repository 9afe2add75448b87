#pragma once

#include "UI/Shell/MainWindowFixture.h"
#include "UI/ViewsCaughtUp.h"

#include "DesignSystem/Kit/Animator.h"
#include "DesignSystem/Kit/Label.h"
#include "Model/ToolCatalog.h"
#include "Support/ScriptedLanguageModel.h"
#include "Support/TinyModelFile.h"
#include "Tools/Language/LanguageModelLocation.h"

#include <QAccessible>
#include <QDir>
#include <QTest>
#include <QThreadPool>

/// The main window over a real application model whose language tools answer from a scripted model, shown
/// and active. With `withModelFile` a tiny loadable model file lies in the Models folder, so the gate lets the
/// language tools' screens show (the test is skipped, with the reason, when this build cannot load it);
/// without one the gate says what is missing.
class AIScreensTest : public MainWindowTest {
protected:
    void SetUp() override { SetUpWith(true); }

    void SetUpWith(bool withModelFile)
    {
        MainWindowTest::SetUp();
        window.reset();
        model.reset();
        services.reset();
        const QString folder = LanguageModelLocation::defaultModelsFolder();
        QDir(folder).removeRecursively();
        if (withModelFile) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(writeTinyModel(folder + QStringLiteral("/tiny.gguf")));
        }
        services = std::make_unique<AppServices>(settings->store());
        AppModelEnvironment environment;
        environment.outputs = outputPolicy();
        environment.language = {&scripted, &languagePool};
        model = std::make_unique<AppModel>(*settings, std::make_unique<Updater>(), environment);
        window = std::make_unique<MainWindow>(*model, *services, desktop);
        pv::Animator::setInstant(true);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return services->intelligenceBackend().hasAnswer(); }, 60000));
        if (withModelFile && services->intelligence().unavailable())
            GTEST_SKIP() << "this build cannot load a language model file: "
                         << services->intelligence().unavailable()->message.toStdString();
        settle();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        languagePool.waitForDone();
    }

    void open(const QString &toolId)
    {
        model->select(*ToolCatalog::tool(toolId));
        settle();
    }
    /// Drops `paths` on the window and waits until they are listed.
    void dropFiles(const QStringList &paths)
    {
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        drag(urls, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->files().size() == paths.size(); }, 20000));
        settle();
    }
public:
    /// Waits until the views have caught up with the model.
    static void settle() { EXPECT_TRUE(viewsCaughtUp()) << "a view still has a refresh due"; }
protected:
    void ctrlReturn() { QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier); }

    /// The first `T` named `name` visible in the window (strips build a full and a compact row).
    template <class T> T *shown(const QString &name) const
    {
        for (T *candidate : window->findChildren<T *>(name))
            if (candidate->isVisibleTo(window.get()))
                return candidate;
        return nullptr;
    }
    /// Every accessible name in the window, for "does the user see this text" checks.
    QStringList names() const
    {
        QStringList out;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(window.get()))
                continue;
            if (QAccessibleInterface *element = QAccessible::queryAccessibleInterface(widget))
                out << element->text(QAccessible::Name);
        }
        return out;
    }
    bool sees(const QString &text) const { return names().contains(text); }
    bool eventuallySees(const QString &text, int ms = 60000) const
    {
        return QTest::qWaitFor([&] { return sees(text); }, ms);
    }
    /// The main button of the strip shown now.
    QAbstractButton *mainButton() const { return shown<QAbstractButton>(QStringLiteral("controlStrip.main")); }
    QString mainTitle() const
    {
        QAbstractButton *button = mainButton();
        QAccessibleInterface *element = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
        return element ? element->text(QAccessible::Name) : QString();
    }

    ScriptedLanguageModel scripted;
    QThreadPool languagePool;
};
