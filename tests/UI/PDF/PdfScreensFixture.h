#pragma once

#include "UI/Shell/MainWindowFixture.h"
#include "UI/Strips/OptionsButton.h"
#include "UI/ViewsCaughtUp.h"

#include "DesignSystem/Kit/Label.h"
#include "DesignSystem/Kit/PopoverLayer.h"
#include "Engine/JobRunner.h"
#include "Model/ToolCatalog.h"
#include "Support/PdfFixtures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>
#include <QWidget>

/// The main window over a real application model, shown and active, with the PDF tools' own screens, and
/// what their tests share: generated PDFs, drops that wait for the page counts, finding what is on screen.
class PdfScreensTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    /// A PDF of one page per text, each showing its text.
    QString textPdf(const QString &name, const QStringList &texts)
    {
        const QString file = path(name);
        EXPECT_TRUE(PdfFixtures::writeDocument(file, PdfFixtures::textPages(texts)));
        return file;
    }

    void open(const QString &toolId) { model->select(*ToolCatalog::tool(toolId)); settle(); }

    /// Drops `paths` on the window and waits until the list holds them all, with the PDFs' page counts known
    /// (a locked PDF's may stay unknown).
    void dropFiles(const QStringList &paths, bool waitForCounts = true)
    {
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        drag(urls, true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (model->files().size() != paths.size())
                return false;
            if (!waitForCounts)
                return true;
            for (const FileItem &file : model->files())
                if (file.kind == FileKind::pdf && !file.pageCount)
                    return false;
            return true;
        }, 20000));
        settle();
    }

    /// Waits until the views have caught up with the model.
    static void settle() { EXPECT_TRUE(viewsCaughtUp()) << "a view still has a refresh due"; }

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

    QAbstractButton *mainButton() const { return shown<QAbstractButton>(QStringLiteral("controlStrip.main")); }
    QString mainTitle() const
    {
        QAbstractButton *main = mainButton();
        return main ? main->accessibleName() : QStringLiteral("<no main button>");
    }

    void click(QWidget *widget, Qt::KeyboardModifiers modifiers = {}, std::optional<QPoint> at = std::nullopt)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, at.value_or(widget->rect().center()));
        settle();
    }
    void clickTile(const QString &id) { click(shown<QAbstractButton>(QStringLiteral("presetTiles.") + id)); }

    /// Opens the strip's Options panel and returns it.
    QWidget *openOptions()
    {
        // The strip may come a while after the documents on a busy machine.
        OptionsButton *options = nullptr;
        const bool shownNow = QTest::qWaitFor(
            [&] { return (options = shown<OptionsButton>(QStringLiteral("controlStrip.options"))) != nullptr; }, 20000);
        EXPECT_TRUE(shownNow) << "no options button";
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

    void startWithKeys() { QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier); }
    static bool finishes(JobRunner *runner) { return QTest::qWaitFor([runner] { return runner->isFinished(); }, 120000); }

    static QStringList outputs(const JobRunner *runner)
    {
        QStringList files;
        for (const FileResult &result : runner->results())
            files << result.outputURL.toLocalFile();
        return files;
    }

    /// What a screen reader reads as the name of `widget`.
    static QString spoken(QWidget *widget)
    {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(widget);
        return element ? element->text(QAccessible::Name) : QString();
    }
};
